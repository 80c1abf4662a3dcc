#include "criteria/zonemapdialog_ui.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSvgRenderer>

#include "criteria/tickrules.h"

// The pictures are compiled into the static library; registering them here
// keeps the linker from dropping them.
static void registerPictures()
{
    Q_INIT_RESOURCE(resources);
}

namespace veska {

void initResources()
{
    static const bool done = (registerPictures(), true);
    (void)done;
}

QPixmap mapIcon(qreal devicePixelRatio)
{
    initResources();
    QSvgRenderer renderer(QStringLiteral(":/usicon.svg"));
    // Drawn at the screen's pixel density, so that a high-DPI screen shows it sharp.
    QPixmap pm(QSize(32, 32) * devicePixelRatio);
    pm.setDevicePixelRatio(devicePixelRatio);
    pm.fill(Qt::white);
    QPainter p(&pm);
    renderer.render(&p, QRectF(0, 0, 32, 32));
    return pm;
}

} // namespace veska

MapCheckBox::MapCheckBox(const QString &caption, int index, QWidget *parent) : QCheckBox(caption, parent), index_(index)
{
}

void MapCheckBox::mouseReleaseEvent(QMouseEvent *event)
{
    // The base class toggles the box on a left release; the rule runs after
    // that, for any button, as long as the pointer is still over the box.
    QCheckBox::mouseReleaseEvent(event);
    if (rect().contains(event->position().toPoint()))
        emit mouseUp(index_);
}

void MapCheckBox::keyReleaseEvent(QKeyEvent *event)
{
    // Space toggles the box too; run the rule so the map and the main window
    // never disagree.
    const bool before = isChecked();
    QCheckBox::keyReleaseEvent(event);
    if (isChecked() != before)
        emit mouseUp(index_);
}

namespace {

// Places of the boxes on the picture, in pixels of the picture. The zone boxes
// stand at the right of the legend's pattern boxes, which the map script draws
// at x = 150, y = 318 + 17 * (zone - 1), 30 by 12 pixels.
struct BoxPlace {
    const char *caption;
    int x, y;
};
const BoxPlace regionPlaces[5] = {
    {"All Regions", 40, 320}, {"Northeast", 434, 60}, {"Midwest", 224, 88}, {"South", 372, 212}, {"West", 66, 58},
};
const BoxPlace zonePlaces[6] = {
    {"All Zones", 40, 338},
    {"Zone 1 < 2,000 CDD and > 7,000 HDD", 186, 316},
    {"Zone 2 < 2,000 CDD and 5,500 - 7,000 HDD", 186, 333},
    {"Zone 3 < 2,000 CDD and > 4,000 - 5,499 HDD", 186, 350},
    {"Zone 4 < 2,000 CDD and < 4,000 HDD", 186, 367},
    {"Zone 5 2,000 CDD or more and < 4,000 HDD", 186, 384},
};

constexpr int mapWidth = 581;
constexpr int mapHeight = 405;

QPixmap mapPicture(qreal ratio)
{
    QSvgRenderer renderer(QStringLiteral(":/zonemap.svg"));
    QPixmap pm(QSize(mapWidth, mapHeight) * ratio);
    pm.setDevicePixelRatio(ratio);
    pm.fill(Qt::white);
    QPainter p(&pm);
    renderer.render(&p, QRectF(0, 0, mapWidth, mapHeight));
    return pm;
}

MapCheckBox *mapBox(const BoxPlace &place, int index, const QString &group, QWidget *picture)
{
    auto *box = new MapCheckBox(QString::fromLatin1(place.caption), index, picture);
    box->setObjectName(QStringLiteral("%1(%2)").arg(group).arg(index));
    // A white ground keeps the caption readable over the zone patterns.
    box->setAutoFillBackground(true);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    box->setPalette(pal);
    // One row of the legend is 17 pixels high; every box keeps to 16.
    box->setGeometry(place.x, place.y, box->sizeHint().width(), 16);
    return box;
}

} // namespace

ZoneMapDialog::ZoneMapDialog(const std::vector<int> &regionTicks, const std::vector<int> &zoneTicks, QWidget *parent)
    : QDialog(parent)
{
    veska::initResources();
    setObjectName(QStringLiteral("zonemap"));
    setWindowTitle(QStringLiteral("Census Region and Climate Zone Selection Map"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    constexpr int margin = 8;
    auto *heading = new QLabel(
        QStringLiteral(
            "Click the check box(es) next to region(s) and climate zone(s) you want to include in the new case:"),
        this);
    heading->setObjectName(QStringLiteral("Label1"));
    QFont bold = font();
    bold.setBold(true);
    heading->setFont(bold);
    QPalette hp = heading->palette();
    hp.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xFF));
    heading->setPalette(hp);
    heading->setWordWrap(true);
    heading->setGeometry(margin, margin, mapWidth, heading->heightForWidth(mapWidth));

    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("Picture1"));
    picture_->setGeometry(margin, heading->geometry().bottom() + 1 + 6, mapWidth, mapHeight);
    picture_->setPixmap(mapPicture(devicePixelRatioF()));

    for (int i = 0; i < 5; ++i) {
        MapCheckBox *b = mapBox(regionPlaces[i], i, QStringLiteral("check2"), picture_);
        connect(b, &MapCheckBox::mouseUp, this, [this](int k) { emit regionsChanged(applyRule(regionBoxes_, k)); });
        regionBoxes_.push_back(b);
    }
    for (int i = 0; i < 6; ++i) {
        MapCheckBox *b = mapBox(zonePlaces[i], i, QStringLiteral("Check1"), picture_);
        connect(b, &MapCheckBox::mouseUp, this, [this](int k) { emit zonesChanged(applyRule(zoneBoxes_, k)); });
        zoneBoxes_.push_back(b);
    }

    closeButton_ = new QPushButton(QStringLiteral("Close"), this);
    closeButton_->setObjectName(QStringLiteral("Close"));
    closeButton_->setAutoDefault(false);
    const QSize buttonSize(81, 25);
    const int buttonTop = picture_->geometry().bottom() + 1 + 8;
    closeButton_->setGeometry(margin + mapWidth - buttonSize.width(), buttonTop, buttonSize.width(),
                              buttonSize.height());
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::close);

    setFixedSize(mapWidth + 2 * margin, buttonTop + buttonSize.height() + margin);
    load(zoneTicks, zoneBoxes_);
    load(regionTicks, regionBoxes_);
}

void ZoneMapDialog::load(const std::vector<int> &ticks, const std::vector<MapCheckBox *> &boxes)
{
    for (size_t i = 0; i < boxes.size() && i < ticks.size(); ++i)
        boxes[i]->setChecked(ticks[i] != 0);
}

std::vector<int> ZoneMapDialog::applyRule(const std::vector<MapCheckBox *> &boxes, int k)
{
    std::vector<int> values;
    values.reserve(boxes.size());
    for (MapCheckBox *b : boxes)
        values.push_back(b->isChecked() ? 1 : 0);
    // Box 0 stands for the Ignore box: the same rule as the main window's groups.
    veska::tickRule(values, k);
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->setChecked(values[i] != 0);
    return values;
}
