#pragma once
// Where the program's files are. The shipped files (survey, seed local
// database, help, map) lie in one folder: share/veska95 of an install, or the
// executable's own folder in a build tree. The analyst's local database lives
// in the per-user data folder. Nothing here shows a dialog.
#include <QString>
#include <QStringList>

#include "survey/database.h"

namespace veska {

inline const QString seedFile = QStringLiteral("veskaloc.seed.mdb");

// The two databases in use, set once at start-up; every open goes through these paths.
struct DataFiles {
    QString survey = surveyFile;
    QString local = localFile;
};
const DataFiles &dataFiles();
void setDataFiles(const DataFiles &files);
inline QString surveyPath()
{
    return dataFiles().survey;
}
inline QString localPath()
{
    return dataFiles().local;
}

// The folder of the shipped files for an executable in exeDir: exeDir itself
// when the survey lies there, else the install's share/veska95 beside its bin,
// else a veska95 folder of the system's data folders; empty when none holds the survey.
QString shippedDir(const QString &exeDir);

// The per-user folder of the local database (the application data location);
// empty when there is none, HOME (and XDG_DATA_HOME) being unset.
QString userDataDir();

// A path given as bytes (an argument, an environment variable) as a name that
// opens the same file: the text the system's encoding reads from the bytes
// when it gives the same bytes back; else a name through /proc/self/fd of
// the folder (or the file) opened now and kept open, so that a folder or file
// named in another encoding (Latin-1 under a UTF-8 locale) is still reached.
QString pathFromBytes(const QByteArray &bytes);

// HOME and the XDG folders of data, configuration and cache, when their bytes
// are no text of the system's encoding, set to names pathFromBytes gives:
// called before anything reads them, so that no folder is made beside them.
void useHomeFoldersAsGiven();

// The per-user local database, made ready: kept when it exists; else a copy of
// the first earlier version's database found (left where it is), else of the seed.
struct UserLocal {
    enum class From { Existing, EarlierVersion, Seed };
    QString path;
    From from = From::Existing;
    QString error; // set when no file could be made ready
};
UserLocal prepareUserLocal(const QString &userDir, const QString &seed, const QStringList &earlier);

// Where earlier versions kept the local database for an executable in exeDir:
// beside it, and in a build tree also the build folder's bin/ of before the
// build presets (build/bin for build/<preset>/bin).
QStringList earlierLocals(const QString &exeDir, bool buildTree);

} // namespace veska
