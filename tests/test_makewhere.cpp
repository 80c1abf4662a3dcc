// The selection clause and the tab captions, built from criteria snapshots.
#include <QtTest>

#include "criteria/criteria.h"
#include "criteria/makewhere.h"
#include "criteria/tabmarks.h"
#include "support/criteria.h"

using namespace veska;

// Checks that a Criteria snapshot turns into the exact text of a SQL WHERE clause, and into tab
// captions that show which tabs hold a restriction. Each case is a table row with a snapshot and
// its expected result; one test passes it to makewhere(), the other to tabMarks(). vt::ticked()
// builds a snapshot from the ticked boxes of each group and an optional factor mode, and
// vt::withIncome() adds an income range. The two results can differ: a group with Ignore clear and
// nothing ticked adds no condition, yet its tab is marked.
Q_DECLARE_METATYPE(veska::Criteria)

namespace {
// A snapshot: every group ignored except those given, with their ticked boxes.
} // namespace

// Qt Test finds the private slots by name: a slot ending in _data fills the table, then the slot
// of the same name without the suffix runs once for each row.
class TestMakewhere : public QObject {
    Q_OBJECT
private slots:
    void clause_data()
    {
        // The column names must match the QFETCH names in clause(), and each row streams its
        // values in this column order.
        QTest::addColumn<Criteria>("criteria");
        QTest::addColumn<QString>("expected");

        // Worked examples.
        QTest::newRow("every group ignored") << Criteria::allHouses() << "WHERE ()";
        QTest::newRow("renter") << vt::ticked({{OccupantStatus, {2}}}) << "WHERE ((kownrent = 2))";
        // The second argument of ticked() sets how factors combine: left out gives "= 1" joined by
        // AND, 1 gives "= 1" with OR, 2 gives "= 0" with AND, 3 gives "= 0" with OR.
        QTest::newRow("south, two factors lacking all")
            << vt::ticked({{CensusRegion, {3}}, {Conservation, {2, 5}}}, 2)
            << "WHERE ((bldchar.regionc = 3) AND (ducts=  0  AND wallins =  0 ))";
        // Box numbers are not column codes: house type boxes 1 and 2 become TypeHUQ 2 and 3.
        // Income takes zero-based list positions and writes them plus one, so 4 and 11 become 5
        // and 12.
        QTest::newRow("type, income, factors, liheap")
            << vt::withIncome(vt::ticked({{HouseType, {1, 2}}, {Conservation, {3, 5}}, {EnergyAssistance, {1, 4}}}), 4,
                              11)
            << "WHERE ((bldchar.TypeHUQ= 2 OR bldchar.TypeHUQ= 3) AND ( bldchar.moneypy between  5 AND  12) AND "
               "(hinattic =  1  AND wallins =  1 ) AND ((bldchar.liheap = 1) AND (bldchar.gotliheap = 0)))";

        // Edge cases.
        QTest::newRow("shortest restricting clause")
            << vt::ticked({{HeatingEquipment, {12}}}) << "WHERE ((equipm = 0))";
        // Ticking every box is not the same as Ignore: the condition is still written out.
        QTest::newRow("all boxes of a group")
            << vt::ticked({{OccupantStatus, {1, 2}}}) << "WHERE ((kownrent = 1 OR kownrent = 2))";
        // Position -1 means nothing is chosen at that end; plus one, it is written as 0.
        QTest::newRow("income low end only")
            << vt::withIncome(vt::ticked({}), 4, -1) << "WHERE (( bldchar.moneypy between  5 AND  0))";
        QTest::newRow("income high end only")
            << vt::withIncome(vt::ticked({}), -1, 11) << "WHERE (( bldchar.moneypy between  0 AND  12))";
        // The bounds are written in the order given, without being swapped.
        QTest::newRow("income inverted") << vt::withIncome(vt::ticked({}), 11, 4)
                                         << "WHERE (( bldchar.moneypy between  12 AND  5))";
        QTest::newRow("income widest") << vt::withIncome(vt::ticked({}), 0, 24)
                                       << "WHERE (( bldchar.moneypy between  1 AND  25))";
        // The final true sets Ignore for income, which wins over the positions 3 and 7 still held
        // in the lists.
        QTest::newRow("income ignored with lists set") << vt::withIncome(vt::ticked({}), 3, 7, true) << "WHERE ()";
        // Boxes 1 and 2 test liheap, boxes 3 and 4 gotliheap. With one sub-group in use its boxes
        // are joined by OR with no inner parentheses.
        QTest::newRow("liheap eligibility only")
            << vt::ticked({{EnergyAssistance, {1, 2}}}) << "WHERE ((bldchar.liheap = 1 OR bldchar.liheap <> 1))";
        QTest::newRow("liheap receipt only")
            << vt::ticked({{EnergyAssistance, {3, 4}}}) << "WHERE ((bldchar.gotliheap = 1 OR bldchar.gotliheap = 0))";
        // With both sub-groups in use, each gets its own parentheses and the two are joined by AND
        // inside an outer pair.
        QTest::newRow("liheap both sub-groups, three boxes")
            << vt::ticked({{EnergyAssistance, {2, 3, 4}}})
            << "WHERE (((bldchar.liheap <> 1) AND (bldchar.gotliheap = 1 OR bldchar.gotliheap = 0)))";
        // Box 9 is passed first, but conditions follow ascending box numbers: box 1 gives code 1,
        // then box 9 gives code 7.
        QTest::newRow("index order, not screen order")
            << vt::ticked({{HeatingFuel, {9, 1}}}) << "WHERE ((bldchar.fuelheat = 1 OR bldchar.fuelheat = 7))";
        QTest::newRow("factors, any") << vt::ticked({{Conservation, {3, 5}}}, 1)
                                      << "WHERE ((hinattic =  1  OR wallins =  1 ))";
        QTest::newRow("factors, not all")
            << vt::ticked({{Conservation, {3, 5}}}, 3) << "WHERE ((hinattic =  0  OR wallins =  0 ))";
        QTest::newRow("factor, maintenance") << vt::ticked({{Conservation, {7}}}) << "WHERE ((maintht =  1 ))";
        // The comparison is exact, so uneven spacing such as "ulowe=  0 " is part of the expected
        // text.
        QTest::newRow("factor, first and last")
            << vt::ticked({{Conservation, {1, 10}}}, 2) << "WHERE ((baseins =  0  AND ulowe=  0 ))";
        QTest::newRow("size 8000 and more") << vt::ticked({{HouseSize, {9, 10}}})
                                            << "WHERE ((bldchar.sqft between 7000 and 7999 OR bldchar.sqft >= 8000))";
        // A single box can stand for several codes; its own lower-case "or" text goes in
        // unchanged.
        QTest::newRow("multi-predicate box")
            << vt::ticked({{CookingFuel, {4}}})
            << "WHERE ((bldchar.fuelfood = 3 or bldchar.fuelfood = 6 or bldchar.fuelfood = 7))";
        // The groups are passed out of order to show that the clause has a fixed order of its own,
        // with income between year built and window type.
        QTest::newRow("group order")
            << vt::withIncome(vt::ticked({{EnergyAssistance, {3}},
                                          {ClimateZone, {5}},
                                          {HeatingEquipment, {1}},
                                          {Conservation, {4}},
                                          {OccupantStatus, {1}},
                                          {CookingFuel, {5}},
                                          {WaterHeatingFuel, {7}},
                                          {CoolingFuel, {2}},
                                          {HeatingFuel, {8}},
                                          {WallMaterial, {7}},
                                          {HouseSize, {1}},
                                          {CensusRegion, {4}},
                                          {WindowType, {5}},
                                          {YearBuilt, {14}},
                                          {HouseType, {5}}}),
                              0, 0)
            << "WHERE ((bldchar.TypeHUQ= 5) AND (bldchar.yearmade = 14) AND ( bldchar.moneypy between  1 AND  1) AND "
               "(bldchar.windowgl = 5) AND (bldchar.regionc = 4) AND (bldchar.sqft < 500) AND (walltype = 7) AND "
               "(bldchar.fuelheat = 0) AND (bldchar.fuelcool = 0) AND (bldchar.fuelh20 = 0) AND "
               "(bldchar.fuelfood = 0) AND (kownrent = 1) AND (pipeins =  1 ) AND (equipm = 2) AND "
               "(bldchar.zone = 5) AND (bldchar.gotliheap = 1))";

        // A damaged stored set: Ignore clear with nothing ticked counts as ignored;
        // Ignore ticked over ticked boxes also places no restriction.
        QTest::newRow("damaged plain group") << vt::ticked({{WindowType, {}}}) << "WHERE ()";
        QTest::newRow("damaged factors") << vt::ticked({{Conservation, {}}}, 1) << "WHERE ()";
        // The empty group must drop out whole, leaving no stray AND or empty parentheses beside
        // the renter condition.
        QTest::newRow("damaged liheap beside renter")
            << vt::ticked({{EnergyAssistance, {}}, {OccupantStatus, {2}}}) << "WHERE ((kownrent = 2))";
        {
            Criteria c = vt::ticked({{OccupantStatus, {2}}});
            // Box 0 of a group is its Ignore box.
            c.boxes[OccupantStatus][0] = 1;
            QTest::newRow("Ignore ticked over a ticked box") << c << "WHERE ()";
        }
        {
            Criteria c; // no boxes read at all
            QTest::newRow("empty snapshot") << c << "WHERE ()";
        }
    }
    void clause()
    {
        QFETCH(Criteria, criteria);
        QFETCH(QString, expected);
        QCOMPARE(makewhere(criteria), expected);
    }

    void tabCaptions_data()
    {
        QTest::addColumn<Criteria>("criteria");
        QTest::addColumn<QStringList>("expected");
        // List position is the tab index, so Income is 6 and Heating is 7.
        const QStringList plain = {"Type/Occupnt",  "Size/Vintage",  "Region/Climate", "Conservation",
                                   "End-Use Fuels", "Walls/Windows", "Income",         "Heating"};
        QTest::newRow("all houses") << Criteria::allHouses() << plain;
        // Each group marks its own tab and no other.
        for (int g = 0; g < GroupCount; ++g) {
            QStringList marked = plain;
            // The copy is fresh on each pass, so exactly one caption carries an asterisk.
            marked[group(Group(g)).tab] += QLatin1Char('*');
            QTest::newRow(group(Group(g)).control) << vt::ticked({{Group(g), {1}}}) << marked;
        }
        QStringList income = plain;
        income[6] += QLatin1Char('*');
        QTest::newRow("income range") << vt::withIncome(vt::ticked({}), 2, 9) << income;
        QTest::newRow("income, no range chosen") << vt::withIncome(vt::ticked({}), -1, -1) << income;
        // The inner parentheses build one list first; without them "Heating*" would be streamed as
        // a further column value.
        QTest::newRow("Ignore clear, nothing ticked")
            << vt::ticked({{HeatingEquipment, {}}}) << (QStringList(plain.mid(0, 7)) << "Heating*");
        QStringList all;
        for (const QString &s : plain)
            all << s + QLatin1Char('*');
        // One group for each of seven tabs, plus the income range, is enough to mark all eight.
        QTest::newRow("everything restricted") << vt::withIncome(vt::ticked({{HouseType, {1}},
                                                                             {HouseSize, {1}},
                                                                             {ClimateZone, {1}},
                                                                             {Conservation, {1}},
                                                                             {CoolingFuel, {1}},
                                                                             {WallMaterial, {1}},
                                                                             {HeatingEquipment, {1}}}),
                                                                 1, 2)
                                               << all;
    }
    void tabCaptions()
    {
        QFETCH(Criteria, criteria);
        QFETCH(QStringList, expected);
        QCOMPARE(tabMarks(criteria), expected);
    }
};

// The guiless main creates no GUI application, so tests added here cannot use widgets.
QTEST_GUILESS_MAIN(TestMakewhere)
#include "test_makewhere.moc"
