// The criteria tabs, built from the table of groups, and the reading of the
// criteria controls into a snapshot.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "app/veskamain.h"

using namespace veska;

namespace {
constexpr int rowHeight = 14;
constexpr int indent = 12;

QWidget *tabPage(QTabWidget *tabs, int index)
{
    while (tabs->count() <= index) {
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("SSTab1Page(%1)").arg(tabs->count()));
        tabs->addTab(page, designedTabCaptions().at(tabs->count()));
    }
    return tabs->widget(index);
}
} // namespace

void veskamain::buildCriteriaTabs()
{
    std::array<int, 8> nextLeft{};
    nextLeft.fill(8);
    for (int t = 0; t < 8; ++t)
        tabPage(SSTab1, t);
    auto place = [&](Group g, int top) {
        const GroupDef &def = group(g);
        QWidget *page = tabPage(SSTab1, def.tab);
        const int left = nextLeft[size_t(def.tab)];
        auto &boxes = groupBoxes[size_t(g)];
        auto *ignore = new QCheckBox(QString::fromLatin1(def.ignoreCaption), page);
        ignore->setObjectName(QStringLiteral("%1(0)").arg(QString::fromLatin1(def.control)));
        ignore->setProperty("tag", QString::number(def.count()));
        ignore->setChecked(true);
        ignore->adjustSize();
        ignore->move(left, top);
        boxes.push_back(ignore);
        int columnWidth = 0;
        for (const BoxDef &b : def.boxes) {
            QCheckBox probe(QString::fromLatin1(b.caption));
            columnWidth = std::max(columnWidth, probe.sizeHint().width());
        }
        int maxCol = 1;
        for (int i = 0; i < def.count(); ++i) {
            const BoxDef &b = def.boxes[size_t(i)];
            auto *box = new QCheckBox(QString::fromLatin1(b.caption), page);
            box->setObjectName(QStringLiteral("%1(%2)").arg(QString::fromLatin1(def.control)).arg(i + 1));
            box->setProperty("tag", QString::fromLatin1(b.tag));
            box->adjustSize();
            box->move(left + indent + (b.column - 1) * (columnWidth + 6), top + b.row * rowHeight);
            maxCol = std::max(maxCol, b.column);
            boxes.push_back(box);
        }
        nextLeft[size_t(def.tab)] = std::max(left + ignore->width(), left + indent + maxCol * (columnWidth + 6)) + 16;
    };

    place(Building, 4);
    place(Owner, 4);
    place(Size, 4);
    {
        QWidget *page = tabPage(SSTab1, 1);
        auto *vintage = new QLabel(QStringLiteral("Vintage"), page);
        vintage->setObjectName(QStringLiteral("VintageLabel"));
        vintage->move(nextLeft[1], 2);
    }
    place(Theyr, 18);
    place(TheRegion, 4);
    place(Zone, 4);
    {
        QWidget *page = tabPage(SSTab1, 2);
        Image1 = new QLabel(page);
        Image1->setObjectName(QStringLiteral("Image1"));
        Image1->setFrameShape(QFrame::Box);
        Image1->setGeometry(nextLeft[2], 20, 34, 34);
    }
    {
        QWidget *page = tabPage(SSTab1, 3);
        conbool = new QComboBox(page);
        conbool->setObjectName(QStringLiteral("conbool"));
        conbool->addItems(conservationModes());
        conbool->setEditable(false);
        conbool->setGeometry(8, 22, 330, 20);
        Command3 = new QPushButton(QStringLiteral("?"), page);
        Command3->setObjectName(QStringLiteral("Command3"));
        Command3->setGeometry(340, 22, 20, 20);
    }
    place(Conserve, 4);
    for (size_t i = 1; i < groupBoxes[Conserve].size(); ++i)
        groupBoxes[Conserve][i]->move(groupBoxes[Conserve][i]->x(), groupBoxes[Conserve][i]->y() + 34);
    place(Heating, 4);
    place(Ac, 4);
    place(Hotwater, 4);
    place(Cooking, 4);
    place(Wall, 4);
    place(Windows, 4);
    {
        QWidget *page = tabPage(SSTab1, incomeTab);
        income = new QCheckBox(QString::fromLatin1(incomeCaption), page);
        income->setObjectName(QStringLiteral("income"));
        income->setChecked(true);
        income->adjustSize();
        income->move(8, 4);
        const char *labels[2] = {"From (Select Lowest Income)", "To (Select Highest Income)"};
        for (int i = 0; i < 2; ++i) {
            auto *label = new QLabel(QString::fromLatin1(labels[i]), page);
            label->setObjectName(QStringLiteral("mpyLabel(%1)").arg(i));
            label->move(8 + i * 190, 24);
            mpy[size_t(i)] = new QListWidget(page);
            mpy[size_t(i)]->setObjectName(QStringLiteral("mpy(%1)").arg(i));
            mpy[size_t(i)]->setGeometry(8 + i * 190, 40, 180, 105);
        }
        nextLeft[incomeTab] = 400;
    }
    place(Liheap, 4);
    place(Equip, 4);
}

void veskamain::fillincome()
{
    for (QListWidget *list : mpy)
        list->addItems(incomeRanges());
}

Criteria veskamain::readCriteria() const
{
    Criteria c;
    for (int g = 0; g < GroupCount; ++g)
        for (QCheckBox *box : groupBoxes[size_t(g)])
            c.boxes[size_t(g)].push_back(box->isChecked() ? 1 : 0);
    c.incomeIgnored = income->isChecked();
    c.lo = mpy[0]->currentItem() && mpy[0]->currentItem()->isSelected() ? mpy[0]->currentRow() : -1;
    c.hi = mpy[1]->currentItem() && mpy[1]->currentItem()->isSelected() ? mpy[1]->currentRow() : -1;
    c.mode = conbool->currentIndex();
    return c;
}

QString veskamain::makewhere() const
{
    return QStringLiteral("WHERE ()");
}
