/*
 * Builds the list of criterion groups that can serve as rows or columns of a table. Each
 * category's SQL condition comes from filling a scratch Criteria with a single choice and asking
 * the clause writer for that group's term, so a category and a ticked box are worded by the same
 * code. fieldsOf then picks the field names out of those conditions, which lets a survey be
 * checked for them before it is read.
 */
#include "crosstab/crossgroups.h"

#include <QRegularExpression>

#include "criteria/criteria.h"
#include "criteria/groups.h"
#include "criteria/makewhere.h"

namespace veska {
namespace {

// "Ignore Type of House" names the group "Type of House".
QString groupCaption(const char *ignoreCaption)
{
    QString c = QString::fromLatin1(ignoreCaption);
    if (c.startsWith(QLatin1String("Ignore ")))
        c.remove(0, 7);
    return c;
}

// The term the clause writes when only this box of the group is ticked.
QString boxPredicate(Group g, int box)
{
    Criteria c = Criteria::allHouses();
    auto &v = c.boxes[size_t(g)];
    v[0] = 0;
    v[size_t(box)] = 1;
    c.mode = 0; // conservation: the factor is present
    return groupTerm(c, g);
}

QString incomePredicate(int position)
{
    Criteria c = Criteria::allHouses();
    c.incomeIgnored = false;
    c.lo = c.hi = position;
    return incomeTerm(c);
}

CrossGroup boxGroup(Group g)
{
    const GroupDef &def = group(g);
    CrossGroup out;
    out.caption = groupCaption(def.ignoreCaption);
    // Box 0 is the Ignore box, so categories start at box 1 while the captions are stored from 0:
    // category 0 is box 1.
    for (int i = 1; i <= def.count(); ++i) {
        out.categories.push_back({QString::fromLatin1(def.boxes[size_t(i - 1)].caption), boxPredicate(g, i)});
        for (const QString &f : fieldsOf(out.categories.back().predicate))
            if (!out.fields.contains(f))
                out.fields.append(f);
    }
    out.multiResponse = g == Conservation || g == EnergyAssistance;
    return out;
}

CrossGroup incomeGroup()
{
    CrossGroup out;
    out.caption = groupCaption(incomeCaption());
    for (int i = 0; i < incomeRanges().size(); ++i)
        out.categories.push_back({incomeRanges().at(i), incomePredicate(i)});
    // The first range stands for the whole group, which holds as long as the ranges differ in
    // their bounds and not in the fields they read.
    out.fields = fieldsOf(out.categories.front().predicate);
    return out;
}

} // namespace

QStringList fieldsOf(const QString &predicate)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?"));
    static const QStringList keywords = {"and", "or", "not", "between", "in", "is", "null", "like"};
    QStringList out;
    auto it = word.globalMatch(predicate);
    while (it.hasNext()) {
        QString name = it.next().captured(0);
        const int dot = name.indexOf(QLatin1Char('.'));
        if (dot >= 0)
            name = name.mid(dot + 1);
        if (keywords.contains(name.toLower()) || out.contains(name))
            continue;
        out.append(name);
    }
    return out;
}

const std::vector<CrossGroup> &crossGroups()
{
    // Positions matter: requests store them, and income must land at crossIncomeGroup, hence its
    // place between YearBuilt and WindowType. The static is filled once, even if two threads
    // arrive together.
    static const std::vector<CrossGroup> table = [] {
        std::vector<CrossGroup> t;
        t.push_back(boxGroup(HouseType));
        t.push_back(boxGroup(YearBuilt));
        t.push_back(incomeGroup());
        for (int g = WindowType; g < GroupCount; ++g)
            t.push_back(boxGroup(Group(g)));
        return t;
    }();
    return table;
}

} // namespace veska
