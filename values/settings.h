#pragma once
// The settings the program remembers between runs, in one file of the
// platform's place for a user's settings (veska95/veska95.conf under
// ~/.config). The keys are named here, so that every folder reads the same.
#include <QSettings>
#include <QString>
#include <memory>

namespace veska {

namespace settingKeys {
// Each window's geometry and state: <key>/geometry, <key>/state.
inline const QString mainWindow = QStringLiteral("mainWindow");
inline const QString crossTabWindow = QStringLiteral("crossTabWindow");
// The View menu's two switches.
inline const QString showStandardErrors = QStringLiteral("view/showStandardErrors");
inline const QString withholdUnreliable = QStringLiteral("view/withholdUnreliable");
// The cross-tabulation's cells with their standard error, interval and households.
inline const QString crossCellDetails = QStringLiteral("crossTab/cellDetails");
// Each save box, by its title: saveBoxes/<title>/folder and /filter.
inline const QString saveBoxes = QStringLiteral("saveBoxes");
// The confidence level of the intervals, in percent, and the surveys opened
// last (a list of paths, the latest first).
inline const QString confidenceLevel = QStringLiteral("estimation/confidenceLevel");
inline const QString recentSurveys = QStringLiteral("files/recentSurveys");
// The stored set made the base case last; none: "All Houses".
inline const QString baseCase = QStringLiteral("charts/baseCase");
} // namespace settingKeys

// The settings file: the one set by setSettingsFile, else veska95/veska95.conf
// in the user's configuration folder.
QString settingsFile();
// Another file (tests, or a user who keeps settings elsewhere); empty: the default.
void setSettingsFile(const QString &path);
// The settings, read from and written to that file (written when the object goes).
std::unique_ptr<QSettings> openSettings();

} // namespace veska
