/*
 * Tells by size, time and SHA-256 whether the survey is the one behind the local database, and has
 * the caller's function recompute the row when it is not. checkSurvey gets the kept print from
 * storedPrint, goes from cheap tests to costly ones, and calls storePrint only after the new row
 * is written. adoptSurvey supplies a first print, without which checkSurvey recomputes nothing.
 * What these calls share is the single row of table surveyprint.
 */
#include "sets/surveyprint.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "survey/rawfile.h"
#include "values/cancel.h"
#include "values/modulevalues.h"

namespace veska {

namespace {
const QString printTable = QStringLiteral("surveyprint");

std::unique_ptr<Database> openFile(const QString &path, QString *error)
{
    return Database::open(path, Database::Mode::ReadWrite, error);
}
} // namespace

std::optional<SurveyPrint> surveyPrint(const QString &file, bool quick, QString *error)
{
    const QFileInfo info(file);
    if (!info.isFile()) {
        if (error)
            *error = QStringLiteral("The survey ") + file + QStringLiteral(" is not there.");
        return std::nullopt;
    }
    SurveyPrint p;
    p.size = info.size();
    p.mtimeMs = info.lastModified().toMSecsSinceEpoch();
    if (quick)
        return p;
    // Read through SQLite's file layer, that no lock of this process's
    // connections to the survey is dropped when the file is closed.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!readFileChunks(
            file,
            [&](const QByteArray &bytes) {
                hash.addData(bytes);
                throwIfCancelled();
            },
            error))
        return std::nullopt;
    p.sha256 = hash.result().toHex();
    return p;
}

std::optional<SurveyPrint> storedPrint(Database &local, QString *error)
{
    // Asking sqlite_master first makes a missing table count as no print, instead of a failed
    // statement that sets the error.
    auto tables = local.snapshot(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?"),
                                 {printTable}, error);
    if (!tables || tables->recordCount() == 0)
        return std::nullopt;
    auto rs = local.snapshot(QStringLiteral("SELECT size, mtime, sha256 FROM surveyprint"), error);
    if (!rs || rs->recordCount() != 1)
        return std::nullopt;
    SurveyPrint p;
    p.size = rs->field(0).toLongLong();
    p.mtimeMs = rs->field(1).toLongLong();
    p.sha256 = rs->field(2).toString().toLatin1();
    return p;
}

bool storePrint(Database &local, const SurveyPrint &print, QString *error)
{
    if (!local.begin(error))
        return false;
    // Deleting before inserting keeps the table at one row, the only count storedPrint accepts.
    // The transaction keeps the old print if a step fails.
    const bool ok =
        local.execute(
            QStringLiteral("CREATE TABLE IF NOT EXISTS surveyprint (size INTEGER, mtime INTEGER, sha256 TEXT)"), {},
            error) &&
        local.execute(QStringLiteral("DELETE FROM surveyprint"), {}, error) &&
        local.execute(QStringLiteral("INSERT INTO surveyprint (size, mtime, sha256) VALUES (?, ?, ?)"),
                      {print.size, print.mtimeMs, QString::fromLatin1(print.sha256)}, error) &&
        local.commit(error);
    if (!ok)
        local.rollback();
    return ok;
}

SurveyCheckResult checkSurvey(const QString &surveyPath, const QString &localPath, const AllHousesRun &allHouses)
{
    SurveyCheckResult r;
    std::optional<SurveyPrint> kept;
    {
        // The block closes this connection before the survey is hashed and recomputed, so the
        // local database is not held open meanwhile.
        auto local = openFile(localPath, &r.error);
        if (!local)
            return r;
        kept = storedPrint(*local, &r.error);
    }
    if (!kept) {
        r.outcome = SurveyCheck::Unknown;
        r.error.clear();
        return r;
    }
    const std::optional<SurveyPrint> quick = surveyPrint(surveyPath, true, &r.error);
    if (!quick)
        return r;
    if (quick->size == kept->size && quick->mtimeMs == kept->mtimeMs) {
        r.outcome = SurveyCheck::Same;
        return r;
    }
    // A different size already proves another survey, so no hash is needed to compare. With 1000
    // bytes kept, a 1000-byte file with a new time is hashed, while one of 1200 bytes goes on with
    // the quick print, whose hash is empty.
    const std::optional<SurveyPrint> full =
        quick->size == kept->size ? surveyPrint(surveyPath, false, &r.error) : quick;
    if (!full)
        return r;
    if (full->size == kept->size && full->sha256 == kept->sha256) {
        r.outcome = SurveyCheck::Same; // a copy of the same survey
        return r;
    }
    // The print to be kept needs a hash even where the comparison did not. It is taken before the
    // recompute, so that a survey altered during the recompute differs from it at the next check.
    const std::optional<SurveyPrint> print = full->sha256.isEmpty() ? surveyPrint(surveyPath, false, &r.error) : full;
    if (!print)
        return r;
    const std::optional<AllHousesSet> set = allHouses(surveyPath, &r.error);
    if (!set)
        return r;
    auto local = openFile(localPath, &r.error);
    // The row and the print are written in separate transactions. If the print cannot be stored
    // after the row, the old one stays and the next check recomputes again.
    if (!local || !writeAllHouses(*local, *set, &r.error) || !storePrint(*local, *print, &r.error))
        return r;
    r.outcome = SurveyCheck::Recomputed;
    return r;
}

bool adoptSurvey(const QString &surveyPath, const QString &localPath, QString *error)
{
    auto local = openFile(localPath, error);
    if (!local)
        return false;
    if (storedPrint(*local, error))
        return true;
    const std::optional<SurveyPrint> print = surveyPrint(surveyPath, false, error);
    return print && storePrint(*local, *print, error);
}

QString surveyChangedMessage(const QString &surveyPath)
{
    return QStringLiteral("The survey ") + surveyPath +
           QStringLiteral(" is not the one your local database was computed from. \"All Houses\" has been "
                          "recomputed from it; your stored sets are kept as they were.");
}

} // namespace veska
