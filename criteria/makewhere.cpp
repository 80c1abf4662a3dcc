#include "criteria/makewhere.h"

#include "criteria/income.h"
#include "values/numbers.h"

namespace veska {

namespace {
const QString notApplicable = QStringLiteral("NA");

// OR-list of the tags of the ticked boxes of one part, in index order.
QString orList(const Criteria &c, Group g, int part)
{
    const GroupDef &def = group(g);
    QString term;
    for (int i = 1; i <= def.count(); ++i) {
        if (!c.ticked(g, i) || def.boxes[size_t(i - 1)].part != part)
            continue;
        const QString tag = QString::fromLatin1(def.boxes[size_t(i - 1)].tag);
        term = term.isEmpty() ? tag : term + QStringLiteral(" OR ") + tag;
    }
    return term;
}

// Joiner between conservation factors and the value appended to each, by mode.
void conservationJoin(int mode, QString *joiner, QString *value)
{
    const bool any = mode == 1 || mode == 3;
    const bool lacking = mode == 2 || mode == 3;
    *joiner = any ? QStringLiteral(" OR ") : QStringLiteral(" AND ");
    *value = lacking ? QStringLiteral(" 0 ") : QStringLiteral(" 1 ");
}
} // namespace

QString groupTerm(const Criteria &c, Group g)
{
    if (c.ignored(g) || !c.anyTicked(g))
        return notApplicable;
    const GroupDef &def = group(g);
    if (g == Conservation) {
        QString joiner, value;
        conservationJoin(c.mode, &joiner, &value);
        QString term;
        for (int i = 1; i <= def.count(); ++i) {
            if (!c.ticked(g, i))
                continue;
            const QString factor = QString::fromLatin1(def.boxes[size_t(i - 1)].tag) + value;
            term = term.isEmpty() ? factor : term + joiner + factor;
        }
        return term;
    }
    // The ticked boxes of each part (LIHEAP: eligibility, receipt) OR-ed; two
    // or more parts with boxes ticked are each bracketed and AND-ed.
    QStringList parts;
    for (int part = 1; part <= partCount(def); ++part) {
        const QString term = orList(c, g, part);
        if (!term.isEmpty())
            parts << term;
    }
    if (parts.size() == 1)
        return parts.front();
    return QStringLiteral("(") + parts.join(QStringLiteral(") AND (")) + QStringLiteral(")");
}

QString incomeTerm(const Criteria &c)
{
    if (c.incomeIgnored)
        return notApplicable;
    return QLatin1Char(' ') + incomeCodeColumn() + QStringLiteral(" between ") + numberText(c.lo + 1) + QStringLiteral(" AND ") +
           numberText(c.hi + 1);
}

QString makewhere(const Criteria &c)
{
    // HouseType, YearBuilt, income, then the other groups in table order.
    QStringList terms = {groupTerm(c, HouseType), groupTerm(c, YearBuilt), incomeTerm(c)};
    for (int g = WindowType; g < GroupCount; ++g)
        terms.append(groupTerm(c, Group(g)));

    QString clause = QStringLiteral("WHERE (");
    bool any = false;
    for (const QString &term : terms) {
        if (term == notApplicable)
            continue;
        clause += QStringLiteral("(") + term + QStringLiteral(") AND ");
        any = true;
    }
    if (any)
        clause.chop(5);
    return clause + QStringLiteral(")");
}

} // namespace veska
