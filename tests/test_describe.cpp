// The plain-language description of the criteria.
#include <QtTest>

#include "criteria/describe.h"
#include "support/criteria.h"

using namespace veska;

// Lets a Criteria travel through the test table as a column value. The macro has to stand outside
// any namespace, hence the qualified name.
Q_DECLARE_METATYPE(veska::Criteria)

namespace {
// Line feed first, then carriage return, the reverse of the usual pair. The comparison is exact,
// so the order matters.
const QString nl = QStringLiteral("\n\r");

// All houses, then the listed groups restricted to the listed boxes.
// The text for a restricted set: the heading line, the sections, the closing empty line.
QString restricted(const QString &name, const QStringList &sections)
{
    // The name goes in as it is. An empty one leaves two spaces after "The", which the row without
    // a selected set relies on.
    QString text = "The " + name + " data set is defined by the following criteria:" + nl;
    for (const QString &s : sections)
        text += s + nl;
    // Each section has already ended its own line, so this last line end makes the empty line that
    // closes the text.
    return text + nl;
}
} // namespace

// Compares the whole text that describeSet gives for a set of criteria with the text expected,
// down to spaces and line ends. Each row builds its criteria with the vt helpers, where boxes
// count from 1 and income entries from 0, and its expected text mostly with restricted(). The rows
// cover the joining words, the order of sections and the partly filled or contradictory states
// that a stored set can hold.
class TestDescribe : public QObject {
    Q_OBJECT
private slots:
    void describe_data()
    {
        QTest::addColumn<Criteria>("criteria");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");

        // Without a restriction the name does not appear in the text at all.
        QTest::newRow("all houses") << Criteria::allHouses() << "Untitled"
                                    << "This data set includes all of the houses in VESKA." + nl + nl;
        // Boxes of an ordinary group are alternatives and join with OR, while mode 0 asks for all
        // the conservation factors and joins them with AND. Income entries 4 and 11 supply the two
        // ends of the range.
        QTest::newRow("example: type, income, conservation ALL")
            << vt::withIncome(vt::ticked({{HouseType, {1, 2}}, {Conservation, {3, 5}}}, 0), 4, 11) << "Untitled"
            << restricted("Untitled", {"House Type: Single Family - Detached OR Single Family - Attached",
                                       "Income Level: Between $ 6,000 - $ 7,499 AND $15,000 - $17,499",
                                       "Conservation Factors: Roof/Ceiling Insulated AND Outside Walls Insulated"});
        // Captions are copied letter for letter, so a caption edited in the survey description has
        // to be edited here too.
        QTest::newRow("captions as shown")
            << vt::ticked({{HouseSize, {4, 7}}}) << "Big"
            << restricted("Big", {"Size of House ('000 sq ft): 2000 to 2999 OR 5000 to 5999 sqftt"});
        // Ticked as 9, 1, 5 but described as 1, 5, 9: the text follows the box numbers, not the
        // order in which boxes were ticked or are laid out.
        QTest::newRow("index order, not screen order")
            << vt::ticked({{HeatingFuel, {9, 1, 5}}}) << "Heat"
            << restricted("Heat", {"Main Heating Fuel: Piped Gas OR Electricity OR Wood"});
        // The houses have all, any, none or not all of the factors.
        const char *const conservation[] = {"Heating and Cooling Ducts Insulated AND Outside Walls Insulated",
                                            "Heating and Cooling Ducts Insulated OR Outside Walls Insulated",
                                            "NOT Heating and Cooling Ducts Insulated AND NOT Outside Walls Insulated",
                                            "NOT Heating and Cooling Ducts Insulated OR NOT Outside Walls Insulated"};
        // The mode is the index into the texts above: 0 joins with AND, 1 with OR, 2 negates each
        // factor and joins with AND, 3 negates each and joins with OR.
        for (int mode = 0; mode < 4; ++mode)
            QTest::addRow("conservation mode %d", mode)
                << vt::ticked({{Conservation, {2, 5}}}, mode) << "C"
                << restricted("C", {QStringLiteral("Conservation Factors: ") + conservation[mode]});
        // With a single factor there is nothing to join, but mode 2 still puts NOT before it. Box
        // 4 in ticked is boxes[3] in the group, whose list counts from 0.
        QTest::newRow("conservation lacking one factor")
            << vt::ticked({{Conservation, {4}}}, 2) << "C"
            << restricted("C",
                          {"Conservation Factors: NOT " + QString::fromLatin1(group(Conservation).boxes[3].caption)});
        // An index of -1 means that this end was not chosen. Its place stays empty but "AND" and
        // the space after it remain.
        QTest::newRow("income low end only") << vt::withIncome(Criteria::allHouses(), 4, -1) << "Low"
                                             << restricted("Low", {"Income Level: Between $ 6,000 - $ 7,499 AND "});
        // The missing low end leaves two spaces between "Between" and "AND".
        QTest::newRow("income high end only") << vt::withIncome(Criteria::allHouses(), -1, 24) << "High"
                                              << restricted("High", {"Income Level: Between  AND $100,000 OR MORE"});
        // The flag wins over the list entries: 1 and 2 are still stored, yet no income line
        // appears.
        QTest::newRow("income lists set but ignored") << [] {
            Criteria c = vt::withIncome(vt::ticked({{OccupantStatus, {2}}}), 1, 2);
            c.incomeIgnored = true;
            return c;
        }() << "R" << restricted("R", {"Householder Status: Renter"});
        // An empty name does not make the set all houses. Only the criteria decide which of the
        // two forms of text is used.
        QTest::newRow("no set selected") << vt::ticked({{OccupantStatus, {1}}}) << ""
                                         << restricted("", {"Householder Status: Owner"});
        // The groups are ticked in a scrambled order so that the expected order can come only from
        // describeSet. Income uses entry 0 for both ends, which also shows that 0 is a real choice
        // and not the mark for none.
        QTest::newRow("every section in clause order")
            << vt::withIncome(vt::ticked({{EnergyAssistance, {1}},
                                          {ClimateZone, {5}},
                                          {HeatingEquipment, {3}},
                                          {Conservation, {1}},
                                          {OccupantStatus, {2}},
                                          {CookingFuel, {5}},
                                          {WaterHeatingFuel, {4}},
                                          {CoolingFuel, {2}},
                                          {HeatingFuel, {8}},
                                          {WallMaterial, {7}},
                                          {HouseSize, {1}},
                                          {CensusRegion, {4}},
                                          {WindowType, {3}},
                                          {YearBuilt, {14}},
                                          {HouseType, {3}}}),
                              0, 0)
            << "Every"
            << restricted("Every",
                          {"House Type: Mobile Home", "Vintage: 1993",
                           "Income Level: Between LESS THAN $ 3,000 AND LESS THAN $ 3,000",
                           "Window Types: Double Pane Low-E", "Region: West",
                           "Size of House ('000 sq ft): Less than 500 sqft", "Wall Construction: Concrete",
                           "Main Heating Fuel: No Heating", "CAC Fuel: No CAC", "Water Heating Fuel: Solar",
                           "Cooking Fuel: No Cooking", "Householder Status: Renter",
                           "Conservation Factors: Insulation Above Basement/Crawl Space",
                           "Main Heating Equipment: Heat Pump", "Climate Zone: Zone 5", "LIHEAP: Eligible for LIHEAP"});
        // A set restricted by energy assistance alone is not all houses.
        QTest::newRow("liheap alone, both parts")
            << vt::ticked({{EnergyAssistance, {1, 4}}}) << "Help"
            << restricted("Help", {"LIHEAP: Eligible for LIHEAP AND Did NOT Recieve LIHEAP"});
        // Boxes 1 and 2 form the eligibility part and boxes 3 and 4 the receipt part. Boxes within
        // one part join with OR, and the two parts join with AND.
        QTest::newRow("liheap eligibility only")
            << vt::ticked({{EnergyAssistance, {1, 2}}}) << "E"
            << restricted("E", {"LIHEAP: Eligible for LIHEAP OR NOT Eligible for LIHEAP"});
        QTest::newRow("liheap receipt only") << vt::ticked({{EnergyAssistance, {3, 4}}}) << "R"
                                             << restricted("R", {"LIHEAP: Recieved LIHEAP OR Did NOT Recieve LIHEAP"});
        // Both rules in one line: 1 OR 2 inside the first part, then AND before box 3 of the
        // second. The text carries no brackets around the first part.
        QTest::newRow("liheap three boxes")
            << vt::ticked({{EnergyAssistance, {1, 2, 3}}}) << "3"
            << restricted("3", {"LIHEAP: Eligible for LIHEAP OR NOT Eligible for LIHEAP AND Recieved LIHEAP"});
        // Boxes 2 and 3 are neighbours but lie in different parts, so they join with AND, while
        // the two zones join with OR.
        QTest::newRow("liheap after zone") << vt::ticked({{ClimateZone, {1, 2}}, {EnergyAssistance, {2, 3}}}) << "Z"
                                           << restricted("Z", {"Climate Zone: Zone 1 OR Zone 2",
                                                               "LIHEAP: NOT Eligible for LIHEAP AND Recieved LIHEAP"});
        // A damaged stored set can leave a group with neither Ignore nor any box
        // ticked: it restricts nothing, as in the clause, so it has no line.
        QTest::newRow("group with nothing ticked") << [] {
            Criteria c = vt::ticked({{OccupantStatus, {2}}});
            // Slot 0 of a stored group is its Ignore mark, so box n sits in slot n. Clearing it
            // for a group without ticks gives the state that the screen helpers do not build.
            c.boxes[size_t(HouseType)][0] = 0;
            return c;
        }() << "D" << restricted("D", {"Householder Status: Renter"});
    }
    void describe()
    {
        QFETCH(Criteria, criteria);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        // The whole text is compared at once, so a stray space or a swapped line end fails the
        // row.
        QCOMPARE(describeSet(criteria, name), expected);
    }
};

// Describing a set needs no application object, so none is created.
QTEST_APPLESS_MAIN(TestDescribe)
#include "test_describe.moc"
