/*
 * Grades a figure by its relative standard error and household count, then turns the grade into a
 * mark, a sentence and the decision to withhold; the functions keep no state.
 */
#include "estimation/reliability.h"

namespace veska {

// Both limits are strict: an rse of exactly 0.50 is Caution and exactly 0.30 Reliable. Nine
// households give NotReliable even at 0.05.
Reliability reliability(std::optional<double> rse, qint64 households)
{
    if (households < reliableHouseholds || (rse && *rse > notReliableRse))
        return Reliability::NotReliable;
    if (rse && *rse > cautionRse)
        return Reliability::Caution;
    return Reliability::Reliable;
}

bool isWithheld(Reliability r, bool withhold)
{
    return withhold && r == Reliability::NotReliable;
}

QString reliabilityMark(Reliability r)
{
    switch (r) {
    case Reliability::Caution:
        return QStringLiteral("*");
    case Reliability::NotReliable:
        return QStringLiteral("**");
    default:
        return QString();
    }
}

QString reliabilityText(Reliability r)
{
    switch (r) {
    case Reliability::Caution:
        return QStringLiteral("use with caution (relative standard error above 30%)");
    case Reliability::NotReliable:
        return QStringLiteral("not reliable (relative standard error above 50% or fewer than 10 surveyed households)");
    default:
        return QString();
    }
}

} // namespace veska
