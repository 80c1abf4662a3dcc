#pragma once
// The fingerprint of the survey that the local database's "All Houses" row was
// computed from (its size, time and content hash), kept in the local database's
// table surveyprint beside table sets; and the check at start-up that
// recomputes "All Houses" when the survey in use is another.
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "sets/allhouses.h"

namespace veska {

struct SurveyPrint {
    qint64 size = 0;
    qint64 mtimeMs = 0; // last modification, milliseconds since the epoch (UTC)
    QByteArray sha256;  // hex
};

// The file's size and time; with its content hash unless quick.
std::optional<SurveyPrint> surveyPrint(const QString &file, bool quick, QString *error);
// The print kept in the local database; none when it has none (an earlier version's file).
std::optional<SurveyPrint> storedPrint(Database &local, QString *error);
// Replaces the kept print, making its table when there is none.
bool storePrint(Database &local, const SurveyPrint &print, QString *error);

enum class SurveyCheck {
    Same,       // the survey is the one "All Houses" was computed from
    Unknown,    // the local database keeps no print: nothing is done
    Recomputed, // another survey: "All Houses" recomputed from it and its print kept
    Failed      // another survey, but the recompute or its write failed (error says why)
};
struct SurveyCheckResult {
    SurveyCheck outcome = SurveyCheck::Failed;
    QString error;
};

// Compares the survey with the print kept in the local database (the size and
// time first, the content hash when they differ). For another survey, the row
// computed by allHouses (given the survey's path) replaces "All Houses", with
// its standard errors in the same transaction; every other stored set is left
// as it is.
using AllHousesRun = std::function<std::optional<AllHousesSet>(const QString &surveyPath, QString *error)>;
SurveyCheckResult checkSurvey(const QString &surveyPath, const QString &localPath, const AllHousesRun &allHouses);

// Keeps the survey's print in a local database that has none (a file taken over
// from an earlier version, assumed to belong to the survey beside it).
bool adoptSurvey(const QString &surveyPath, const QString &localPath, QString *error);

// What the window says, once, after a recompute.
QString surveyChangedMessage(const QString &surveyPath);

} // namespace veska
