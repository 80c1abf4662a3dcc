// The performance bench: measures one survey size per call and prints the
// table of a whole run. bench/run.sh drives it; see there for the steps.
//
//   veska_bench measure --survey F --local L --households N --work DIR --runs R --raw RAW [--sets K]
//   veska_bench memory  --survey F --local L --households N --work DIR --raw RAW
//   veska_bench report  --raw RAW --meta META --out TSV
//   veska_bench floor   --survey F --local L --households N --work DIR --runs R --raw RAW [--mmap BYTES]
//                       [--only SELECTION]
//     (a and b alone, for trying file layouts and settings by hand)
//   veska_bench statements --out FILE
//     (the four statements of each selection, as JSON, for the columnar peer)
//   veska_bench engine  --survey F --local L --households N --work DIR --runs R --raw RAW
//     (the estimation engine on its own)
//   veska_bench crosstab --survey F --local L --households N --work DIR --runs R --raw RAW
//     (the cross-tabulation rows alone)
//   veska_bench errors  --survey F --local L --households N --work DIR --runs R --raw RAW
//     (the standard-error rows alone)
//   veska_bench steps   --survey F --local L --households N --work DIR --runs R --raw RAW
//     (the click of "Show New Set" step by step)
//   veska_bench window  --survey F --local L --households N --work DIR --runs R --raw RAW --label all|two
//     (fresh programs from launch: the answering window, the copy, the first click)
//   veska_bench session --survey F --local L --households N --work DIR --raw RAW
//     (the resident memory over six clicks)
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <cstdio>

#include "bench_common.h"
#include "bench_engine.h"
#include "bench_crosstab.h"
#include "bench_errors.h"
#include "bench_floor.h"
#include "bench_program.h"
#include "bench_report.h"
#include "bench_selections.h"
#include "bench_session.h"

namespace {

QString option(const QStringList &args, const QString &name, const QString &fallback = QString())
{
    const int i = int(args.indexOf(name));
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : fallback;
}

int usage()
{
    std::fprintf(stderr, "usage: veska_bench measure|memory|report ... (see bench/run.sh)\n");
    return 2;
}

// The offscreen platform says for every window that it cannot pass size
// hints on; that line carries nothing for the bench.
QtMessageHandler previousHandler = nullptr;

void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("propagateSizeHints")))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    previousHandler = qInstallMessageHandler(quietHandler);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VESKA95"));
    const QStringList args = app.arguments();
    if (args.size() < 2)
        return usage();
    const QString mode = args.at(1);
    // Absolute: the program makes its own directory the current one.
    const QString raw = QFileInfo(option(args, QStringLiteral("--raw"))).absoluteFilePath();

    if (mode == QLatin1String("report")) {
        QStringList meta;
        QFile m(option(args, QStringLiteral("--meta")));
        if (m.open(QIODevice::ReadOnly | QIODevice::Text))
            meta = QString::fromUtf8(m.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &w : bench::checkClauses())
            meta << QStringLiteral("warning: ") + w;
        return bench::report(bench::readRows(raw), meta, option(args, QStringLiteral("--out"))) ? 1 : 0;
    }

    if (mode == QLatin1String("statements"))
        return bench::writeStatements(option(args, QStringLiteral("--out"))) ? 0 : 1;

    bench::Survey s;
    s.survey = QFileInfo(option(args, QStringLiteral("--survey"))).absoluteFilePath();
    s.local = QFileInfo(option(args, QStringLiteral("--local"))).absoluteFilePath();
    s.households = option(args, QStringLiteral("--households")).toLongLong();
    s.work = QFileInfo(option(args, QStringLiteral("--work"))).absoluteFilePath();
    s.runs = option(args, QStringLiteral("--runs"), QStringLiteral("5")).toInt();
    if (raw.isEmpty() || !QFile::exists(s.survey) || !QFile::exists(s.local) || s.households <= 0 || s.runs < 1)
        return usage();
    QDir().mkpath(s.work);

    if (mode == QLatin1String("measure")) {
        for (const QString &w : bench::checkClauses())
            bench::progress(QStringLiteral("warning: ") + w);
        bench::progress(QStringLiteral("survey of %1 households").arg(s.households));
        bench::appendRows(raw, bench::measureProgram(s));
        bench::appendRows(raw, bench::measureCrossTab(s));
        bench::appendRows(raw, bench::measureErrors(s));
        const int sets = option(args, QStringLiteral("--sets"), QStringLiteral("0")).toInt();
        if (sets > 0)
            bench::appendRows(raw, bench::measureSets(s, sets));
        return 0;
    }
    if (mode == QLatin1String("floor")) {
        const qint64 mmap = option(args, QStringLiteral("--mmap"), QStringLiteral("-1")).toLongLong();
        bench::appendRows(raw, bench::measureFloor(s.survey, s.households, s.runs, s.work, mmap,
                                                   option(args, QStringLiteral("--only"))));
        return 0;
    }
    if (mode == QLatin1String("steps")) {
        bench::appendRows(raw, bench::measureSteps(s));
        return 0;
    }
    if (mode == QLatin1String("engine")) {
        bench::appendRows(raw, bench::measureEngine(s));
        return 0;
    }
    if (mode == QLatin1String("crosstab")) {
        bench::appendRows(raw, bench::measureCrossTab(s));
        return 0;
    }
    if (mode == QLatin1String("errors")) {
        bench::appendRows(raw, bench::measureErrors(s));
        return 0;
    }
    if (mode == QLatin1String("window")) {
        bench::appendRows(raw, bench::measureWindow(s, option(args, QStringLiteral("--label"), QStringLiteral("all"))));
        return 0;
    }
    if (mode == QLatin1String("window-once"))
        return bench::windowOnce(s, option(args, QStringLiteral("--what")));
    if (mode == QLatin1String("session")) {
        bench::appendRows(raw, bench::measureSession(s));
        return 0;
    }
    if (mode == QLatin1String("memory")) {
        bench::appendRows(raw, bench::measureMemory(s));
        return 0;
    }
    return usage();
}
