#pragma once
// The criterion groups as the survey description gives them: both the
// criteria tabs and the rules (clause, description, encoding, markers) are
// built from these tables.
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "criteria/income.h"

namespace veska {

// The fifteen check-box groups, in the order every pass visits them
// (the income range stands between YearBuilt and WindowType in that order).
// Each is the description's group whose role is its name. Code that needs a
// group's own behaviour (the income range, the conservation modes) finds it
// by its role or kind in the description, so that a survey of other groups
// keeps working there.
enum Group {
    HouseType,
    YearBuilt,
    WindowType,
    CensusRegion,
    HouseSize,
    WallMaterial,
    HeatingFuel,
    CoolingFuel,
    WaterHeatingFuel,
    CookingFuel,
    OccupantStatus,
    Conservation,
    HeatingEquipment,
    ClimateZone,
    EnergyAssistance,
    GroupCount
};

struct BoxDef {
    const char *caption;
    const char *tag; // SQL predicate ("bldchar.TypeHUQ= 2"), or "col = " for conserve
    int column;      // 1-based column inside the group on its tab
    int row;         // 1-based row inside the group on its tab
    int part = 1;    // boxes of one part join with OR, the parts with AND
};

struct GroupDef {
    const char *control;       // control array name, e.g. "Building"
    int tab;                   // tab of SSTab1
    const char *ignoreCaption; // caption of box 0
    const char *setsColumn;    // column of the sets table holding its criteria value
    const char *heading;       // heading of its line in the criteria description
    std::vector<BoxDef> boxes; // boxes 1..n (index = position + 1)
    int count() const { return int(boxes.size()); }
};

const std::array<GroupDef, GroupCount> &groups();
inline const GroupDef &group(Group g)
{
    return groups()[size_t(g)];
}
// The highest part of the group's boxes (1 when they are one list).
inline int partCount(const GroupDef &def)
{
    int n = 1;
    for (const BoxDef &b : def.boxes)
        n = b.part > n ? b.part : n;
    return n;
}

// The four entries of conbool, mode 0 to 3.
const QStringList &conservationModes();

// The sixteen criteria columns of the sets table, in the stored order.
const QStringList &criteriaColumns();

// Designed captions of the eight criteria tabs.
const QStringList &designedTabCaptions();

struct GroupDescription;
// The description's income range group.
const GroupDescription &incomeDescription();

} // namespace veska
