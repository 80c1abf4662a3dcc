// Makes the local database: table sets with its "All Houses" row, holding the
// figures that "Show New Set" yields with every group ignored, as shown.
#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextStream>

#include "sets/setstable.h"
#include "survey/queryresults.h"
#include "survey/statements.h"

using namespace veska;

static int fail(const QString &what)
{
    QTextStream(stderr) << "mklocal: " << what << '\n';
    return 1;
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int s = int(args.indexOf(QStringLiteral("--survey"))), o = int(args.indexOf(QStringLiteral("--out")));
    if (s < 0 || o < 0 || s + 1 >= args.size() || o + 1 >= args.size())
        return fail(QStringLiteral("usage: mklocal --survey veska95.mdb --out veskaloc.mdb"));
    const QString surveyPath = args.at(s + 1), outPath = args.at(o + 1);

    QString error;
    auto survey = Database::open(surveyPath, Database::Mode::ReadOnly, &error);
    if (!survey)
        return fail(error);
    const QString clause = QStringLiteral("WHERE ()");
    SummaryTexts summary;
    GridTexts grids;
    auto first = survey->snapshot(mfusesql(clause), &error);
    if (!first)
        return fail(error);
    const Divisors exact = fillSummary(*first, summary);
    fillGrid(0, *first, exact, grids);
    const Divisors shown = shownDivisors(summary);
    const QString others[3] = {mfcostsql(clause), euusesql(clause), eucostsql(clause)};
    for (int g = 1; g < gridCount; ++g) {
        auto rs = survey->snapshot(others[g - 1], &error);
        if (!rs)
            return fail(error);
        fillGrid(g, *rs, shown, grids);
    }
    survey.reset();

    const QString tmp = outPath + QStringLiteral(".tmp");
    QFile::remove(tmp);
    {
        // A new, empty file: SQLite creates it on the first statement.
        const QString name = QStringLiteral("mklocal");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(tmp);
            if (!db.open())
                return fail(QStringLiteral("cannot create ") + tmp);
            QSqlQuery q(db);
            if (!q.exec(createSetsTableSql()))
                return fail(QStringLiteral("cannot create table sets"));
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    auto local = Database::open(tmp, Database::Mode::ReadWrite, &error);
    if (!local)
        return fail(error);
    QStringList criteria;
    for (int k = 0; k < 16; ++k)
        criteria << QStringLiteral("0");
    if (!writeSet(*local, rowFromScreen(allHousesName, summary, grids, criteria), &error))
        return fail(error);
    local.reset();
    QFile::remove(outPath);
    if (!QFile::rename(tmp, outPath))
        return fail(QStringLiteral("cannot write ") + outPath);
    return 0;
}
