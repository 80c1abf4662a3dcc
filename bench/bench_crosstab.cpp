#include "bench_crosstab.h"

#include "crosstab/crossrun.h"

namespace bench {

QVector<Row> measureCrossTab(const Survey &s)
{
    using namespace veska;
    ReplicateDesign design{QStringLiteral("repwts"), QStringLiteral("HHID"), {}, false, 4.0 / 96.0};
    for (int r = 1; r <= 96; ++r)
        design.columns << QStringLiteral("rf%1").arg(r);
    QVector<Row> rows;
    struct Case {
        const char *name;
        int measure;
        const ReplicateDesign *design;
    };
    for (const Case &c : {Case{"h.crosstab", 0, nullptr}, Case{"h.crosstab.se", 3, &design}}) {
        const CrossRequest request{5, 12, c.measure, CrossPercent::None, QStringLiteral("WHERE ()")};
        rows << sample(QString::fromLatin1(c.name), s.households, s.runs, [&] {
            QElapsedTimer t;
            t.start();
            const CrossOutcome out = runCrossTab(request, s.survey, c.design);
            const double ms = msSince(t);
            if (!out.table)
                progress(QStringLiteral("crosstab: ") + out.problem);
            return ms;
        });
    }
    return rows;
}

} // namespace bench
