#include "criteria/groups.h"

namespace veska {

const std::array<GroupDef, GroupCount> &groups()
{
    // One line a box: the table reads as the tabs show it.
    // clang-format off
    static const std::array<GroupDef, GroupCount> table = {{
        {"Building", 0, "Ignore Type of House", "Building", "House Type: ", {
            {"Single Family - Detached", "bldchar.TypeHUQ= 2", 1, 1},
            {"Single Family - Attached", "bldchar.TypeHUQ= 3", 1, 2},
            {"Mobile Home", "bldchar.TypeHUQ= 1", 1, 3},
            {"Multi-Family, 2-4 Units", "bldchar.TypeHUQ= 4", 1, 4},
            {"Multi-Family, 5+ Units", "bldchar.TypeHUQ= 5", 1, 5}}},
        {"Theyr", 1, "Ignore Construction Date", "theyr", "Vintage: ", {
            {"1939 or Before", "bldchar.yearmade = 1", 1, 1},
            {"1940 to 1949", "bldchar.yearmade = 2", 1, 2},
            {"1950 to 1959", "bldchar.yearmade = 3", 1, 3},
            {"1960 to 1969", "bldchar.yearmade = 4", 1, 4},
            {"1970 to 1979", "bldchar.yearmade = 5", 1, 5},
            {"1980 to 1984", "bldchar.yearmade = 6", 1, 6},
            {"1985 to 1986", "bldchar.yearmade = 7", 1, 7},
            {"1987", "bldchar.yearmade = 8", 2, 1},
            {"1988", "bldchar.yearmade = 9", 2, 2},
            {"1989", "bldchar.yearmade = 10", 2, 3},
            {"1990", "bldchar.yearmade = 11", 2, 4},
            {"1991", "bldchar.yearmade = 12", 2, 5},
            {"1992", "bldchar.yearmade = 13", 2, 6},
            {"1993", "bldchar.yearmade = 14", 2, 7}}},
        {"windows", 5, "Ignore Window Type", "windows", "Window Types: ", {
            {"Single Pane", "bldchar.windowgl = 1", 1, 1},
            {"Double Pane", "bldchar.windowgl = 2", 1, 2},
            {"Double Pane Low-E", "bldchar.windowgl = 3", 1, 3},
            {"Triple Pane", "bldchar.windowgl = 4", 1, 4},
            {"Triple Pane Low-E", "bldchar.windowgl = 5", 1, 5}}},
        {"theRegion", 2, "Ignore Region", "theregion", "Region: ", {
            {"Northeast", "bldchar.regionc = 1", 1, 1},
            {"Midwest", "bldchar.regionc = 2", 1, 2},
            {"South", "bldchar.regionc = 3", 1, 3},
            {"West", "bldchar.regionc = 4", 1, 4}}},
        {"size", 1, "Ignore Size of House", "Size", "Size of House ('000 sq ft): ", {
            {"Less than 500 sqft", "bldchar.sqft < 500", 1, 1},
            {"500 to 999 sqft", "bldchar.sqft between 500 and 999", 1, 2},
            {"1000 to 1999 sqft", "bldchar.sqft between 1000 and 1999", 1, 3},
            {"2000 to 2999", "bldchar.sqft between 2000 and 2999", 1, 4},
            {"3000 to 3999 sqft", "bldchar.sqft between 3000 and 3999", 1, 5},
            {"4000 to 4999 sqft", "bldchar.sqft between 4000 and 4999", 2, 1},
            {"5000 to 5999 sqftt", "bldchar.sqft between 5000 and 5999", 2, 2},
            {"6000 to 6999 sqft", "bldchar.sqft between 6000 and 6999", 2, 3},
            {"7000 to 7999 sqft", "bldchar.sqft between 7000 and 7999", 2, 4},
            // ">= 8000": a house of exactly 8000 sq ft belongs to the last box.
            {"More than 8000 sqft", "bldchar.sqft >= 8000", 2, 5}}},
        {"wall", 5, "Ignore Exterior Wall Material", "Wall", "Wall Construction: ", {
            {"Brick", "walltype = 1", 1, 1},
            {"Wood", "walltype = 2", 1, 2},
            {"Siding", "walltype = 3", 1, 3},
            {"Stucco", "walltype = 4", 1, 4},
            {"Composition", "walltype = 5", 2, 1},
            {"Stone", "walltype = 6", 2, 2},
            {"Concrete", "walltype = 7", 2, 3}}},
        {"heating", 4, "Ignore Heating Fuel", "heating", "Main Heating Fuel: ", {
            {"Piped Gas", "bldchar.fuelheat = 1", 1, 1},
            {"LPG", "bldchar.fuelheat = 2", 1, 4},
            {"Fuel Oil", "bldchar.fuelheat = 3", 1, 3},
            {"Kersosene", "bldchar.fuelheat = 4", 1, 6},
            {"Electricity", "bldchar.fuelheat = 5", 1, 2},
            {"Coal/Coke", "bldchar.fuelheat = 6", 1, 5},
            {"Other", "bldchar.fuelheat = 21", 1, 8},
            {"No Heating", "bldchar.fuelheat = 0", 1, 9},
            {"Wood", "bldchar.fuelheat = 7", 1, 7}}},
        {"ac", 4, "Ignore Central A/C Fuel", "ac", "CAC Fuel: ", {
            {"Piped Gas", "bldchar.fuelcool = 1", 1, 1},
            {"No CAC", "bldchar.fuelcool = 0", 1, 3},
            {"Electricity", "bldchar.fuelcool = 5", 1, 2}}},
        {"hotwater", 4, "Ignore Water Heating Fuel", "hotwater", "Water Heating Fuel: ", {
            {"Piped Gas", "bldchar.fuelh20 = 1", 1, 1},
            {"LPG", "bldchar.fuelh20 = 2", 1, 4},
            {"Fuel Oil", "bldchar.fuelh20 = 3", 1, 3},
            {"Solar", "bldchar.fuelh20 = 8", 1, 5},
            {"Electricity", "bldchar.fuelh20 = 5", 1, 2},
            {"Other", "bldchar.fuelh20 = 21 or bldchar.fuelh20 = 6 or bldchar.fuelh20 = 7 or bldchar.fuelh20 = 4", 1, 6},
            {"No Hot Water", "bldchar.fuelh20 = 0", 1, 7}}},
        {"cooking", 4, "Ignore Cooking Fuel", "cooking", "Cooking Fuel: ", {
            {"Piped Gas", "bldchar.fuelfood = 1", 1, 1},
            {"LPG", "bldchar.fuelfood = 2", 1, 3},
            {"Electricity", "bldchar.fuelfood = 5", 1, 2},
            {"Other", "bldchar.fuelfood = 3 or bldchar.fuelfood = 6 or bldchar.fuelfood = 7", 1, 4},
            {"No Cooking", "bldchar.fuelfood = 0", 1, 5}}},
        {"owner", 0, "Ignore Occupant Status", "owner", "Householder Status: ", {
            {"Owner", "kownrent = 1", 1, 1},
            {"Renter", "kownrent = 2", 1, 2}}},
        {"conserve", 3, "Ignore Conservation Factors", "conserve", "Conservation Factors: ", {
            {"Insulation Above Basement/Crawl Space", "baseins = ", 1, 1},
            {"Heating and Cooling Ducts Insulated", "ducts= ", 1, 2},
            {"Roof/Ceiling Insulated", "hinattic = ", 1, 3},
            {"Hot Water Pipes Insulated", "pipeins = ", 1, 4},
            {"Outside Walls Insulated", "wallins = ", 1, 5},
            {"Water Heater Insulated", "waterins = ", 2, 1},
            // Tests the survey's own maintenance column.
            {"Regular Maintenance of Heating Equipment", "maintht = ", 2, 2},
            {"Uses Ground Source Heat Pump", "ugrundhp= ", 2, 3},
            {"Uses Heatpump Waterheater", "uwaterhp= ", 2, 4},
            {"Uses Low-E Windows", "ulowe= ", 2, 5}}},
        {"equip", 7, "Ignore Heating Equipment", "equip", "Main Heating Equipment: ", {
            {"Radiators", "equipm = 2", 1, 1},
            {"Central Warm Air", "equipm = 3", 1, 2},
            {"Heat Pump", "equipm = 4", 1, 3},
            {"Electric Wall Units", "equipm = 5", 1, 4},
            {"Pipeless Furnace", "equipm = 6", 2, 1},
            {"Room Heater", "equipm = 7", 2, 2},
            {"Wood or Coal Stove", "equipm = 8", 2, 3},
            {"Fireplaces", "equipm = 9", 2, 4},
            {"Portable Electric Heater", "equipm = 10", 3, 1},
            {"Portable Kersosene Heater", "equipm = 11", 3, 2},
            {"Cooking Stove", "equipm = 12", 3, 3},
            {"No Heating Equipment", "equipm = 0", 3, 4}}},
        {"zone", 2, "Ignore Climate Zone", "zone", "Climate Zone: ", {
            {"Zone 1", "bldchar.zone = 1", 1, 1},
            {"Zone 2", "bldchar.zone = 2", 1, 2},
            {"Zone 3", "bldchar.zone = 3", 1, 3},
            {"Zone 4", "bldchar.zone = 4", 1, 4},
            {"Zone 5", "bldchar.zone = 5", 1, 5}}},
        {"liheap", 6, "Ignore LIHEAP", "liheap", "LIHEAP: ", {
            {"Eligible for LIHEAP", "bldchar.liheap = 1", 1, 1},
            {"NOT Eligible for LIHEAP", "bldchar.liheap <> 1", 1, 2},
            {"Recieved LIHEAP", "bldchar.gotliheap = 1", 1, 3},
            {"Did NOT Recieve LIHEAP", "bldchar.gotliheap = 0", 1, 4}}},
    }};
    // clang-format on
    return table;
}

const QStringList &conservationModes()
{
    static const QStringList modes = {"Show Houses with ALL checked factors", "Show Houses with ANY checked factors",
                                      "Show Houses which do NOT have ANY checked factors",
                                      "Show Houses which do NOT have SOME checked factors"};
    return modes;
}

const QStringList &criteriaColumns()
{
    static const QStringList cols = {"Building", "theyr",   "income", "windows",  "theregion", "Size",
                                     "Wall",     "heating", "ac",     "hotwater", "cooking",   "owner",
                                     "conserve", "equip",   "zone",   "liheap"};
    return cols;
}

const QStringList &designedTabCaptions()
{
    static const QStringList caps = {"Type/Occupant", "Size/Vintage",  "Region/Zone", "Conservation",
                                     "End-Use Fuels", "Walls/Windows", "Income",      "Heating"};
    return caps;
}

} // namespace veska
