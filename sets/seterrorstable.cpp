/*
 * Keeps the standard errors of stored sets in the SQLite table seterrors, one row per figure under
 * the set's name and a short code, and one more row for the method. Writing deletes the set's old
 * rows and inserts the new ones; reading takes the codes apart to put each figure back in its
 * place. The table is made when errors are first written, so reading, renaming and deleting ask
 * hasTable() first. No transaction is opened here: a caller that needs the steps to hold together
 * has to provide it.
 */
#include "sets/seterrorstable.h"
#include "values/modulevalues.h"

#include <QStringList>
#include <cmath>

namespace veska {
namespace {

const QString methodFigure = QStringLiteral("method");

// False has two meanings: with *error empty there is no table, with a text in it the query failed.
// Callers therefore pass a fresh string of their own and look at it afterwards.
bool hasTable(Database &db, QString *error)
{
    auto rs = db.snapshot(
        QStringLiteral("select count(*) from sqlite_master where type = 'table' and name = 'seterrors'"), error);
    if (!rs)
        return false;
    rs->moveFirst();
    return rs->field(0).toInt() > 0;
}

// A figure's code: "g.r.c" for a cell (grid from 0), "s.k" for a summary
// figure, "b.kind.measure.i" for a bar of the comparison charts.
QString cellCode(int g, int r, int c)
{
    // Row 2, column 3 of the first grid is "g.0.2.3". readSetErrors() splits at the dots and
    // checks the letter and the number of parts, so both sides have to change together.
    return QStringLiteral("g.%1.%2.%3").arg(g).arg(r).arg(c);
}
QString summaryCode(int s)
{
    return QStringLiteral("s.%1").arg(s);
}
QString barCode(int k, int m, int i)
{
    return QStringLiteral("b.%1.%2.%3").arg(k).arg(m).arg(i);
}

bool insert(Database &db, const QString &name, const QString &figure, const FigureError &e, QString *error)
{
    // A figure without a spread is stored with null value and error but keeps its number of
    // households.
    return db.execute(
        QStringLiteral("insert into seterrors (setname, figure, value, se, households) values (?, ?, ?, ?, ?)"),
        {name, figure, e.spread ? QVariant(e.spread->value) : QVariant(),
         e.spread ? QVariant(e.spread->se) : QVariant(), e.households},
        error);
}

// Only the value and its error are stored; the relative error, the interval and the mark are
// worked out again. A value of 200 with an error of 10 gives rse 0.05 and an interval of 10 times
// the quantile to either side. For a value of 0 the division is skipped and rse keeps its default.
// If either number is null there is no spread, and the mark is NotReliable.
FigureError fromRow(const QVariant &value, const QVariant &se, const QVariant &households)
{
    FigureError e;
    e.households = households.toLongLong();
    const auto v = numberValue(value);
    const auto s = numberValue(se);
    if (v && s) {
        Spread p;
        p.value = *v;
        p.se = *s;
        if (*v != 0.0)
            p.rse = *s / std::fabs(*v);
        p.low = *v - confidenceQuantile * *s;
        p.high = *v + confidenceQuantile * *s;
        e.spread = p;
    }
    e.mark = e.spread ? reliability(e.spread->rse, e.households) : Reliability::NotReliable;
    return e;
}

} // namespace

QString createSetErrorsTableSql()
{
    // NOCASE makes names that differ only in the case of ASCII letters the same set, in the key as
    // well as in the comparisons below.
    return QStringLiteral("CREATE TABLE seterrors (setname TEXT NOT NULL COLLATE NOCASE, figure TEXT NOT NULL, "
                          "value REAL, se REAL, households INTEGER, method TEXT, PRIMARY KEY (setname, figure))");
}

bool ensureSetErrorsTable(Database &db, QString *error)
{
    QString e;
    if (hasTable(db, &e))
        return true;
    if (!e.isEmpty()) {
        if (error)
            *error = e;
        return false;
    }
    return db.execute(createSetErrorsTableSql(), {}, error);
}

bool writeSetErrors(Database &db, const QString &name, const SetErrors &set, const BarErrors &bars, QString *error)
{
    // A set without errors only loses the rows it had: the table is made for errors alone.
    if (!deleteSetErrors(db, name, error))
        return false;
    if (set.empty())
        return true;
    if (!ensureSetErrorsTable(db, error))
        return false;
    // This row marks the set as having errors: readSetErrors() gives nothing for a set whose
    // method is missing or empty.
    if (!db.execute(QStringLiteral("insert into seterrors (setname, figure, method) values (?, ?, ?)"),
                    {name, methodFigure, set.method}, error))
        return false;
    for (int g = 0; g < gridCount; ++g)
        for (int r = 0; r < gridRows; ++r)
            for (int c = 0; c < gridCols; ++c)
                if (const FigureError *e = set.cell(g, r, c))
                    if (!insert(db, name, cellCode(g, r, c), *e, error))
                        return false;
    for (int s = 0; s < SummaryFigureCount; ++s)
        if (const auto &e = set.summary[size_t(s)])
            if (!insert(db, name, summaryCode(s), *e, error))
                return false;
    for (int k = 0; k < 2; ++k)
        for (int m = 0; m < comparisonMeasureCount; ++m)
            for (int i = 0; i < 4; ++i)
                if (const FigureError *e = bars.bar(k, m, i))
                    if (!insert(db, name, barCode(k, m, i), *e, error))
                        return false;
    return true;
}

std::optional<StoredErrors> readSetErrors(Database &db, const QString &name, QString *error)
{
    QString e;
    // A missing table is an ordinary case: the result is empty and *error is set to an empty text.
    if (!hasTable(db, &e)) {
        if (error)
            *error = e;
        return std::nullopt;
    }
    auto rs = db.snapshot(
        QStringLiteral("select figure, value, se, households, method from seterrors where setname = ?"), {name}, error);
    if (!rs || rs->recordCount() == 0)
        return std::nullopt;
    StoredErrors stored;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        const QString figure = rs->field(0).toString();
        if (figure == methodFigure) {
            stored.set.method = rs->field(4).toString();
            continue;
        }
        const QStringList p = figure.split(QLatin1Char('.'));
        const FigureError fe = fromRow(rs->field(1), rs->field(2), rs->field(3));
        // The upper bound is excluded. A code with an index that is no number or out of range
        // matches no branch below, so the row is skipped and nothing is written outside the
        // arrays.
        auto in = [](const QString &t, int lo, int hi, int &v) {
            bool ok = false;
            v = t.toInt(&ok);
            return ok && v >= lo && v < hi;
        };
        int a = 0, b = 0, c = 0;
        if (p.size() == 4 && p[0] == QLatin1String("g") && in(p[1], 0, gridCount, a) && in(p[2], 0, gridRows, b) &&
            in(p[3], 0, gridCols, c))
            stored.set.cells[size_t(a)][size_t(b)][size_t(c)] = fe;
        else if (p.size() == 2 && p[0] == QLatin1String("s") && in(p[1], 0, SummaryFigureCount, a))
            stored.set.summary[size_t(a)] = fe;
        else if (p.size() == 4 && p[0] == QLatin1String("b") && in(p[1], 0, 2, a) &&
                 in(p[2], 0, comparisonMeasureCount, b) && in(p[3], 0, 4, c))
            stored.bars.bars[size_t(a)][size_t(b)][size_t(c)] = fe;
    }
    if (stored.set.method.isEmpty())
        return std::nullopt;
    return stored;
}

bool renameSetErrors(Database &db, const QString &from, const QString &to, QString *error)
{
    QString e;
    if (!hasTable(db, &e)) {
        if (error)
            *error = e;
        // Without a table there is nothing to rename, which counts as success; only a failed query
        // returns false.
        return e.isEmpty();
    }
    // Rows left under the new name would collide with the primary key, so they go first. The
    // second condition covers a change of letter case alone: from "Barn" to "BARN" both names
    // compare equal, so the delete spares the rows and the update gives them the new spelling.
    return db.execute(QStringLiteral("delete from seterrors where setname = ? and setname <> ?"), {to, from}, error) &&
           db.execute(QStringLiteral("update seterrors set setname = ? where setname = ?"), {to, from}, error);
}

bool deleteSetErrors(Database &db, const QString &name, QString *error)
{
    QString e;
    if (!hasTable(db, &e)) {
        if (error)
            *error = e;
        // Having no table counts as deleted, so writeSetErrors() can call this before the table
        // exists.
        return e.isEmpty();
    }
    return db.execute(QStringLiteral("delete from seterrors where setname = ?"), {name}, error);
}

} // namespace veska
