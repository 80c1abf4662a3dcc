/*
 * Turns the survey description into lookup tables, each built on first use and then shared by all
 * callers. The group table is filled by role: position g of the roles list supplies the entry for
 * enum value g, so the two orders must change together. Its texts are copied to Latin-1 storage
 * because the entries hold bare pointers. A role that the description lacks ends the program
 * instead of leaving a gap in the table.
 */
#include "criteria/groups.h"

#include <QByteArray>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "description/description.h"

namespace veska {

namespace {

// The roles of the groups of the enum, in its order.
const char *const roles[GroupCount] = {"HouseType",      "YearBuilt",        "WindowType",  "CensusRegion",
                                       "HouseSize",      "WallMaterial",     "HeatingFuel", "CoolingFuel",
                                       "WaterHeatingFuel", "CookingFuel",    "OccupantStatus", "Conservation",
                                       "HeatingEquipment", "ClimateZone",    "EnergyAssistance"};

// Texts the tables point into, kept for the life of the program.
const char *kept(const QString &text)
{
    static std::deque<QByteArray> store;
    // Adding at the end of a deque doesn't relocate its elements, so pointers returned by earlier
    // calls stay valid.
    store.push_back(text.toLatin1());
    return store.back().constData();
}

const GroupDescription &described(const char *role)
{
    const GroupDescription *g = surveyDescription().group(QLatin1String(role));
    if (!g) {
        std::fprintf(stderr, "The survey description has no group %s\n", role);
        std::abort();
    }
    return *g;
}

} // namespace

const std::array<GroupDef, GroupCount> &groups()
{
    static const std::array<GroupDef, GroupCount> table = [] {
        std::array<GroupDef, GroupCount> t{};
        for (int g = 0; g < GroupCount; ++g) {
            const GroupDescription &d = described(roles[g]);
            GroupDef &def = t[size_t(g)];
            def.control = kept(d.control);
            def.tab = d.tab;
            def.ignoreCaption = kept(d.ignore);
            def.setsColumn = kept(d.setsColumn);
            def.heading = kept(d.heading);
            for (const BoxDescription &b : d.boxes)
                def.boxes.push_back({kept(b.caption), kept(b.condition), b.column, b.row, b.part});
        }
        return t;
    }();
    return table;
}

const QStringList &conservationModes()
{
    static const QStringList modes = described("Conservation").modes;
    return modes;
}

const QStringList &criteriaColumns()
{
    // Follows the description's own group order, not the enum's, so a position here must not be
    // used as a Group value.
    static const QStringList cols = [] {
        QStringList c;
        for (const GroupDescription &g : surveyDescription().groups)
            c << g.setsColumn;
        return c;
    }();
    return cols;
}

const QStringList &designedTabCaptions()
{
    return surveyDescription().tabs;
}

const GroupDescription &incomeDescription()
{
    return described("Income");
}

} // namespace veska
