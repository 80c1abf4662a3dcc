// A second program on the local database, started by the fault tests.
//
//   store_loop write <file> <first>
//                             stores rows with writeSet for ever: round k
//                             (from <first> on) rewrites the row "Loop" and
//                             adds the row "Extra <k>", every column of a row
//                             taken from its round, and prints "L <k>" and
//                             "E <k>" once each write is committed. Ends only
//                             when killed.
//   store_loop add <file> <name> <ms>
//                             adds a row of that name (nblds 1) in a
//                             transaction, prints "held" while it is not yet
//                             committed, commits <ms> milliseconds later and
//                             prints "committed".
//   store_loop lock <file>    holds an EXCLUSIVE lock on the file, prints
//                             "locked", and lets go when its input closes.
#include <QCoreApplication>
#include <QThread>
#include <cstdio>
#include <iostream>
#include <string>

#include "sets/setstable.h"
#include "survey/database.h"
#include "values/numbers.h"

using namespace veska;

namespace {

// Every column of the row of round k, so that a reader can tell whether all
// of a row comes from one write. The long income text spreads the row over
// several pages.
SetRow roundRow(const QString &name, int k)
{
    SetRow row;
    row[0] = name;
    row[1] = double(k);
    row[2] = double(k);
    row[3] = double(k);
    row[4] = QStringLiteral("round %1 ").arg(k) + QString(3000, QLatin1Char('x'));
    row[5] = double(k);
    for (int c = firstTotalColumn; c < firstCriteriaColumn; ++c)
        row[size_t(c)] = k + c / 100.0;
    for (int c = firstCriteriaColumn; c < setsColumnCount; ++c)
        row[size_t(c)] = numberText(k) + QLatin1Char(',') + numberText(c);
    return row;
}

int writeForever(const QString &file, int first)
{
    for (int k = first;; ++k) {
        for (const QString &name : {QStringLiteral("Loop"), QStringLiteral("Extra %1").arg(k)}) {
            QString error;
            auto db = Database::open(file, Database::Mode::ReadWrite, &error);
            if (!db || !writeSet(*db, roundRow(name, k), &error)) {
                std::fprintf(stderr, "round %d: %s\n", k, qPrintable(error));
                return 2;
            }
            std::printf("%c %d\n", name == QLatin1String("Loop") ? 'L' : 'E', k);
            std::fflush(stdout);
        }
    }
}

int holdLock(const QString &file)
{
    QString error;
    auto db = Database::open(file, Database::Mode::ReadWrite, &error);
    if (!db || !db->execute(QStringLiteral("BEGIN EXCLUSIVE"), {}, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    std::printf("locked\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    db->rollback();
    return 0;
}

int addLate(const QString &file, const QString &name, int ms)
{
    QString error;
    auto db = Database::open(file, Database::Mode::ReadWrite, &error);
    if (!db || !db->begin(&error) ||
        !db->execute(QStringLiteral("INSERT INTO sets (setname, nblds) VALUES (?, 1)"), {name}, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    std::printf("held\n");
    std::fflush(stdout);
    QThread::msleep(ulong(ms));
    if (!db->commit(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    std::printf("committed\n");
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("write"))
        return writeForever(args.at(2), args.at(3).toInt());
    if (args.size() == 5 && args.at(1) == QLatin1String("add"))
        return addLate(args.at(2), args.at(3), args.at(4).toInt());
    if (args.size() == 3 && args.at(1) == QLatin1String("lock"))
        return holdLock(args.at(2));
    std::fprintf(stderr, "usage: store_loop write <file> <first> | add <file> <name> <ms> | lock <file>\n");
    return 1;
}
