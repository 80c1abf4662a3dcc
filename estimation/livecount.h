#pragma once
// The live count: how many surveyed and estimated households the criteria as
// ticked now select, and its text for the status line.
#include <QString>
#include <optional>

namespace veska {

class SurveyStore;

struct LiveCount {
    int surveyed = 0;
    double households = 0; // sum of energy.nweight
};

// Over the copy; none when the clause is not taken.
std::optional<LiveCount> liveCount(const SurveyStore &store, const QString &clause);
// Through SQLite (COUNT(*) and the sum of weights with the clause); none with *error when it fails.
std::optional<LiveCount> liveCountSql(const QString &surveyPath, const QString &clause, QString *error);

// "312 surveyed households, about 4.2 million households", followed by the
// program's warning when fewer than 10 remain.
QString liveCountText(const LiveCount &count);

} // namespace veska
