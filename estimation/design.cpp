/*
 * Reads the one-row table vardesign into a VarianceDesign, and turns such a design into its
 * variance multiplier and its wording. Reading goes in stages: the table must exist, its size is
 * bounded, its values are parsed, and then the table and columns it names are looked up in the
 * survey file. The first check that fails ends the reading with a note, so a design is returned
 * only once the checks have passed.
 */
#include "estimation/design.h"

#include <cmath>

#include "survey/database.h"
#include "survey/surveycheck.h"
#include "values/modulevalues.h"

namespace veska {
namespace {

const QString none = QStringLiteral("no standard errors: ");

// For a design that is present but unusable, or a file that cannot be read. A file without
// vardesign does not come through here and keeps broken false.
DesignReading broken(const QString &why)
{
    DesignReading r;
    r.note = none + why;
    r.broken = true;
    return r;
}

// SQLite matches table and column names without regard to case, so an exact comparison would
// reject names that its queries accept.
bool containsName(const QStringList &names, const QString &name)
{
    for (const QString &n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// Fay with rho 0.5 and 96 replicates gives 1 / (96 x 0.25) = 1/24; JK1 with 60 replicates gives
// 59/60. An empty column list or a rho of 1 would divide by zero, so a design built by hand must
// avoid both.
double varianceMultiplier(const VarianceDesign &d)
{
    const double r = d.replicates();
    if (d.method == ReplicateMethod::Jk1)
        return (r - 1.0) / r;
    // Only Fay uses the stored rho; for BRR a value left in the field has no effect.
    const double rho = d.method == ReplicateMethod::Fay ? d.rho : 0.0;
    return 1.0 / (r * (1.0 - rho) * (1.0 - rho));
}

QString methodText(const VarianceDesign &d)
{
    QString t;
    switch (d.method) {
    case ReplicateMethod::Fay:
        t = QStringLiteral("Fay's balanced repeated replication, coefficient %1").arg(d.rho);
        break;
    case ReplicateMethod::Brr:
        t = QStringLiteral("balanced repeated replication");
        break;
    case ReplicateMethod::Jk1:
        t = QStringLiteral("delete-one jackknife (JK1)");
        break;
    }
    // The arguments fill this last literal alone, since the member calls bind before the +.
    return t + QStringLiteral(", %1 replicate %2")
                   .arg(d.replicates())
                   .arg(d.weights ? QStringLiteral("weights") : QStringLiteral("factors"));
}

DesignReading readDesign(Database &db)
{
    QString error;
    const QStringList tables = [&] {
        QStringList t;
        if (auto rs = db.snapshot(QStringLiteral("select name from sqlite_master where type = 'table'"), &error))
            for (const QVariantList &row : rs->rows)
                t << row.value(0).toString();
        return t;
    }();
    // An empty list could also mean a file without tables, so the error text tells a failed query
    // apart.
    if (!error.isEmpty())
        return broken(QStringLiteral("the survey file cannot be read (%1)").arg(error));
    if (!containsName(tables, QStringLiteral("vardesign"))) {
        DesignReading r;
        r.note = none + QStringLiteral("the survey file holds no variance design (table vardesign)");
        return r;
    }
    // What is read is bounded before it is read: a thousand rows counted at
    // most, and the texts' lengths taken before the texts.
    constexpr int rowsCounted = 1000;
    // The inner limit ends the scan at 1001 rows, so a count of 1001 stands for any larger table.
    auto rows = db.snapshot(
        QStringLiteral("select count(*) from (select 1 from vardesign limit %1)").arg(rowsCounted + 1), &error);
    if (!rows)
        return broken(QStringLiteral("the table vardesign cannot be read (%1)").arg(error));
    rows->moveFirst();
    const int rowCount = rows->field(0).toInt();
    if (rowCount > rowsCounted)
        return broken(QStringLiteral("the table vardesign holds more than %1 rows instead of one").arg(rowsCounted));
    if (rowCount != 1)
        return broken(QStringLiteral("the table vardesign holds %1 rows instead of one").arg(rowCount));
    // On a blob length() counts bytes; on a text it would count characters and stop at the first
    // NUL.
    auto lengths =
        db.snapshot(QStringLiteral("select max(length(cast(reptable as blob)), length(cast(prefix as blob)), "
                                   "length(cast(method as blob)), length(cast(kind as blob)), "
                                   "length(cast(fay as blob)), length(cast(replicates as blob))), "
                                   "length(cast(columns as blob)) from vardesign"),
                    &error);
    if (!lengths)
        return broken(QStringLiteral("the table vardesign cannot be read (%1)").arg(error));
    lengths->moveFirst();
    constexpr int longestName = 1024;
    if (lengths->field(0).toLongLong() > longestName)
        return broken(QStringLiteral("a value of the table vardesign is longer than %1 characters").arg(longestName));
    if (lengths->field(1).toLongLong() > maxDesignListLength)
        return broken(
            QStringLiteral("the design's list of columns is longer than %1 characters").arg(maxDesignListLength));
    auto rs = db.snapshot(
        QStringLiteral("select reptable, prefix, columns, method, fay, replicates, kind from vardesign"), &error);
    if (!rs)
        return broken(QStringLiteral("the table vardesign cannot be read (%1)").arg(error));
    // The count above came from a separate query, so it is checked again on the rows that are
    // used.
    if (rs->recordCount() != 1)
        return broken(QStringLiteral("the table vardesign holds %1 rows instead of one").arg(rs->recordCount()));
    rs->moveFirst();
    VarianceDesign d;
    d.table = rs->field(0).toString().trimmed();
    const QString prefix = rs->field(1).toString().trimmed();
    const QString list = rs->field(2).toString().trimmed();
    const QString method = rs->field(3).toString().trimmed().toUpper();
    const std::optional<double> fay = numberValue(rs->field(4));
    const std::optional<double> count = numberValue(rs->field(5));
    const QString kind = rs->field(6).toString().trimmed().toLower();

    if (d.table.isEmpty())
        return broken(QStringLiteral("the design names no replicate table"));
    // A missing number is tested first because the other tests dereference it. The floor
    // comparison turns away 2.5 and also NaN, and the upper bound keeps the conversion to int in
    // range and the list of generated names short.
    if (!count || *count < 2 || *count != std::floor(*count) || *count > 10000)
        return broken(QStringLiteral("the design's number of replicates (%1) is not a whole number of at least 2")
                          .arg(rs->field(5).toString()));
    const int replicates = int(*count);
    if (method == QLatin1String("FAY")) {
        // The coefficient is required for FAY only; BRR and JK1 ignore the field and keep rho 0. A
        // value of 1 is refused because the multiplier divides by (1 - rho) squared.
        if (!fay || *fay < 0.0 || *fay >= 1.0)
            return broken(QStringLiteral("Fay's coefficient (%1) is not a number from 0 to below 1")
                              .arg(rs->field(4).toString()));
        d.method = ReplicateMethod::Fay;
        d.rho = *fay;
    } else if (method == QLatin1String("BRR")) {
        d.method = ReplicateMethod::Brr;
    } else if (method == QLatin1String("JK1")) {
        d.method = ReplicateMethod::Jk1;
    } else {
        return broken(
            QStringLiteral("the design's method \"%1\" is none of FAY, BRR and JK1").arg(rs->field(3).toString()));
    }
    if (kind == QLatin1String("factor"))
        d.weights = false;
    else if (kind == QLatin1String("weight"))
        d.weights = true;
    else
        return broken(
            QStringLiteral("the design's kind \"%1\" is neither factor nor weight").arg(rs->field(6).toString()));

    // A list wins over a prefix when both are given.
    if (!list.isEmpty()) {
        // Commas are counted before the split, so an overlong list is never taken apart. A list of
        // n names has n - 1 commas, hence >= and not >.
        if (list.count(QLatin1Char(',')) >= maxDesignColumns)
            return broken(QStringLiteral("the design lists more than %1 columns").arg(maxDesignColumns));
        for (const QString &c : list.split(QLatin1Char(',')))
            d.columns << c.trimmed();
        // replicates() is the size of this list, so a mismatch would silently change the
        // multiplier. A trailing comma counts as one more, empty name.
        if (d.columns.size() != replicates)
            return broken(
                QStringLiteral("the design lists %1 columns for %2 replicates").arg(d.columns.size()).arg(replicates));
    } else if (!prefix.isEmpty()) {
        // Numbers start at 1 and are not padded: prefix "w" with 3 replicates gives w1, w2, w3.
        for (int r = 1; r <= replicates; ++r)
            d.columns << prefix + QString::number(r);
    } else {
        return broken(QStringLiteral("the design names neither a column prefix nor a list of columns"));
    }

    if (!containsName(tables, d.table))
        return broken(
            QStringLiteral("the design names the table %1, which the survey file does not hold").arg(d.table));
    const QStringList have = db.columns(d.table, &error);
    if (!containsName(have, QStringLiteral("HHID")))
        return broken(QStringLiteral("the table %1 has no column HHID").arg(d.table));
    // An empty name comes from a stray comma in the list, as in "a,,c".
    for (const QString &c : d.columns)
        if (c.isEmpty() || !containsName(have, c))
            return broken(
                QStringLiteral("the design names the column %1 of %2, which the table does not hold").arg(c, d.table));
    // With a prefix, a column numbered one past the count suggests that the count is too low and
    // replicates would be left out: w81 beside a count of 80 is refused. An explicit list may
    // leave columns of the table unused.
    if (list.isEmpty() && containsName(have, prefix + QString::number(replicates + 1)))
        return broken(QStringLiteral("the table %1 holds more replicate columns than the design's %2")
                          .arg(d.table)
                          .arg(replicates));
    DesignReading r;
    r.design = d;
    return r;
}

} // namespace veska
