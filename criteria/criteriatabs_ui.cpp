// The criteria tabs, built from the table of groups, their tick rules, and the
// reading of the criteria controls into a snapshot.
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include "app/veskamain.h"
#include "criteria/makewhere.h"
#include "criteria/tickbox_ui.h"
#include "criteria/tickrules.h"

using namespace veska;

namespace {
constexpr int margin = 6;      // page edge to the first control
constexpr int pitch = 14;      // one row of boxes
constexpr int indent = 12;     // boxes below their Ignore box
constexpr int columnGap = 10;  // between the columns of one group
constexpr int groupGap = 24;   // between groups side by side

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
    const QList<QListWidgetItem *> items = list->selectedItems();
    return items.isEmpty() ? -1 : list->row(items.first());
}
} // namespace

void veskamain::buildCriteriaTabs()
{
    for (int t = 0; t < 8; ++t)
        tabPage(SSTab1, t);
    const int pageHeight = SSTab1->height() - SSTab1->tabBar()->sizeHint().height() - 4;

    // Builds group g with its Ignore box at (left, top); returns its width.
    auto place = [&](Group g, int left, int top) {
        const GroupDef &def = group(g);
        QWidget *page = tabPage(SSTab1, def.tab);
        const QString control = QString::fromLatin1(def.control);
        auto &boxes = groupBoxes[size_t(g)];
        TickBox *ignore = makeBox(QString::fromLatin1(def.ignoreCaption), control + QStringLiteral("(0)"),
                                  QString::number(def.count()), page);
        ignore->setChecked(true);
        ignore->setGeometry(left, top, ignore->sizeHint().width(), pitch);
        boxes.push_back(ignore);

        std::vector<TickBox *> made;
        std::vector<int> columnWidth;
        for (int i = 0; i < def.count(); ++i) {
            const BoxDef &b = def.boxes[size_t(i)];
            TickBox *box = makeBox(QString::fromLatin1(b.caption), QStringLiteral("%1(%2)").arg(control).arg(i + 1),
                                   QString::fromLatin1(b.tag), page);
            if (int(columnWidth.size()) < b.column)
                columnWidth.resize(size_t(b.column), 0);
            columnWidth[size_t(b.column - 1)] = std::max(columnWidth[size_t(b.column - 1)], box->sizeHint().width());
            made.push_back(box);
            boxes.push_back(box);
        }
        std::vector<int> columnLeft(columnWidth.size(), left + indent);
        for (size_t c = 1; c < columnWidth.size(); ++c)
            columnLeft[c] = columnLeft[c - 1] + columnWidth[c - 1] + columnGap;
        for (int i = 0; i < def.count(); ++i) {
            const BoxDef &b = def.boxes[size_t(i)];
            made[size_t(i)]->setGeometry(columnLeft[size_t(b.column - 1)], top + b.row * pitch,
                                         columnWidth[size_t(b.column - 1)], pitch);
        }
        const int boxesRight = columnLeft.back() + columnWidth.back();
        return std::max(ignore->geometry().right() + 1, boxesRight) - left;
    };

    // Tab 0: house type; occupant status.
    {
        int x = margin;
        x += place(Building, x, margin) + groupGap;
        place(Owner, x, margin);
    }
    // Tab 1: size; "Vintage" over the year built.
    {
        int x = margin;
        x += place(Size, x, margin) + groupGap;
        auto *vintage = new QLabel(QStringLiteral("Vintage"), tabPage(SSTab1, 1));
        vintage->setObjectName(QStringLiteral("Vintage"));
        vintage->setGeometry(x, margin, vintage->sizeHint().width(), pitch);
        place(Theyr, x, margin + pitch);
    }
    // Tab 2: region; climate zone; the map picture.
    {
        int x = margin;
        x += place(TheRegion, x, margin) + groupGap;
        x += place(Zone, x, margin) + groupGap;
        Image1 = new QLabel(tabPage(SSTab1, 2));
        Image1->setObjectName(QStringLiteral("Image1"));
        Image1->setFrameShape(QFrame::Box);
        Image1->setAlignment(Qt::AlignCenter);
        Image1->setGeometry(x, margin + pitch, 34, 34);
    }
    // Tab 3: the conservation Ignore box, the mode list with "?" at its right
    // end, the factors in two columns below.
    {
        QWidget *page = tabPage(SSTab1, 3);
        conbool = new QComboBox(page);
        conbool->setObjectName(QStringLiteral("conbool"));
        conbool->setEditable(false);
        conbool->addItems(conservationModes());
        const int comboTop = margin + pitch + 3;
        const int comboHeight = 20;
        conbool->setGeometry(margin + indent, comboTop, conbool->sizeHint().width(), comboHeight);
        Command3 = new QPushButton(QStringLiteral("?"), page);
        Command3->setObjectName(QStringLiteral("Command3"));
        Command3->setGeometry(conbool->geometry().right() + 3, comboTop, comboHeight, comboHeight);
        place(Conserve, margin, margin);
        // The factors start below the mode list instead of right under the Ignore box.
        const int shift = comboTop + comboHeight + 4 - (margin + pitch);
        for (size_t i = 1; i < groupBoxes[Conserve].size(); ++i)
            groupBoxes[Conserve][i]->move(groupBoxes[Conserve][i]->pos() + QPoint(0, shift));
    }
    // Tab 4: the four end-use fuels.
    {
        int x = margin;
        for (Group g : {Heating, Ac, Hotwater, Cooking})
            x += place(g, x, margin) + groupGap;
    }
    // Tab 5: wall material; windows.
    {
        int x = margin;
        x += place(Wall, x, margin) + groupGap;
        place(Windows, x, margin);
    }
    // Tab 6: income with the two range lists; LIHEAP.
    {
        QWidget *page = tabPage(SSTab1, incomeTab);
        income = new TickBox(QString::fromLatin1(incomeCaption), page);
        income->setObjectName(QStringLiteral("income"));
        income->setChecked(true);
        income->setGeometry(margin, margin, income->sizeHint().width(), pitch);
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
            int textWidth = 0;
            for (const QString &range : incomeRanges())
                textWidth = std::max(textWidth, list->fontMetrics().horizontalAdvance(range));
            const int width = std::max(label->sizeHint().width(), textWidth + 30);
            label->setGeometry(x, labelTop, width, pitch);
            list->setGeometry(x, listTop, width, pageHeight - listTop - margin);
            mpy[size_t(i)] = list;
            x += width + 12;
        }
        place(Liheap, x + groupGap - 12, margin);
    }
    // Tab 7: heating equipment in three columns.
    place(Equip, margin, margin);

    // Tick rules: on the release of any mouse button over a box.
    for (int g = 0; g < GroupCount; ++g) {
        const auto &boxes = groupBoxes[size_t(g)];
        for (size_t k = 0; k < boxes.size(); ++k)
            connect(static_cast<TickBox *>(boxes[k]), &TickBox::mouseUp, this,
                    [this, g, k] { runTickRule(groupBoxes[size_t(g)], int(k)); });
    }
    connect(static_cast<TickBox *>(income), &TickBox::mouseUp, this, [this] {
        for (QListWidget *list : mpy) {
            list->setCurrentRow(-1);
            list->clearSelection();
        }
        income->setChecked(true);
    });
    // Any choice in either list, by a click or by code, clears "Ignore Income Level".
    for (QListWidget *list : mpy) {
        connect(list, &QListWidget::itemSelectionChanged, this, [this] { income->setChecked(false); });
        connect(list, &QListWidget::itemClicked, this, [this] { income->setChecked(false); });
    }

    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int index) {
        const int previous = previousCriteriaTab_;
        previousCriteriaTab_ = index;
        SSTab1_Click(previous);
    });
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
    c.lo = selectedPosition(mpy[0]);
    c.hi = selectedPosition(mpy[1]);
    c.mode = conbool->currentIndex();
    return c;
}

QString veskamain::makewhere() const
{
    return veska::makewhere(readCriteria());
}
