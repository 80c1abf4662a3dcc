#include "bench_crosstab.h"

#include "crosstab/crossrun.h"

namespace bench {

QVector<Row> measureCrossTab(const Survey &s)
{
    using namespace veska;
    // Size of house by conservation factors over every household, as the
    // window makes it: with its standard errors where the file has a design.
    QVector<Row> rows;
    for (int measure : {0, 3}) {
        const CrossRequest request{5, 12, measure, CrossPercent::None, QStringLiteral("WHERE ()")};
        const QString name = measure == 0 ? QStringLiteral("h.crosstab") : QStringLiteral("h.crosstab.ratio");
        rows << sample(name, s.households, s.runs, [&] {
            QElapsedTimer t;
            t.start();
            const CrossOutcome out = runCrossTab(request, s.survey);
            const double ms = msSince(t);
            if (!out.table)
                progress(QStringLiteral("crosstab: ") + out.problem);
            return ms;
        });
    }
    return rows;
}

} // namespace bench
