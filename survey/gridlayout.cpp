#include "survey/gridlayout.h"

namespace veska {

const QStringList &gridTabCaptions()
{
    static const QStringList caps = {"Main Fuels Consumption", "Main Fuels Expenditures", "End-Use Consumption",
                                     "End-Use Expenditures"};
    return caps;
}

QStringList gridHeadings(int g)
{
    if (isExpenditureGrid(g))
        return {"Total Energy ($Million)", "Per Household ($)", "Per Sq.Ft. ($)", "Per Occupant ($)"};
    return {"Total Energy (TBtus)", "Per Household (MBtus)", "Per Sq.Ft. (KBtus)", "Per Occupant (MBtus)"};
}

QString gridRowLabel(int g, int r)
{
    static const QStringList fuels = {"Primary Electricity", "Site Electricity", "Natural Gas", "Fuel Oil", "Kerosene",
                                      "Liquid Petroleum",    "Total Main Fuels"};
    static const QStringList uses = {"Space Heating", "Space Cooling", "Water Heating", "Appliances",
                                     "Refrigerators", "Dishwashers",   "Total End-Uses"};
    if (r < 1 || r > 7)
        return QString();
    if (g == 1 && r == 1)
        return QString();
    return g < 2 ? fuels.at(r - 1) : uses.at(r - 1);
}

} // namespace veska
