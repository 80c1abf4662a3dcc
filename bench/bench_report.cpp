/*
 * Turns the rows of a run into three views of the same figures, a console table, a tab-separated
 * file and a Markdown table beside it, and holds the figures against fixed limits. The rows are
 * first indexed by measure and household count; the ratios and most target checks look up through
 * that index. A figure with no row comes back as -1, travels through the checks as such and ends
 * as "n/a", so a partial run can still be reported. The target lines must be complete before the
 * files are written, since both the file and the console list them. The return value counts the
 * missed targets alone.
 */
#include "bench_report.h"

#include <QFile>
#include <algorithm>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>
#include <QTextStream>
#include <cstdio>

namespace bench {
namespace {

// The targets find their rows by these exact household counts. A run at 7,112 households would
// still fill the tables, but the targets for the small size would read "n/a" for it.
constexpr qint64 small = 7111, medium = 100000, large = 1000000, huge = 10000000;

QString ratioText(double r)
{
    // No ratio (-1) becomes an empty string, which leaves the table cell blank instead of showing
    // a misleading number.
    return r > 0 ? QString::number(r, 'f', 3) : QString();
}

QString sizeText(qint64 n)
{
    // The locale is fixed so that 1000000 reads 1,000,000 on every machine, whatever its regional
    // settings.
    return QLocale(QLocale::English).toString(n);
}

} // namespace

int report(const QVector<Row> &rows, const QStringList &meta, const QString &outFile)
{
    QMap<QPair<QString, qint64>, Row> byKey;
    // When two rows share measure and size, the later one replaces the earlier in the index. The
    // console and tab-separated tables walk the rows themselves and show both, with their ratios
    // taken against the last floor.
    for (const Row &r : rows)
        byKey[{r.measure, r.households}] = r;
    auto median = [&](const QString &measure, qint64 n) -> double {
        auto it = byKey.constFind({measure, n});
        return it == byKey.constEnd() ? -1 : it->median;
    };
    // Ratio of a program measure (b or c) to the floor of the same selection and size.
    auto ratio = [&](const Row &r, const QString &kind) -> double {
        // The dot belongs to the test, so only names with the one-letter kind as their first part
        // pass. A "c." row asked for its "b" ratio gives -1.
        if (!r.measure.startsWith(kind + QLatin1Char('.')))
            return -1;
        // mid(2) drops the kind and its dot, so "b.three" is divided by "a.three" at the same
        // size. A name without a floor, such as "c.first.all", finds no row and gives -1; the test
        // for a > 0 also keeps a zero floor from being divided by.
        const double a = median(QStringLiteral("a.") + r.measure.mid(2), r.households);
        return a > 0 ? r.median / a : -1;
    };

    QStringList lines;
    lines << QStringLiteral("measure\thouseholds\tunit\tmedian\tmin\tmax\truns\tb/a\tc/a\tnote");
    QString console;
    QTextStream con(&console);
    // Each arg() fills the lowest marker left, so the calls must keep the order of the columns;
    // %10 counts as the tenth marker, not as %1 and a zero. A negative width aligns to the left.
    con << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9  %10\n")
               .arg(QStringLiteral("measure"), -18)
               .arg(QStringLiteral("households"), 10)
               .arg(QStringLiteral("unit"), 4)
               .arg(QStringLiteral("median"), 10)
               .arg(QStringLiteral("min"), 10)
               .arg(QStringLiteral("max"), 10)
               .arg(QStringLiteral("runs"), 4)
               .arg(QStringLiteral("b/a"), 6)
               .arg(QStringLiteral("c/a"), 6)
               .arg(QStringLiteral("note"));
    for (const Row &r : rows) {
        // A row is of one kind at most, so at least one of these two is empty.
        const QString ba = ratioText(ratio(r, QStringLiteral("b"))), ca = ratioText(ratio(r, QStringLiteral("c")));
        // The order must follow the heading line above. Numbers go out ungrouped here, unlike on
        // the console, so that other programs can read them.
        lines << QStringList{r.measure,
                             QString::number(r.households),
                             r.unit,
                             QString::number(r.median, 'f', 3),
                             QString::number(r.min, 'f', 3),
                             QString::number(r.max, 'f', 3),
                             QString::number(r.runs),
                             ba,
                             ca,
                             r.note}
                     .join(QLatin1Char('\t'));
        // Same widths as the heading, or the columns drift apart. The note is filled in last, so a
        // percent sign with a digit in it cannot be taken for a marker by a later arg().
        con << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9  %10\n")
                   .arg(r.measure, -18)
                   .arg(sizeText(r.households), 10)
                   .arg(r.unit, 4)
                   .arg(r.median, 10, 'f', 3)
                   .arg(r.min, 10, 'f', 3)
                   .arg(r.max, 10, 'f', 3)
                   .arg(r.runs, 4)
                   .arg(ba, 6)
                   .arg(ca, 6)
                   .arg(r.note);
    }

    // The targets, each checked on figures of this run.
    QStringList targets;
    int missed = 0;
    // Records one target line and counts it if missed. With below set, a value equal to the limit
    // misses (20 against "< 20"); without it, it passes (10 against "<= 10"). A negative value is
    // listed as not measured and leaves the count alone.
    auto check = [&](const QString &what, double value, double limit, bool below) {
        if (value < 0) {
            targets << QStringLiteral("n/a   %1: not measured").arg(what);
            return;
        }
        const bool ok = below ? value < limit : value <= limit;
        missed += ok ? 0 : 1;
        targets << QStringLiteral("%1  %2: %3 (limit %4%5)")
                       .arg(ok ? QStringLiteral("PASS") : QStringLiteral("MISS"), what)
                       .arg(value, 0, 'f', 3)
                       .arg(below ? QStringLiteral("< ") : QStringLiteral("<= "))
                       .arg(limit, 0, 'g', 6);
    };
    const QStringList sels = {QStringLiteral("none"), QStringLiteral("three"), QStringLiteral("eight")};
    // Nine checks, three sizes by three selections; ten million households has targets of its own
    // further down.
    for (qint64 n : {small, medium, large})
        for (const QString &s : sels) {
            // An unmeasured size gives a default Row, and the check is then handed -1.
            const Row b = byKey.value({QStringLiteral("b.") + s, n});
            check(QStringLiteral("b/a %1 @ %2").arg(s, sizeText(n)), b.runs ? ratio(b, QStringLiteral("b")) : -1, 1.05,
                  false);
        }
    // The click at a million households against the columnar peer with all threads.
    for (const QString &s : sels) {
        // The limit comes from this run's own peer figure: 400 ms there allows 100 ms here.
        // Without a peer row the click is passed as -1, since there is nothing to compare it with.
        const double c = median(QStringLiteral("c.") + s, large), duck = median(QStringLiteral("i.duckdb.") + s, large);
        check(QStringLiteral("c.%1 @ %2 at most a quarter of DuckDB's (%3 ms)")
                  .arg(s, sizeText(large))
                  .arg(duck / 4, 0, 'f', 3),
              duck > 0 ? c : -1, duck / 4, false);
    }
    // Growth from 100,000 to 1,000,000 households at most linear.
    for (const QString &s : sels) {
        // Ten is the ratio of the two sizes, so 12 ms growing to 110 ms gives 9.167 and passes,
        // while 130 ms gives 10.833 and misses. Both figures must be above zero to form the
        // quotient.
        const double cl = median(QStringLiteral("c.") + s, large), cm = median(QStringLiteral("c.") + s, medium);
        check(QStringLiteral("c %1: 1,000,000 / 100,000").arg(s), cl > 0 && cm > 0 ? cl / cm : -1, 10, false);
    }
    // At the survey's own size: the click under 20 ms, every other action under 10 ms.
    for (const QString &s : sels)
        check(QStringLiteral("c.%1 @ %2").arg(s, sizeText(small)), median(QStringLiteral("c.") + s, small), 20, true);
    const QStringList actions = {QStringLiteral("e."), QStringLiteral("f."), QStringLiteral("h.livelabel."),
                                 QStringLiteral("h.se."), QStringLiteral("i.errors.")};
    // These checks come from the rows present, not from a fixed list, so a new "e." or "f."
    // measure in ms gets its target by itself, and one that was not run leaves no "n/a" line. The
    // loading of the standard errors is exempt from the 10 ms.
    for (const Row &r : rows)
        if (r.households == small && r.unit == QLatin1String("ms") && r.measure != QLatin1String("h.se.load") &&
            std::any_of(actions.begin(), actions.end(), [&](const QString &a) { return r.measure.startsWith(a); }))
            check(QStringLiteral("%1 @ %2").arg(r.measure, sizeText(small)), r.median, 10, true);
    // Standard errors at a million households.
    for (const QString &s : sels)
        check(QStringLiteral("h.se.%1 @ %2").arg(s, sizeText(large)), median(QStringLiteral("h.se.") + s, large), 300,
              true);
    check(QStringLiteral("g.peak @ %1, MB").arg(sizeText(small)), median(QStringLiteral("g.peak"), small), 60, true);
    check(QStringLiteral("g.peak @ %1, MB").arg(sizeText(large)), median(QStringLiteral("g.peak"), large), 600, false);
    // Memory steady over a session; the window up and answering soon after
    // launch and never held long while the copy loads, on all cores and on two.
    check(QStringLiteral("g.session.growth @ %1, MB").arg(sizeText(large)),
          median(QStringLiteral("g.session.growth"), large), 10, true);
    // These are the labels measureWindow puts at the end of its measure names; both sides must
    // spell them alike.
    for (const QString &on : {QStringLiteral("all"), QStringLiteral("two")}) {
        check(QStringLiteral("d.answer.%1 @ %2").arg(on, sizeText(large)),
              median(QStringLiteral("d.answer.") + on, large), 1500, false);
        // Ten times the households may take twice as long to answer, but the limit on holding the
        // thread below stays at 250 ms for both sizes.
        check(QStringLiteral("d.answer.%1 @ %2").arg(on, sizeText(huge)), median(QStringLiteral("d.answer.") + on, huge),
              3000, false);
        for (qint64 n : {large, huge})
            check(QStringLiteral("d.held.%1 @ %2").arg(on, sizeText(n)), median(QStringLiteral("d.held.") + on, n), 250,
                  false);
    }
    // At ten million households: each pass within twice the bytes it must
    // touch over the memory's bandwidth, the copy read in 5 s, memory under 6 GB.
    for (const QString &s : sels) {
        // The limit is itself a row of the run, so the check works on the quotient: a pass of 90
        // ms over a limit of 50 ms gives 1.8 and is within 2.
        const double pass = median(QStringLiteral("h.pass.") + s, huge),
                     limit = median(QStringLiteral("h.limit.") + s, huge);
        check(QStringLiteral("h.pass.%1 / h.limit.%1 @ %2").arg(s, sizeText(huge)),
              pass > 0 && limit > 0 ? pass / limit : -1, 2, false);
    }
    check(QStringLiteral("h.load @ %1").arg(sizeText(huge)), median(QStringLiteral("h.load"), huge), 5000, false);
    check(QStringLiteral("g.session.peak @ %1, MB").arg(sizeText(huge)), median(QStringLiteral("g.session.peak"), huge),
          6000, true);

    QFile f(outFile);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        QTextStream out(&f);
        for (const QString &m : meta)
            out << "# " << m << '\n';
        for (const QString &l : lines)
            out << l << '\n';
        for (const QString &t : targets)
            out << "# target " << t << '\n';
    }
    // The same figures one row per measure and one column per size, for the README.
    QFile md(QString(outFile).replace(QRegularExpression(QStringLiteral("\\.tsv$")), QString()) +
             QStringLiteral(".md"));
    // "out.tsv" leads to "out.md"; a name without that ending keeps it and gets ".md" added, as in
    // "out.txt.md".
    if (md.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        QTextStream out(&md);
        // Measures keep the order in which they first appear in the rows. The "a.timer." rows are
        // left out of this table only.
        QStringList measures;
        for (const Row &r : rows)
            if (!measures.contains(r.measure) && !r.measure.startsWith(QStringLiteral("a.timer.")))
                measures << r.measure;
        // One column per size measured, smallest first.
        QList<qint64> sizes;
        for (const Row &r : rows)
            if (!sizes.contains(r.households))
                sizes << r.households;
        std::sort(sizes.begin(), sizes.end());
        out << "| measure | unit |";
        for (qint64 n : sizes)
            out << " " << sizeText(n) << " |";
        // The first two columns are text; each size column gets "---:" to align its figures to the
        // right. The number of repeats must equal the number of sizes, or the table breaks.
        out << "\n|---|---|" << QString(QStringLiteral("---:|")).repeated(int(sizes.size())) << "\n";
        for (const QString &m : measures) {
            QString unit;
            QStringList cells;
            for (qint64 n : sizes) {
                auto it = byKey.constFind({m, n});
                if (it == byKey.constEnd()) {
                    // An empty cell holds the place of a size that was not measured, so that later
                    // figures stay under their own heading.
                    cells << QString();
                    continue;
                }
                // The row has one unit cell, so the unit of the largest size found is the one
                // shown.
                unit = it->unit;
                // One decimal below 100, none from there on: 12.34 reads 12.3 and 1234.6 reads
                // 1,235.
                QString cell = QLocale(QLocale::English).toString(it->median, 'f', it->median < 100 ? 1 : 0);
                // Adds the ratio to the floor where there is one, as in "12.3 (c/a 1.08)".
                for (const QString &kind : {QStringLiteral("b"), QStringLiteral("c")})
                    if (const double q = ratio(*it, kind); q > 0)
                        cell += QStringLiteral(" (%1/a %2)").arg(kind).arg(q, 0, 'f', 2);
                cells << cell;
            }
            out << "| " << m << " | " << unit << " | " << cells.join(QStringLiteral(" | ")) << " |\n";
        }
    }
    // The text is passed as an argument to %s, never as the format, so percent signs in notes
    // print as they are.
    std::printf("%s\nTargets (%d missed):\n", console.toLocal8Bit().constData(), missed);
    for (const QString &t : targets)
        std::printf("  %s\n", t.toLocal8Bit().constData());
    return missed;
}

} // namespace bench
