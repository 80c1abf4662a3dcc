#include "crosstab/crossmeasures.h"

#include "description/description.h"
#include "survey/gridlayout.h"

namespace veska {

namespace {

// The table and the column names of the fields a statement column adds.
struct Summed {
    QString table;
    QStringList fields;
};

Summed summed(const SurveyDescription &d, const QString &statement, const QString &alias)
{
    Summed out;
    if (const ColumnDescription *c = d.column(statement, alias))
        for (const QString &name : c->numerator) {
            out.table = name.section(QLatin1Char('.'), 0, 0);
            out.fields << name.section(QLatin1Char('.'), 1);
        }
    return out;
}

// The fields grid g's rows add (row 7: the rows of its total).
Summed gridFields(const SurveyDescription &d, int g, int r)
{
    Summed out;
    if (size_t(g) >= d.grids.size())
        return out;
    const GridDescription &grid = d.grids[size_t(g)];
    const QList<int> rows = r == 7 ? grid.total : QList<int>{r};
    for (int part : rows)
        if (const GridRowDescription *row = grid.row(part)) {
            const Summed s = summed(d, grid.statement, row->column);
            out.table = s.table;
            out.fields << s.fields;
        }
    return out;
}

} // namespace

std::vector<CrossMeasure> crossMeasures(const SurveyDescription &d)
{
    std::vector<CrossMeasure> t;
    // The summary's households and floorspace, then the fuels of the main
    // fuels grids (rows 2 to 6) and their total.
    const Summed households = summed(d, QStringLiteral("mfusesql"), QStringLiteral("nblds"));
    const Summed floorspace = summed(d, QStringLiteral("mfusesql"), QStringLiteral("sqft"));
    t.push_back({QStringLiteral("Households (thousands)"), households.table, households.fields, false, 1000.0,
                 Picture::Whole});
    t.push_back({QStringLiteral("Total Floorspace (million sq ft)"), floorspace.table, floorspace.fields, false, 1e6,
                 Picture::Whole});
    auto add = [&t](const QString &name, const Summed &btu, const Summed &dollar) {
        // Fields in thousand Btu and dollars: totals in trillion Btu and
        // million dollars, per household in million Btu and dollars.
        t.push_back({name + QStringLiteral(" Consumption (TBtus)"), btu.table, btu.fields, false, 1e9,
                     Picture::GroupedTwo});
        t.push_back({name + QStringLiteral(" Consumption per Household (MBtus)"), btu.table, btu.fields, true, 1000.0,
                     Picture::GroupedOne});
        t.push_back({name + QStringLiteral(" Expenditures ($Million)"), dollar.table, dollar.fields, false, 1e6,
                     Picture::GroupedTwo});
        t.push_back({name + QStringLiteral(" Expenditures per Household ($)"), dollar.table, dollar.fields, true, 1.0,
                     Picture::GroupedOne});
    };
    for (int r = 2; r <= 7; ++r)
        add(gridRowLabel(0, r), gridFields(d, 0, r), gridFields(d, 1, r));
    return t;
}

const std::vector<CrossMeasure> &crossMeasures()
{
    static const std::vector<CrossMeasure> table = crossMeasures(surveyDescription());
    return table;
}

const QStringList &crossPercentTexts()
{
    static const QStringList texts = {"No Percentages", "Percent of Row Total", "Percent of Column Total",
                                      "Percent of Table Total"};
    return texts;
}

} // namespace veska
