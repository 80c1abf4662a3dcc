#include "crosstab/crossmeasures.h"

namespace veska {

const std::vector<CrossMeasure> &crossMeasures()
{
    static const std::vector<CrossMeasure> table = [] {
        std::vector<CrossMeasure> t;
        t.push_back({QStringLiteral("Households (thousands)"),
                     QStringLiteral("energy"),
                     {QStringLiteral("nweight")},
                     false,
                     1000.0,
                     Picture::Whole});
        t.push_back({QStringLiteral("Total Floorspace (million sq ft)"),
                     QStringLiteral("bldchar"),
                     {QStringLiteral("homearea")},
                     false,
                     1e6,
                     Picture::Whole});
        struct Fuel {
            const char *name, *btu, *dollar;
        };
        const Fuel fuels[] = {{"Site Electricity", "BTUEL", "DollarEL"},
                              {"Natural Gas", "BTUNG", "DollarNG"},
                              {"Fuel Oil", "BTUFO", "DollarFO"},
                              {"Kerosene", "BTUKER", "DollarKR"},
                              {"Liquid Petroleum", "BTULP", "DollarLP"}};
        QStringList allBtu, allDollar;
        for (const Fuel &f : fuels) {
            allBtu << QString::fromLatin1(f.btu);
            allDollar << QString::fromLatin1(f.dollar);
        }
        auto add = [&t](const QString &name, const QStringList &btu, const QStringList &dollar) {
            // Fields in thousand Btu and dollars: totals in trillion Btu and
            // million dollars, per household in million Btu and dollars.
            t.push_back({name + QStringLiteral(" Consumption (TBtus)"), QStringLiteral("energy"), btu, false, 1e9,
                         Picture::GroupedTwo});
            t.push_back({name + QStringLiteral(" Consumption per Household (MBtus)"), QStringLiteral("energy"), btu,
                         true, 1000.0, Picture::GroupedOne});
            t.push_back({name + QStringLiteral(" Expenditures ($Million)"), QStringLiteral("expenses"), dollar, false,
                         1e6, Picture::GroupedTwo});
            t.push_back({name + QStringLiteral(" Expenditures per Household ($)"), QStringLiteral("expenses"), dollar,
                         true, 1.0, Picture::GroupedOne});
        };
        for (const Fuel &f : fuels)
            add(QString::fromLatin1(f.name), {QString::fromLatin1(f.btu)}, {QString::fromLatin1(f.dollar)});
        add(QStringLiteral("Total Main Fuels"), allBtu, allDollar);
        return t;
    }();
    return table;
}

const QStringList &crossPercentTexts()
{
    static const QStringList texts = {"No Percentages", "Percent of Row Total", "Percent of Column Total",
                                      "Percent of Table Total"};
    return texts;
}

} // namespace veska
