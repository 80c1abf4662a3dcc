#include "survey/statements.h"

namespace veska {
namespace {
QString withClause(QString statement, const QString &clause)
{
    if (clause.size() > 10)
        statement += clause;
    return statement;
}
} // namespace

// Every "/" of these statements divides as real numbers (a "1.0 *" before the
// dividend), whatever types a survey file gives its columns.
QString mfusesql(const QString &clause)
{
    return withClause(QStringLiteral("Select sum(energy.nweight) as nblds, "
                                     "sum(energy.n) as nsurvey, "
                                     "sum(bldchar.homearea) as sqft, "
                                     "sum(bldchar.nhsldmem) as occs, "
                                     "sum(energy.BTUEL) as totel, "
                                     "sum(energy.BTUNG) as TotNG, "
                                     "sum(energy.BTUFO) as TotFO, "
                                     "sum(energy.BTUKER) as TotKER, "
                                     "sum(energy.BTULP) as TotLP, "
                                     "(1.0 * Sum(bldchar.wtdmpy) / Sum(bldchar.NWEIGHT) ) AS avgmpy"
                                     " FROM bldchar INNER JOIN energy ON bldchar.HHID = energy.HHID "),
                      clause);
}

QString mfcostsql(const QString &clause)
{
    return withClause(QStringLiteral("Select sum(expenses.DollarEL) as totelx, "
                                     "sum(expenses.DollarNG) as TotNGx, "
                                     "sum(expenses.DollarFO) as TotFOx, "
                                     "sum(expenses.DollarKR) as TotKERx, "
                                     "sum(expenses.DollarLP) as TotLPx "
                                     " FROM bldchar INNER JOIN expenses ON bldchar.HHID = expenses.HHID "),
                      clause);
}

QString euusesql(const QString &clause)
{
    return withClause(
        QStringLiteral(
            "Select "
            " (Sum(energy.BTUELSPH)+Sum(energy.BTUNGSPH) + sum(energy.BTULPSPH)+ sum(energy.BTUfoSPH)+ "
            "sum(energy.BTUkrSPH)) as heatinge, "
            " (Sum(energy.BTUELCOL) + sum(energy.BTUNGCOL)) as cooling, "
            " (Sum(energy.BTUELwht)+Sum(energy.BTUNGwht) + sum(energy.BTUfowht)+ sum(energy.BTUkrwht)) as water, "
            " (Sum(energy.BTUELapl)+Sum(energy.BTUNGapl) + sum(energy.BTULPapl)+ sum(energy.BTUfoapl)+ "
            "sum(energy.BTUkrapl)) as apl, "
            " (Sum(energy.BTUELrfg)) as rfg, "
            " (Sum(energy.BTUELdwh)) as dwh "
            " FROM bldchar INNER JOIN energy ON bldchar.HHID = energy.HHID "),
        clause);
}

QString eucostsql(const QString &clause)
{
    return withClause(QStringLiteral("Select "
                                     " (Sum(expenses.DOLELSPH)+Sum(expenses.DOLNGSPH) + sum(expenses.DOLLPSPH)+ "
                                     "sum(expenses.DOLfoSPH)+ sum(expenses.DOLkrSPH)) as heatingx, "
                                     " (Sum(expenses.DOLELCOL) + sum(expenses.DOLNGCOL)) as coolingx, "
                                     " (Sum(expenses.DOLELwth)+Sum(expenses.DOLNGwth) + sum(expenses.DOLfowth)+ "
                                     "sum(expenses.DOLkrwth)) as waterx, "
                                     " (Sum(expenses.DOLELapl)+Sum(expenses.DOLNGapl) + sum(expenses.DOLLPapl)+ "
                                     "sum(expenses.DOLfoapl)+ sum(expenses.DOLkrapl)) as aplx, "
                                     " (Sum(expenses.DOLELrfg)) as rfgx, "
                                     " (Sum(expenses.DOLELdwh)) as dwhx "
                                     " FROM bldchar INNER JOIN expenses ON bldchar.HHID = expenses.HHID "),
                      clause);
}

} // namespace veska
