/*
 * Counts the households a criteria clause selects and words the result for display. The count
 * comes either from the survey copy in memory or from a query on the survey file; both fill the
 * same LiveCount, so the text step need not know which one ran. An empty optional means no count
 * could be made, which differs from a count of zero.
 */
#include "estimation/livecount.h"

#include "estimation/selection.h"
#include "estimation/surveystore.h"
#include "survey/database.h"
#include "values/numbers.h"
#include "values/modulevalues.h"

namespace veska {

std::optional<LiveCount> liveCount(const SurveyStore &store, const QString &clause)
{
    const auto sel = select(store, clause);
    // A clause the evaluator does not take ends here with no count, whereas a clause that matches
    // nothing goes on and gives 0 and 0.
    if (!sel)
        return std::nullopt;
    LiveCount c;
    c.surveyed = sel->size();
    for (const std::uint32_t r : sel->rows)
        c.households += store.value(fNweight, int(r));
    return c;
}

std::optional<LiveCount> liveCountSql(const QString &surveyPath, const QString &clause, QString *error)
{
    auto db = Database::open(surveyPath, Database::Mode::ReadOnly, error);
    if (!db)
        return std::nullopt;
    QString sql = QStringLiteral("SELECT count(*), sum(energy.nweight) FROM bldchar INNER JOIN energy "
                                 "ON bldchar.HHID = energy.HHID ");
    // The clause is appended as it stands, so it must bring its own WHERE; the space ending the
    // join text keeps the two apart. With ten characters or fewer the whole join is counted.
    if (clause.size() > 10)
        sql += clause;
    auto rs = db->snapshot(sql, error);
    if (!rs || rs->recordCount() != 1)
        return std::nullopt;
    rs->moveFirst();
    LiveCount c;
    c.surveyed = rs->field(0).toInt();
    // SQL's sum over no rows is NULL, not 0, hence the fallback.
    c.households = numberValue(rs->field(1)).value_or(0.0);
    return c;
}

QString liveCountText(const LiveCount &count)
{
    const QString surveyed = count.surveyed == 0 ? QStringLiteral("0") : formatNumber(count.surveyed, Picture::Whole);
    QString text = surveyed + (count.surveyed == 1 ? QStringLiteral(" surveyed household, about ")
                                                   : QStringLiteral(" surveyed households, about "));
    const double h = count.households;
    // The estimate picks the unit: 4,200,000 gives "4.2 million", 312,000 "312 thousand", and
    // anything under 0.5 a plain "0".
    if (h >= 1e6)
        text += formatNumber(h / 1e6, Picture::GroupedOne).trimmed() + QStringLiteral(" million households");
    else if (h >= 1e3)
        text += formatNumber(h / 1e3, Picture::Whole) + QStringLiteral(" thousand households");
    else
        text += (h >= 0.5 ? formatNumber(h, Picture::Whole) : QStringLiteral("0")) + QStringLiteral(" households");
    // The warning depends on surveyed households, not the weighted estimate: 0 gets the apology, 1
    // to 9 the warning, 10 or more neither.
    if (count.surveyed == 0) {
        text += QStringLiteral(". Sorry, there are no buildings that meet your criteria.");
    } else if (count.surveyed < 10) {
        // The words of the warning "Show New Set" gives for so few households.
        const bool one = count.surveyed == 1;
        text += (one ? QStringLiteral(". There is only ") : QStringLiteral(". There are only ")) +
                QString::number(count.surveyed) +
                (one ? QStringLiteral(" building in the survey that meets your criteria.")
                     : QStringLiteral(" buildings in the survey that meet your criteria.")) +
                QStringLiteral("  This is an insufficient number to ensure statistical validity "
                               "(10 is the minimum survey size recommended by TAVIR).");
    }
    return text;
}

} // namespace veska
