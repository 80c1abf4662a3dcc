/*
 * Holds the three selections to be measured and puts them into the main window through its own
 * controls. Each selection is written twice, as criteria and as the clause expected from them, and
 * checkClauses compares the two by way of makewhere. applySelection clicks the criteria in, reads
 * the controls back and builds the clause from what they hold, so its result tells what the window
 * shows and not what was asked for. Controls are found by object name and used without a test, so
 * the window must have every one of them.
 */
#include "bench_selections.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>

#include "criteria/makewhere.h"

using namespace veska;

namespace bench {
namespace {

// Starts from the criteria for all houses and narrows only the groups named: box 0, the Ignore
// box, is cleared and the listed boxes are set. {HouseType, {1, 2}} leaves box 0 off and boxes 1
// and 2 on. The numbers index the group's list directly, so they must lie within it.
Criteria ticked(std::initializer_list<std::pair<Group, std::initializer_list<int>>> boxes)
{
    Criteria c = Criteria::allHouses();
    for (const auto &[g, list] : boxes) {
        c.boxes[size_t(g)][0] = 0;
        for (int i : list)
            c.boxes[size_t(g)][size_t(i)] = 1;
    }
    return c;
}

QVector<Selection> build()
{
    // Box numbers are positions, not survey codes: house type box 1 stands for TypeHUQ 2, and size
    // box 3 for 1000 to 1999. The clauses are compared character for character, so their uneven
    // spacing has to stay.
    QVector<Selection> s;
    s.push_back({QStringLiteral("none"), QStringLiteral("WHERE ()"), Criteria::allHouses()});

    // Single-family detached houses in the South heated by piped gas.
    s.push_back({QStringLiteral("three"),
                 QStringLiteral("WHERE ((bldchar.TypeHUQ= 2) AND (bldchar.regionc = 3) AND (bldchar.fuelheat = 1))"),
                 ticked({{HouseType, {1}}, {CensusRegion, {3}}, {HeatingFuel, {1}}})});

    // Eight groups: house type, vintage, income, region, size, heating fuel,
    // owner and two conservation factors that must both be present.
    Criteria eight = ticked({{HouseType, {1, 2}},
                             {YearBuilt, {3, 4, 5}},
                             {CensusRegion, {2, 3}},
                             {HouseSize, {3, 4}},
                             {HeatingFuel, {1, 5}},
                             {OccupantStatus, {1}},
                             {Conservation, {3, 5}}});
    // The income range takes part only with this flag off. lo and hi are list positions counted
    // from 0, one less than the codes in the clause: 4 and 19 give "between  5 AND  20".
    eight.incomeIgnored = false;
    eight.lo = 4;  // "$ 6,000 - $ 7,499", code 5
    eight.hi = 19; // "$35,000 - $39,999", code 20
    // Mode 0 joins the conservation factors with AND, as the end of the clause below shows.
    eight.mode = 0;
    s.push_back({QStringLiteral("eight"),
                 QStringLiteral("WHERE ((bldchar.TypeHUQ= 2 OR bldchar.TypeHUQ= 3) AND "
                                "(bldchar.yearmade = 3 OR bldchar.yearmade = 4 OR bldchar.yearmade = 5) AND "
                                "( bldchar.moneypy between  5 AND  20) AND "
                                "(bldchar.regionc = 2 OR bldchar.regionc = 3) AND "
                                "(bldchar.sqft between 1000 and 1999 OR bldchar.sqft between 2000 and 2999) AND "
                                "(bldchar.fuelheat = 1 OR bldchar.fuelheat = 5) AND "
                                "(kownrent = 1) AND "
                                "(hinattic =  1  AND wallins =  1 ))"),
                 eight});
    return s;
}

// The boxes of a group in the window, box 0 the Ignore box, found by name.
std::vector<QCheckBox *> groupBoxes(QWidget *w, Group g)
{
    // The result is indexed by box number, so the loop runs up to and including count(): the
    // Ignore box comes on top of the group's own boxes. Names have the form "control(0)",
    // "control(1)" and so on.
    std::vector<QCheckBox *> boxes;
    const QString control = QString::fromLatin1(group(g).control);
    for (int i = 0; i <= group(g).count(); ++i)
        boxes.push_back(w->findChild<QCheckBox *>(QStringLiteral("%1(%2)").arg(control).arg(i)));
    return boxes;
}

bool matches(QWidget *w, const Criteria &c)
{
    // Compares every box of every group, the Ignore boxes included, and stops at the first
    // difference.
    for (int g = 0; g < GroupCount; ++g) {
        const auto boxes = groupBoxes(w, Group(g));
        for (size_t i = 0; i < boxes.size(); ++i)
            if (boxes[i]->isChecked() != c.ticked(Group(g), int(i)))
                return false;
    }
    return true;
}

} // namespace

const QVector<Selection> &selections()
{
    static const QVector<Selection> s = build();
    return s;
}

QString applySelection(QWidget *w, const Selection &s)
{
    const Criteria &c = s.criteria;
    // Click as the analyst does, so that the tick rules run; then make sure
    // the boxes hold exactly the selection whatever the rules did.
    for (int g = 0; g < GroupCount; ++g) {
        // Each box is read just before it might be clicked, so one that a tick rule has already
        // brought to the wanted state is not clicked back. The Ignore box comes last, when the
        // clicks on the others have had their effect on it.
        const auto boxes = groupBoxes(w, Group(g));
        for (size_t i = 1; i < boxes.size(); ++i)
            if (boxes[i]->isChecked() != c.ticked(Group(g), int(i)))
                boxes[i]->click();
        if (boxes[0]->isChecked() != c.ticked(Group(g), 0))
            boxes[0]->click();
    }
    // setChecked() sends no clicked signal, unlike click(), so handlers of that signal do not run
    // during this correction.
    if (!matches(w, c))
        for (int g = 0; g < GroupCount; ++g) {
            const auto boxes = groupBoxes(w, Group(g));
            for (size_t i = 0; i < boxes.size(); ++i)
                boxes[i]->setChecked(c.ticked(Group(g), int(i)));
        }
    auto *income = w->findChild<QCheckBox *>(QStringLiteral("income"));
    if (income->isChecked() != c.incomeIgnored)
        income->click();
    // With income ignored the two lists are left as they are, and whatever they hold is read back
    // below.
    if (!c.incomeIgnored) {
        w->findChild<QListWidget *>(QStringLiteral("mpy(0)"))->setCurrentRow(c.lo);
        w->findChild<QListWidget *>(QStringLiteral("mpy(1)"))->setCurrentRow(c.hi);
    }
    w->findChild<QComboBox *>(QStringLiteral("conbool"))->setCurrentIndex(c.mode);
    // The clause of what the window's controls now hold.
    Criteria shown;
    // Boxes are appended from box 0 upwards, which keeps their index equal to the box number.
    for (int g = 0; g < GroupCount; ++g)
        for (QCheckBox *box : groupBoxes(w, Group(g)))
            shown.boxes[size_t(g)].push_back(box->isChecked() ? 1 : 0);
    shown.incomeIgnored = income->isChecked();
    // Asks for the selected item, not the current row, because a list can have a current row with
    // nothing selected; -1 then means no choice.
    auto position = [&](const char *name) {
        const auto selected = w->findChild<QListWidget *>(QString::fromLatin1(name))->selectedItems();
        return selected.isEmpty() ? -1 : selected.first()->listWidget()->row(selected.first());
    };
    shown.lo = position("mpy(0)");
    shown.hi = position("mpy(1)");
    shown.mode = w->findChild<QComboBox *>(QStringLiteral("conbool"))->currentIndex();
    return veska::makewhere(shown);
}

QStringList checkClauses()
{
    QStringList out;
    for (const Selection &s : selections()) {
        // Any difference counts, a single space included; the line reports what makewhere built,
        // to be held against the written clause.
        const QString built = veska::makewhere(s.criteria);
        if (built != s.clause)
            out << QStringLiteral("clause of '%1' differs from makewhere: %2").arg(s.key, built);
    }
    return out;
}

} // namespace bench
