// Makes the local database: table sets with its "All Houses" row, holding the
// figures that "Show New Set" yields with every group ignored, as shown, and
// its standard errors in table seterrors.
#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextStream>

#include "sets/seterrorstable.h"
#include "sets/setstable.h"
#include "sets/allhouses.h"
#include "sets/surveyprint.h"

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
    const std::optional<AllHousesSet> allHouses = allHousesSet(surveyPath, &error);
    if (!allHouses)
        return fail(error);
    const std::optional<SurveyPrint> print = surveyPrint(surveyPath, false, &error);
    if (!print)
        return fail(error);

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
            // The stored sets' standard errors have a table of their own.
            if (!q.exec(createSetErrorsTableSql()))
                return fail(QStringLiteral("cannot create table seterrors"));
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    auto local = Database::open(tmp, Database::Mode::ReadWrite, &error);
    if (!local)
        return fail(error);
    // The row with its errors and the survey it was computed from.
    if (!writeAllHouses(*local, *allHouses, &error) || !storePrint(*local, *print, &error))
        return fail(error);
    local.reset();
    QFile::remove(outPath);
    if (!QFile::rename(tmp, outPath))
        return fail(QStringLiteral("cannot write ") + outPath);
    return 0;
}
