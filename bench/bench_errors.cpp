#include "bench_errors.h"

#include "bench_selections.h"
#include "charts/distributionerrors.h"
#include "charts/measures.h"
#include "estimation/errorrun.h"

namespace bench {

QVector<Row> measureErrors(const Survey &s)
{
    QVector<Row> rows;
    for (const Selection &sel : selections()) {
        rows << sample(QStringLiteral("i.errors.") + sel.key, s.households, s.runs, [&] {
            QElapsedTimer t;
            t.start();
            const veska::ErrorRun run = veska::runErrors(s.survey, sel.clause);
            const double ms = msSince(t);
            if (!run.errors)
                progress(QStringLiteral("errors: ") + run.note);
            return ms;
        });
    }
    // The distribution charts' error bars, as the chart adds them when it is
    // drawn with the errors shown: the inputs (the copy and the factors held)
    // and each group's full and replicate sums, over every household.
    const QString all = selections().front().clause;
    for (int kind : {veska::ByRegion, veska::ByZone, veska::ByRegionAndZone, veska::ByVintage}) {
        rows << sample(QStringLiteral("i.errors.chart%1").arg(kind), s.households, s.runs, [&] {
            QElapsedTimer t;
            t.start();
            QString note;
            const auto in = veska::errorInputs(s.survey, all, &note);
            const auto errors = in ? veska::distributionErrors(*in, kind, 0) : std::nullopt;
            const double ms = msSince(t);
            if (!errors)
                progress(QStringLiteral("chart errors: none ") + note);
            return ms;
        });
    }
    return rows;
}

} // namespace bench
