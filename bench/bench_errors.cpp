#include "bench_errors.h"

#include "bench_selections.h"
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
    return rows;
}

} // namespace bench
