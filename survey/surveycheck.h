#pragma once
// The check of a survey file before any figure is shown from it: its three
// tables are tables (a view or a virtual table could run for ever), hold the
// key and every summed field, each summed value is a finite number, every
// household is there once and in every table, with a weight; the replicate table, when the
// design names one, holds each household once. One pass of SQL statements,
// kept for the file's state: the check runs again only once the file changed.
#include <QString>
#include <QStringList>
#include <optional>

namespace veska {

struct SurveyVerdict {
    QStringList unreadable;    // the file, a table or a field cannot be read: the statements say so too
    QStringList problems;      // the survey cannot be used: figures from it would be wrong
    QStringList errorProblems; // its standard errors would be wrong
};

// Checks the file now, without the kept verdicts.
SurveyVerdict checkSurveyFile(const QString &path);

// The verdict for the file as it is now, checked when its state is new.
SurveyVerdict surveyVerdict(const QString &path);

// What the window says of a survey whose figures would be wrong; none when
// there is none (what cannot be read at all the statements tell in their words).
std::optional<QString> surveyProblem(const QString &path);
// The same, also for a survey that cannot be read or lacks a table or field:
// what the program says at start instead of showing figures stored before.
std::optional<QString> surveyStartProblem(const QString &path);
// Why the survey's standard errors cannot be computed (a sentence that
// follows "no standard errors: "); none when they can.
std::optional<QString> surveyErrorsProblem(const QString &path);

// How many names the design's column list may hold, and how long it may be,
// before it is read.
constexpr int maxDesignColumns = 4096;
constexpr int maxDesignListLength = 65536;

} // namespace veska
