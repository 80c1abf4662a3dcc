/*
 * Builds eight tabs of selection controls and converts between their state and a Criteria
 * snapshot. The constructor creates the widgets in build() and then connects them in wireRules().
 * Mouse releases run the tick rules, while code that writes boxes bypasses them. Changes of boxes,
 * lists and mode meet in changed(), which emits criteriaChanged unless quiet_ is raised by a bulk
 * write. criteria() reads the controls afresh each time, for the selection clause, the tab
 * captions and the income range check made on a tab change. Two helper dialogs hand their choices
 * back through signals.
 */
#include "criteria/criteriapanel_ui.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>

#include "kit/dialogs.h"
#include "criteria/conservationassistant_ui.h"
#include "criteria/makewhere.h"
#include "criteria/tabmarks.h"
#include "criteria/tickbox_ui.h"
#include "criteria/tickrules.h"
#include "criteria/zonemapdialog_ui.h"
#include "sets/encoding.h"
#include "values/modulevalues.h"
#include "values/twips.h"

namespace veska {

namespace {
constexpr int margin = 6;     // page edge to the first control
constexpr int pitch = 14;     // one row of boxes
constexpr int indent = 12;    // boxes below their Ignore box
constexpr int columnGap = 10; // between the columns of one group
constexpr int groupGap = 24;  // between groups side by side

// Adds pages until the index exists, so asking for page 2 of an empty tab widget creates 0, 1 and
// 2. Name and caption use the count before the page is added, which is the new page's own index.
QWidget *tabPage(QTabWidget *tabs, int index)
{
    while (tabs->count() <= index) {
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("SSTab1Page(%1)").arg(tabs->count()));
        tabs->addTab(page, designedTabCaptions().at(tabs->count()));
    }
    return tabs->widget(index);
}

TickBox *makeBox(const QString &caption, const QString &name, const QString &tag, QWidget *page)
{
    auto *box = new TickBox(caption, page);
    box->setObjectName(name);
    box->setProperty("tag", tag);
    return box;
}

// Runs the group's tick rule over the boxes' values and writes them back.
void runTickRule(const std::vector<QCheckBox *> &boxes, int k)
{
    // The rule sees the values of the whole group at once, with k as the position of the released
    // box and 0 as the Ignore box. Writing back raises toggled only for boxes whose state differs,
    // and each of those reaches changed().
    std::vector<int> values;
    values.reserve(boxes.size());
    for (QCheckBox *b : boxes)
        values.push_back(b->isChecked() ? 1 : 0);
    tickRule(values, k);
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->setChecked(values[i] != 0);
}

int selectedPosition(const QListWidget *list)
{
    // Asks for the selection and not the current row, since a list can have a current row without
    // a selected item. The result is -1 when nothing is selected.
    const QList<QListWidgetItem *> items = list->selectedItems();
    return items.isEmpty() ? -1 : list->row(items.first());
}

// Turns a left click on the map picture into the opening of the zone map.
class PictureClick : public QObject {
public:
    // The parent is the watched label, so the filter lives exactly as long as the picture; the
    // panel is only referenced, not owned.
    PictureClick(CriteriaPanel *panel, QObject *parent) : QObject(parent), panel_(panel) { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto *me = static_cast<QMouseEvent *>(event);
            auto *widget = static_cast<QWidget *>(watched);
            // The release has to happen inside the picture: pressing there and dragging off before
            // letting go opens nothing.
            if (me->button() == Qt::LeftButton && widget->rect().contains(me->position().toPoint())) {
                panel_->showZoneMap();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    CriteriaPanel *panel_;
};

// Reads the boxes in storage order, so element 0 is the Ignore box, the same layout
// setGroupTicks() expects on the way back.
std::vector<int> ticks(const std::vector<QCheckBox *> &boxes)
{
    std::vector<int> values;
    values.reserve(boxes.size());
    for (const QCheckBox *b : boxes)
        values.push_back(b->isChecked() ? 1 : 0);
    return values;
}
} // namespace

CriteriaPanel::CriteriaPanel(QWidget *area, QObject *parent) : QObject(parent), area_(area)
{
    // The tab widget is a child of the given area and not of the panel, which is itself no widget.
    tabs_ = new QTabWidget(area);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    tabs_->setGeometry(twipsRect(90, 5685, 11730, 2670));
    // Must run before wireRules() and the picture setup, which use the widgets made here. As
    // nothing is connected yet, the initial ticks and the first tab becoming current run no
    // handler.
    build();
    wireRules();
    mapPicture_->setPixmap(mapIcon(mapPicture_->devicePixelRatioF()));
    mapPicture_->setAlignment(Qt::AlignCenter);
    mapPicture_->setCursor(Qt::PointingHandCursor);
    mapPicture_->installEventFilter(new PictureClick(this, mapPicture_));
    connect(conservationHelp_, &QPushButton::clicked, this, &CriteriaPanel::showConservationAssistant);
}

void CriteriaPanel::build()
{
    // All pages are created first, so the tab bar already has its captions when its height is
    // measured below.
    for (int t = 0; t < 8; ++t)
        tabPage(tabs_, t);
    // Computed from the tab widget and its bar because the pages have not been laid out yet; the
    // income lists take their height from it.
    const int pageHeight = tabs_->height() - tabs_->tabBar()->sizeHint().height() - 4;

    // Builds group g with its Ignore box at (left, top); returns its width.
    auto place = [&](Group g, int left, int top) {
        const GroupDef &def = group(g);
        QWidget *page = tabPage(tabs_, def.tab);
        const QString control = QString::fromLatin1(def.control);
        auto &boxes = groupBoxes_[size_t(g)];
        TickBox *ignore = makeBox(QString::fromLatin1(def.ignoreCaption), control + QStringLiteral("(0)"),
                                  QString::number(def.count()), page);
        ignore->setChecked(true);
        ignore->setGeometry(left, top, ignore->sizeHint().width(), pitch);
        // The Ignore box goes in first, so box i of the definition ends up at position i + 1.
        // Snapshots and tick rules rely on this order.
        boxes.push_back(ignore);

        std::vector<TickBox *> made;
        std::vector<int> columnWidth;
        // Two passes are needed: a column's width is known only when all its boxes have been made,
        // and each later column starts where the earlier ones end.
        for (int i = 0; i < def.count(); ++i) {
            const BoxDef &b = def.boxes[size_t(i)];
            TickBox *box = makeBox(QString::fromLatin1(b.caption), QStringLiteral("%1(%2)").arg(control).arg(i + 1),
                                   QString::fromLatin1(b.tag), page);
            // Columns are numbered from 1, hence the - 1 wherever they index a vector. The vector
            // grows when a higher column number first appears.
            if (int(columnWidth.size()) < b.column)
                columnWidth.resize(size_t(b.column), 0);
            columnWidth[size_t(b.column - 1)] = std::max(columnWidth[size_t(b.column - 1)], box->sizeHint().width());
            made.push_back(box);
            boxes.push_back(box);
        }
        // With left 6 and two columns 80 and 60 wide, the columns start at 6 + 12 = 18 and 18 + 80
        // + 10 = 108, and the boxes end at 168.
        std::vector<int> columnLeft(columnWidth.size(), left + indent);
        for (size_t c = 1; c < columnWidth.size(); ++c)
            columnLeft[c] = columnLeft[c - 1] + columnWidth[c - 1] + columnGap;
        for (int i = 0; i < def.count(); ++i) {
            const BoxDef &b = def.boxes[size_t(i)];
            // Row 1 is the first row below the Ignore box, which occupies row 0. Each box gets the
            // full column width, so the clickable widgets of a column line up.
            made[size_t(i)]->setGeometry(columnLeft[size_t(b.column - 1)], top + b.row * pitch,
                                         columnWidth[size_t(b.column - 1)], pitch);
        }
        // Needs at least one column, so a group must define at least one box.
        const int boxesRight = columnLeft.back() + columnWidth.back();
        // The + 1 is there because QRect::right() is left + width - 1. In the example above the
        // result is 168 - 6 = 162, unless the Ignore box reaches further right.
        return std::max(ignore->geometry().right() + 1, boxesRight) - left;
    };

    // Tab 0: house type; occupant status.
    {
        int x = margin;
        x += place(HouseType, x, margin) + groupGap;
        place(OccupantStatus, x, margin);
    }
    // Tab 1: size; "Vintage" over the year built.
    {
        int x = margin;
        x += place(HouseSize, x, margin) + groupGap;
        auto *vintage = new QLabel(QStringLiteral("Vintage"), tabPage(tabs_, 1));
        vintage->setObjectName(QStringLiteral("Vintage"));
        vintage->setGeometry(x, margin, vintage->sizeHint().width(), pitch);
        place(YearBuilt, x, margin + pitch);
    }
    // Tab 2: region; climate zone; the map picture.
    {
        int x = margin;
        x += place(CensusRegion, x, margin) + groupGap;
        x += place(ClimateZone, x, margin) + groupGap;
        mapPicture_ = new QLabel(tabPage(tabs_, 2));
        mapPicture_->setObjectName(QStringLiteral("Image1"));
        mapPicture_->setFrameShape(QFrame::Box);
        mapPicture_->setAlignment(Qt::AlignCenter);
        mapPicture_->setGeometry(x, margin + pitch, 34, 34);
    }
    // Tab 3: the conservation Ignore box, the mode list with "?" at its right
    // end, the factors in two columns below.
    {
        QWidget *page = tabPage(tabs_, 3);
        conservationMode_ = new QComboBox(page);
        conservationMode_->setObjectName(QStringLiteral("conbool"));
        conservationMode_->setEditable(false);
        conservationMode_->addItems(conservationModes());
        const int comboTop = margin + pitch + 3;
        const int comboHeight = 20;
        conservationMode_->setGeometry(margin + indent, comboTop, conservationMode_->sizeHint().width(), comboHeight);
        conservationHelp_ = new QPushButton(QStringLiteral("?"), page);
        conservationHelp_->setObjectName(QStringLiteral("Command3"));
        conservationHelp_->setGeometry(conservationMode_->geometry().right() + 3, comboTop, comboHeight, comboHeight);
        place(Conservation, margin, margin);
        // The factors start below the mode list instead of right under the Ignore box.
        const int shift = comboTop + comboHeight + 4 - (margin + pitch);
        // Position 0, the Ignore box, stays in place. The shift is 23 + 20 + 4 - 20 = 27, which
        // moves row 1 from 20 to 47, just below the mode list that ends at 43.
        for (size_t i = 1; i < groupBoxes_[Conservation].size(); ++i)
            groupBoxes_[Conservation][i]->move(groupBoxes_[Conservation][i]->pos() + QPoint(0, shift));
    }
    // Tab 4: the four end-use fuels.
    {
        int x = margin;
        for (Group g : {HeatingFuel, CoolingFuel, WaterHeatingFuel, CookingFuel})
            x += place(g, x, margin) + groupGap;
    }
    // Tab 5: wall material; windows.
    {
        int x = margin;
        x += place(WallMaterial, x, margin) + groupGap;
        place(WindowType, x, margin);
    }
    // Tab 6: income with the two range lists; LIHEAP.
    {
        QWidget *page = tabPage(tabs_, incomeTab());
        incomeIgnored_ = new TickBox(QString::fromLatin1(incomeCaption()), page);
        incomeIgnored_->setObjectName(QStringLiteral("income"));
        incomeIgnored_->setChecked(true);
        incomeIgnored_->setGeometry(margin, margin, incomeIgnored_->sizeHint().width(), pitch);
        const char *labels[2] = {"From (Select Lowest Income)", "To (Select Highest Income)"};
        const int labelTop = margin + pitch + 4;
        const int listTop = labelTop + pitch + 2;
        int x = margin;
        for (int i = 0; i < 2; ++i) {
            auto *label = new QLabel(QString::fromLatin1(labels[i]), page);
            label->setObjectName(QStringLiteral("mpyLabel(%1)").arg(i));
            auto *list = new QListWidget(page);
            list->setObjectName(QStringLiteral("mpy(%1)").arg(i));
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            // The lists are still empty at this point, as fillincome() adds the ranges, so the
            // width is measured from the texts themselves.
            int textWidth = 0;
            for (const QString &range : incomeRanges())
                textWidth = std::max(textWidth, list->fontMetrics().horizontalAdvance(range));
            const int width = std::max(label->sizeHint().width(), textWidth + 30);
            label->setGeometry(x, labelTop, width, pitch);
            list->setGeometry(x, listTop, width, pageHeight - listTop - margin);
            incomeLists_[size_t(i)] = list;
            x += width + 12;
        }
        // The loop has already left a gap of 12 after the second list; adding groupGap - 12 makes
        // it the usual 24.
        place(EnergyAssistance, x + groupGap - 12, margin);
    }
    // Tab 7: heating equipment in three columns.
    place(HeatingEquipment, margin, margin);
}

void CriteriaPanel::wireRules()
{
    // Tick rules: on the release of any mouse button over a box.
    for (int g = 0; g < GroupCount; ++g) {
        // The casts to TickBox hold because place() fills these vectors with makeBox() results
        // only. The lambda captures the numbers g and k by value and looks the group up again when
        // it runs.
        const auto &boxes = groupBoxes_[size_t(g)];
        for (size_t k = 0; k < boxes.size(); ++k)
            connect(static_cast<TickBox *>(boxes[k]), &TickBox::mouseUp, this,
                    [this, g, k] { runTickRule(groupBoxes_[size_t(g)], int(k)); });
    }
    // Clearing a list that had a selection triggers the rule below, which unticks this box, so the
    // box is ticked last. A click on it therefore always ends with it ticked; choosing a range is
    // what clears it.
    connect(static_cast<TickBox *>(incomeIgnored_), &TickBox::mouseUp, this, [this] {
        for (QListWidget *list : incomeLists_) {
            list->setCurrentRow(-1);
            list->clearSelection();
        }
        incomeIgnored_->setChecked(true);
    });
    // Any choice in either list, by a click or by code, clears "Ignore Income Level".
    for (QListWidget *list : incomeLists_) {
        connect(list, &QListWidget::itemSelectionChanged, this, [this] { incomeIgnored_->setChecked(false); });
        // A click on an item that is already selected changes no selection and would go unnoticed
        // by the connection above. That case can arise because showIncome() may leave a range
        // selected with the Ignore box ticked.
        connect(list, &QListWidget::itemClicked, this, [this] { incomeIgnored_->setChecked(false); });
    }

    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        const int previous = previousTab_;
        // Stored before the call because tabChanged() can switch tabs itself and so enter this
        // handler a second time.
        previousTab_ = index;
        tabChanged(previous);
    });

    // Any change of a box, a list or the mode changes the snapshot.
    for (const auto &boxes : groupBoxes_)
        for (QCheckBox *box : boxes)
            connect(box, &QCheckBox::toggled, this, &CriteriaPanel::changed);
    connect(incomeIgnored_, &QCheckBox::toggled, this, &CriteriaPanel::changed);
    // Connected after the rule that clears the Ignore box. Slots run in the order of connection,
    // so a snapshot taken on this signal already has that box cleared.
    for (QListWidget *list : incomeLists_)
        connect(list, &QListWidget::itemSelectionChanged, this, &CriteriaPanel::changed);
    connect(conservationMode_, qOverload<int>(&QComboBox::currentIndexChanged), this, &CriteriaPanel::changed);
}

void CriteriaPanel::fillincome()
{
    // Appends to what the lists hold, so a second call would double the ranges. It has to come
    // before any restored income is shown, since selecting a row in an empty list does nothing.
    for (QListWidget *list : incomeLists_)
        list->addItems(incomeRanges());
}

void CriteriaPanel::setConservationMode(int mode)
{
    // Choosing the mode that is already current raises no index change and therefore no
    // criteriaChanged.
    conservationMode_->setCurrentIndex(mode);
}

Criteria CriteriaPanel::criteria() const
{
    // The group vectors start empty and receive one value per box, Ignore box first, which gives
    // them the same size as in Criteria::allHouses().
    Criteria c;
    for (int g = 0; g < GroupCount; ++g)
        for (QCheckBox *box : groupBoxes_[size_t(g)])
            c.boxes[size_t(g)].push_back(box->isChecked() ? 1 : 0);
    c.incomeIgnored = incomeIgnored_->isChecked();
    c.lo = selectedPosition(incomeLists_[0]);
    c.hi = selectedPosition(incomeLists_[1]);
    c.mode = conservationMode_->currentIndex();
    return c;
}

QString CriteriaPanel::clause() const
{
    return makewhere(criteria());
}

void CriteriaPanel::changed()
{
    // quiet_ is a counter, so bulk writes could be nested; only when the last one has ended do
    // changes get through again.
    if (quiet_ == 0)
        emit criteriaChanged();
}

QStringList CriteriaPanel::restoreColumn(const QString &value, const QString &column)
{
    // Decodes one stored column into a copy of the current criteria and then writes back only the
    // controls of that column. An unknown column returns an empty list and touches nothing; errors
    // found while decoding are returned, but the result is still shown.
    const CriterionColumn target = criterionColumn(column);
    if (target.kind == CriterionColumn::None)
        return {};
    Criteria c = criteria();
    QStringList errors;
    decodeCriterion(c, value, column, &errors);
    // A damaged value can leave a group with nothing ticked, its Ignore box
    // included: the group is then ignored, so that its tab's marker and the
    // selection clause agree.
    if (target.kind == CriterionColumn::Boxes || target.kind == CriterionColumn::ConservationBoxes)
        settleGroup(c.boxes[size_t(target.group)]);

    // Every increment needs its decrement below, so no return may be placed between them, or
    // criteriaChanged would stay silent from then on.
    ++quiet_;
    if (target.kind == CriterionColumn::Income) {
        showIncome(c);
    } else {
        // Ticks set in code do not run the groups' tick rules.
        const auto &boxes = groupBoxes_[size_t(target.group)];
        // ticked() answers false past the end of the decoded values, so boxes without a value are
        // cleared.
        for (size_t i = 0; i < boxes.size(); ++i) {
            const QSignalBlocker quiet(boxes[i]);
            boxes[i]->setChecked(c.ticked(target.group, int(i)));
        }
        if (target.kind == CriterionColumn::ConservationBoxes)
            conservationMode_->setCurrentIndex(c.mode);
    }
    --quiet_;
    // Announces the restored column once, after quiet_ has dropped again, even if no control ended
    // up different.
    changed();
    return errors;
}

// Callers raise quiet_ first; otherwise the clearing, the two selections and the final tick would
// each announce a half-written state.
void CriteriaPanel::showIncome(const Criteria &c)
{
    // Selecting a range runs the lists' own rule (which clears the Ignore
    // box), so the box is set last.
    for (QListWidget *list : incomeLists_) {
        list->setCurrentRow(-1);
        list->clearSelection();
    }
    // A position of -1 is skipped, leaving that list without a selection after the clearing above.
    if (c.lo >= 0)
        incomeLists_[0]->setCurrentRow(c.lo);
    if (c.hi >= 0)
        incomeLists_[1]->setCurrentRow(c.hi);
    incomeIgnored_->setChecked(c.incomeIgnored);
}

void CriteriaPanel::showCriteria(const Criteria &c)
{
    // Makes the whole snapshot appear as one change: list signals are muted through quiet_, box
    // signals by the blockers, and a single changed() follows at the end.
    ++quiet_;
    showIncome(c);
    // Ticks set in code do not run the groups' tick rules.
    for (int g = 0; g < GroupCount; ++g) {
        const auto &boxes = groupBoxes_[size_t(g)];
        for (size_t i = 0; i < boxes.size(); ++i) {
            const QSignalBlocker quiet(boxes[i]);
            boxes[i]->setChecked(c.ticked(Group(g), int(i)));
        }
    }
    conservationMode_->setCurrentIndex(c.mode);
    --quiet_;
    changed();
}

void CriteriaPanel::focusCriteria()
{
    QWidget *page = tabs_->currentWidget();
    // Children are found in the order they were created, and place() makes the Ignore box first,
    // so focus lands on the Ignore box of the page's first group. A page without check boxes
    // passes the focus to the tab widget.
    const QList<QCheckBox *> boxes = page ? page->findChildren<QCheckBox *>() : QList<QCheckBox *>();
    if (!boxes.isEmpty())
        boxes.first()->setFocus(Qt::OtherFocusReason);
    else
        tabs_->setFocus(Qt::OtherFocusReason);
}

void CriteriaPanel::marktabs()
{
    // Recomputes every caption from the current controls. changed() does not call this itself, so
    // a tick alone leaves the captions as they were until the next call, such as on a tab change.
    const QStringList captions = tabMarks(criteria());
    for (int t = 0; t < captions.size() && t < tabs_->count(); ++t)
        tabs_->setTabText(t, captions.at(t));
}

void CriteriaPanel::tabChanged(int)
{
    // The range is not checked on arriving at the Income tab, so the user can correct one end
    // after the other there without being interrupted.
    if (tabs_->currentIndex() == incomeTab())
        return;
    if (incomeRangeInverted(criteria())) {
        messageBox(area_->window(), QStringLiteral("Current selections for household income range is invalid "
                                                   "('High' value is less than 'Low' value).") +
                                        newline + newline +
                                        QStringLiteral("Please change one of the values or select the "
                                                       "'Ignore Income Level' option."));
        // Runs this handler again, which stops at once on the Income tab.
        tabs_->setCurrentIndex(incomeTab());
    }
    // Also reached after the user has been sent back to the Income tab, where the nested run
    // returned before marking, so the captions are refreshed in that case too.
    marktabs();
}

void CriteriaPanel::setGroupTicks(Group g, const std::vector<int> &values)
{
    // Written directly: the groups' own tick rules answer only the mouse.
    const auto &boxes = groupBoxes_[size_t(g)];
    // Stops at the shorter of the two, so boxes without a value keep their state. Signals are not
    // blocked here: each box that changes raises toggled and reaches changed() on its own.
    for (size_t i = 0; i < boxes.size() && i < values.size(); ++i)
        boxes[i]->setChecked(values[i] != 0);
}

void CriteriaPanel::showZoneMap()
{
    // Created (and so loaded from the panel's boxes) only when not open;
    // otherwise just brought to the front.
    if (!zoneMap_) {
        // The dialog receives the ticks as plain values with the Ignore box first and reports
        // edits through the two signals connected below, so it never touches the panel's boxes
        // directly. The connections belong to the creation step; repeating them on each opening
        // would apply every edit several times.
        zoneMap_ =
            new ZoneMapDialog(ticks(groupBoxes_[CensusRegion]), ticks(groupBoxes_[ClimateZone]), area_->window());
        connect(zoneMap_, &ZoneMapDialog::regionsChanged, this,
                [this](const std::vector<int> &t) { setGroupTicks(CensusRegion, t); });
        connect(zoneMap_, &ZoneMapDialog::zonesChanged, this,
                [this](const std::vector<int> &t) { setGroupTicks(ClimateZone, t); });
    }
    zoneMap_->show();
    zoneMap_->raise();
    zoneMap_->activateWindow();
}

void CriteriaPanel::showConservationAssistant()
{
    if (!assistant_) {
        assistant_ = new ConservationAssistant(conservationMode_->currentIndex(), area_->window());
        // Connected once per dialog, at creation, so that Select sets the mode list a single time
        // however often the window is brought to the front.
        connect(assistant_, &ConservationAssistant::modeSelected, this, &CriteriaPanel::setConservationMode);
    }
    // Matters for a dialog that is already open: the mode list may have changed since, and the
    // options are brought back in line with it. For a new dialog it repeats the constructor's
    // choice.
    assistant_->preselect(conservationMode_->currentIndex());
    assistant_->show();
    assistant_->raise();
    assistant_->activateWindow();
}

} // namespace veska
