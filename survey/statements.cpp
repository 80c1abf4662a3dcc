#include "survey/statements.h"

#include "description/description.h"

namespace veska {
namespace {
QString described(const char *name, const QString &clause)
{
    const StatementDescription *s = surveyDescription().statement(QLatin1String(name));
    return s ? s->text(clause) : QString();
}
} // namespace

// The statements are the survey description's. Every "/" of them divides as
// real numbers (a "1.0 *" before the dividend), whatever types a survey file
// gives its columns.
QString mfusesql(const QString &clause)
{
    return described("mfusesql", clause);
}

QString mfcostsql(const QString &clause)
{
    return described("mfcostsql", clause);
}

QString euusesql(const QString &clause)
{
    return described("euusesql", clause);
}

QString eucostsql(const QString &clause)
{
    return described("eucostsql", clause);
}

} // namespace veska
