/*
 * Turns measured values into result rows and keeps those rows in a tab-separated text file. sample
 * times a function and passes the times to fromValues, which works out median, least and greatest.
 * appendRows adds to the end of the file, so several steps can gather their rows there, and
 * readRows expects the same column order; a change to the columns must be made in both.
 */
#include "bench_common.h"

#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

namespace bench {

// values comes by copy because it is sorted here. With no values the row has 0 runs and keeps its
// zero figures.
Row fromValues(const QString &measure, qint64 households, const QString &unit, QVector<double> values,
               const QString &note)
{
    Row r;
    r.measure = measure;
    r.households = households;
    r.unit = unit;
    r.runs = int(values.size());
    r.note = note;
    if (values.isEmpty())
        return r;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    // An even count takes the mean of the middle two: 1, 2, 4, 9 give 3, while 1, 2, 9 give 2.
    r.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    r.min = values.front();
    r.max = values.back();
    return r;
}

Row sample(const QString &measure, qint64 households, int runs, const std::function<double()> &fn, const QString &note)
{
    fn();
    QVector<double> t;
    for (int i = 0; i < runs; ++i)
        t << fn();
    Row r = fromValues(measure, households, QStringLiteral("ms"), t, note);
    progress(QStringLiteral("  %1 @ %2: %3 ms").arg(measure).arg(households).arg(r.median, 0, 'f', 3));
    return r;
}

void appendRows(const QString &file, const QVector<Row> &rows)
{
    QFile f(file);
    if (!f.open(QIODevice::Append | QIODevice::Text))
        return;
    QTextStream out(&f);
    // Fields are written as they are, so measure, unit and note must hold no tab or line break.
    for (const Row &r : rows)
        out << r.measure << '\t' << r.households << '\t' << r.unit << '\t' << QString::number(r.median, 'f', 4) << '\t'
            << QString::number(r.min, 'f', 4) << '\t' << QString::number(r.max, 'f', 4) << '\t' << r.runs << '\t'
            << r.note << '\n';
}

QVector<Row> readRows(const QString &file)
{
    QVector<Row> rows;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QStringList p = in.readLine().split(QLatin1Char('\t'));
        // Seven fields are required; the note is the eighth and reads as empty when absent.
        if (p.size() < 7)
            continue;
        Row r;
        r.measure = p[0];
        r.households = p[1].toLongLong();
        r.unit = p[2];
        r.median = p[3].toDouble();
        r.min = p[4].toDouble();
        r.max = p[5].toDouble();
        r.runs = p[6].toInt();
        r.note = p.value(7);
        rows << r;
    }
    return rows;
}

void progress(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace bench
