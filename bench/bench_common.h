#pragma once
// What the measures of the bench share: timing samples and the rows of the
// result table, kept in a tab-separated file between the steps of a run.
#include <QElapsedTimer>
#include <QString>
#include <QVector>
#include <functional>

namespace bench {

struct Row {
    QString measure;       // "a.none", "c.eight", "e.region", "g.peak" ...
    qint64 households = 0; // survey size the row was measured on
    QString unit;          // "ms" or "MB"
    double median = 0, min = 0, max = 0;
    int runs = 0;
    QString note;
};

inline double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// A row from measured values (median, min, max over them).
Row fromValues(const QString &measure, qint64 households, const QString &unit, QVector<double> values,
               const QString &note = QString());

// Calls fn once to warm up, then `runs` times; fn returns the time of one run in ms.
Row sample(const QString &measure, qint64 households, int runs, const std::function<double()> &fn,
           const QString &note = QString());

void appendRows(const QString &file, const QVector<Row> &rows);
QVector<Row> readRows(const QString &file);

// A line for the console while the bench runs.
void progress(const QString &text);

} // namespace bench
