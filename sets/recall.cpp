/*
 * Builds the texts of a stored set as plain values. recallSet() reads the row and moves to it;
 * recalledTexts() fills the summary first, takes the divisors from those rounded texts, and then
 * derives the grid columns from the stored totals and the divisors.
 */
#include "sets/recall.h"

#include <cmath>

#include "sets/setstable.h"
#include "survey/queryresults.h"
#include "values/modulevalues.h"
#include "values/numbers.h"

namespace veska {

namespace {

QString whole(const QVariant &v)
{
    const auto d = numberValue(v);
    return d ? formatNumber(*d, Picture::Whole) : QString();
}

QString plain(const QVariant &v)
{
    const auto d = numberValue(v);
    return d ? plainNumber(*d) : QString();
}

} // namespace

RecalledSet recalledTexts(const Recordset *row)
{
    static const Recordset none;
    // A null row and one past the end both read from the empty recordset, so one path serves all
    // cases; found then compares addresses.
    const Recordset &r = row && !row->eof() ? *row : none;
    RecalledSet out;
    out.found = &r != &none;

    SummaryTexts &s = out.summary;
    s.nblds = whole(r.field(QStringLiteral("nblds")));
    s.nsurvey = whole(r.field(QStringLiteral("nsurvey")));
    s.noccs = whole(r.field(QStringLiteral("occs")));
    s.avgincome = r.field(QStringLiteral("avgmpy")).toString();
    s.floorspace = whole(r.field(QStringLiteral("sqft")));
    // From the boxes as written, rounded to whole units.
    const Divisors d = shownDivisors(s);
    std::optional<double> perbld;
    if (d.F && d.H && *d.H != 0.0)
        perbld = *d.F / *d.H;
    s.floorspaceperbld = perbld && std::isfinite(*perbld) ? formatNumber(*perbld, Picture::OneDecimal) : QString();

    for (int g = 0; g < gridCount; ++g)
        for (int rr = firstValueRow(g); rr < gridRows; ++rr) {
            // Seven columns belong to each grid: row 2 of grid 1 is at firstTotalColumn + 8. The
            // total has to be in place before deriveRow() works out the rest.
            out.grids[size_t(g)][size_t(rr)][1] = plain(r.field(firstTotalColumn + 7 * g + rr - 1));
            deriveRow(g, rr, d, out.grids);
        }

    if (out.found)
        for (int k = firstCriteriaColumn; k < setsColumnCount; ++k)
            out.criteria.append({r.field(k).toString(), r.fieldName(k)});
    return out;
}

RecalledSet recallSet(const QString &name)
{
    std::optional<Recordset> row;
    QString error;
    if (auto db = openLocal(&error))
        row = readSet(*db, name, &error);
    if (row)
        row->moveFirst();
    RecalledSet out = recalledTexts(row ? &*row : nullptr);
    // A read that finds no such name is no failure: found and failed are then both false.
    out.failed = !row;
    if (out.failed)
        out.error = error;
    return out;
}

} // namespace veska
