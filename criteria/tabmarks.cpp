/*
 * Derives the captions from the criteria alone and touches no widget: a fixed table ties each tab
 * to its groups, and one pass over it adds the stars.
 */
#include "criteria/tabmarks.h"

namespace veska {

QStringList tabMarks(const Criteria &c)
{
    struct Tab {
        const char *caption;
        std::vector<Group> deciding;
        bool withIncome;
    };
    // The order is a contract: marktabs() writes caption t onto tab t.
    static const Tab tabs[8] = {
        {"Type/Occupnt", {HouseType, OccupantStatus}, false},
        {"Size/Vintage", {HouseSize, YearBuilt}, false},
        {"Region/Climate", {CensusRegion, ClimateZone}, false},
        {"Conservation", {Conservation}, false},
        {"End-Use Fuels", {HeatingFuel, CoolingFuel, WaterHeatingFuel, CookingFuel}, false},
        {"Walls/Windows", {WallMaterial, WindowType}, false},
        {"Income", {EnergyAssistance}, true},
        {"Heating", {HeatingEquipment}, false},
    };
    QStringList captions;
    for (const Tab &tab : tabs) {
        // Income is no Group, so its Ignore flag seeds the result before the groups are tested.
        bool marked = tab.withIncome && !c.incomeIgnored;
        for (Group g : tab.deciding)
            marked = marked || !c.ignored(g);
        captions.append(QString::fromLatin1(tab.caption) + (marked ? QStringLiteral("*") : QString()));
    }
    return captions;
}

} // namespace veska
