// The plain-language description of the criteria.
#include <QtTest>

#include "criteria/describe.h"

using namespace veska;

Q_DECLARE_METATYPE(veska::Criteria)

namespace {
const QString nl = QStringLiteral("\n\r");

// All houses, then the listed groups restricted to the listed boxes.
Criteria ticks(std::initializer_list<std::pair<Group, std::initializer_list<int>>> groups, int mode = 0)
{
    Criteria c = Criteria::allHouses();
    for (const auto &[g, boxes] : groups) {
        auto &v = c.boxes[size_t(g)];
        v[0] = 0;
        for (int b : boxes)
            v[size_t(b)] = 1;
    }
    c.mode = mode;
    return c;
}

Criteria withIncome(Criteria c, int lo, int hi)
{
    c.incomeIgnored = false;
    c.lo = lo;
    c.hi = hi;
    return c;
}

// The text for a restricted set: the heading line, the sections, the closing empty line.
QString restricted(const QString &name, const QStringList &sections)
{
    QString text = "The " + name + " data set is defined by the following criteria:" + nl;
    for (const QString &s : sections)
        text += s + nl;
    return text + nl;
}
} // namespace

class TestDescribe : public QObject {
    Q_OBJECT
private slots:
    void describe_data()
    {
        QTest::addColumn<Criteria>("criteria");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");

        QTest::newRow("all houses") << Criteria::allHouses() << "Untitled"
                                    << "This data set includes all of the houses in VESKA." + nl + nl;
        QTest::newRow("example: type, income, conservation ALL")
            << withIncome(ticks({{HouseType, {1, 2}}, {Conservation, {3, 5}}}, 0), 4, 11) << "Untitled"
            << restricted("Untitled", {"House Type: Single Family - Detached OR Single Family - Attached",
                                       "Income Level: Between $ 6,000 - $ 7,499 AND $15,000 - $17,499",
                                       "Conservation Factors: Roof/Ceiling Insulated AND Outside Walls Insulated"});
        QTest::newRow("captions as shown") << ticks({{HouseSize, {4, 7}}}) << "Big"
            << restricted("Big", {"Size of House ('000 sq ft): 2000 to 2999 OR 5000 to 5999 sqftt"});
        QTest::newRow("index order, not screen order") << ticks({{HeatingFuel, {9, 1, 5}}}) << "Heat"
            << restricted("Heat", {"Main Heating Fuel: Piped Gas OR Electricity OR Wood"});
        for (int mode = 0; mode < 4; ++mode) {
            const char *joiner = (mode == 1 || mode == 3) ? " OR " : " AND ";
            QTest::addRow("conservation mode %d", mode)
                << ticks({{Conservation, {2, 5}}}, mode) << "C"
                << restricted("C", {QStringLiteral("Conservation Factors: Heating and Cooling Ducts Insulated")
                                    + joiner + "Outside Walls Insulated"});
        }
        QTest::newRow("income low end only") << withIncome(Criteria::allHouses(), 4, -1) << "Low"
            << restricted("Low", {"Income Level: Between $ 6,000 - $ 7,499 AND "});
        QTest::newRow("income high end only") << withIncome(Criteria::allHouses(), -1, 24) << "High"
            << restricted("High", {"Income Level: Between  AND $100,000 OR MORE"});
        QTest::newRow("income lists set but ignored") << [] {
            Criteria c = withIncome(ticks({{OccupantStatus, {2}}}), 1, 2);
            c.incomeIgnored = true;
            return c;
        }() << "R" << restricted("R", {"Householder Status: Renter"});
        QTest::newRow("no set selected") << ticks({{OccupantStatus, {1}}}) << ""
            << restricted("", {"Householder Status: Owner"});
        QTest::newRow("every section in clause order")
            << withIncome(ticks({{EnergyAssistance, {1}}, {ClimateZone, {5}}, {HeatingEquipment, {3}}, {Conservation, {1}}, {OccupantStatus, {2}},
                                 {CookingFuel, {5}}, {WaterHeatingFuel, {4}}, {CoolingFuel, {2}}, {HeatingFuel, {8}}, {WallMaterial, {7}},
                                 {HouseSize, {1}}, {CensusRegion, {4}}, {WindowType, {3}}, {YearBuilt, {14}}, {HouseType, {3}}}),
                          0, 0)
            << "Every"
            << restricted("Every", {"House Type: Mobile Home", "Vintage: 1993",
                                    "Income Level: Between LESS THAN $ 3,000 AND LESS THAN $ 3,000",
                                    "Window Types: Double Pane Low-E", "Region: West",
                                    "Size of House ('000 sq ft): Less than 500 sqft", "Wall Construction: Concrete",
                                    "Main Heating Fuel: No Heating", "CAC Fuel: No CAC", "Water Heating Fuel: Solar",
                                    "Cooking Fuel: No Cooking", "Householder Status: Renter",
                                    "Conservation Factors: Insulation Above Basement/Crawl Space",
                                    "Main Heating Equipment: Heat Pump", "Climate Zone: Zone 5",
                                    "LIHEAP: Eligible for LIHEAP"});
        // A set restricted by energy assistance alone is not all houses.
        QTest::newRow("liheap alone, both parts") << ticks({{EnergyAssistance, {1, 4}}}) << "Help"
            << restricted("Help", {"LIHEAP: Eligible for LIHEAP AND Did NOT Recieve LIHEAP"});
        QTest::newRow("liheap eligibility only") << ticks({{EnergyAssistance, {1, 2}}}) << "E"
            << restricted("E", {"LIHEAP: Eligible for LIHEAP OR NOT Eligible for LIHEAP"});
        QTest::newRow("liheap receipt only") << ticks({{EnergyAssistance, {3, 4}}}) << "R"
            << restricted("R", {"LIHEAP: Recieved LIHEAP OR Did NOT Recieve LIHEAP"});
        QTest::newRow("liheap three boxes") << ticks({{EnergyAssistance, {1, 2, 3}}}) << "3"
            << restricted("3", {"LIHEAP: Eligible for LIHEAP OR NOT Eligible for LIHEAP AND Recieved LIHEAP"});
        QTest::newRow("liheap after zone") << ticks({{ClimateZone, {1, 2}}, {EnergyAssistance, {2, 3}}}) << "Z"
            << restricted("Z", {"Climate Zone: Zone 1 OR Zone 2", "LIHEAP: NOT Eligible for LIHEAP AND Recieved LIHEAP"});
        // A damaged stored set can leave a group with neither Ignore nor any box
        // ticked: it restricts nothing, as in the clause, so it has no line.
        QTest::newRow("group with nothing ticked") << [] {
            Criteria c = ticks({{OccupantStatus, {2}}});
            c.boxes[size_t(HouseType)][0] = 0;
            return c;
        }() << "D" << restricted("D", {"Householder Status: Renter"});
    }
    void describe()
    {
        QFETCH(Criteria, criteria);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(describeSet(criteria, name), expected);
    }
};

QTEST_APPLESS_MAIN(TestDescribe)
#include "test_describe.moc"
