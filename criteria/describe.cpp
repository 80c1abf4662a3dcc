#include "criteria/describe.h"

#include "description/description.h"
#include "values/modulevalues.h"

namespace veska {

namespace {

// Captions of the ticked boxes of group g (of one part, or all for part 0), joined by joiner.
QString tickedCaptions(const Criteria &c, Group g, int part, const QString &joiner)
{
    const GroupDef &def = group(g);
    QString text;
    for (int i = 1; i <= def.count(); ++i) {
        if (!c.ticked(g, i) || (part > 0 && def.boxes[size_t(i - 1)].part != part))
            continue;
        if (!text.isEmpty())
            text += joiner;
        text += QString::fromLatin1(def.boxes[size_t(i - 1)].caption);
    }
    return text;
}

QString incomeSection(const Criteria &c)
{
    const QStringList &ranges = incomeRanges();
    return QString::fromLatin1(incomeHeading()) + ranges.value(c.lo) + QStringLiteral(" AND ") + ranges.value(c.hi);
}

// Section of a check-box group; the empty text when the group is ignored.
QString groupSection(const Criteria &c, Group g)
{
    // A group with nothing ticked restricts nothing (only a damaged stored set
    // leaves its Ignore box clear then), as in the selection clause.
    if (c.ignored(g) || !c.anyTicked(g))
        return QString();
    const QString heading = QString::fromLatin1(group(g).heading);
    const QString orJoiner = QStringLiteral(" OR ");
    const QString andJoiner = QStringLiteral(" AND ");
    switch (g) {
    case Conservation: {
        // ALL and NOT-ANY join with AND, ANY and NOT-ALL with OR; in the two
        // modes of lacking factors each factor reads "NOT ...", as the clause
        // asks for the factor's absence.
        const bool lacking = c.mode == 2 || c.mode == 3;
        const QString joiner = (c.mode == 1 || c.mode == 3) ? orJoiner : andJoiner;
        const QString notWord = QStringLiteral("NOT ");
        const QString factors = tickedCaptions(c, g, 0, lacking ? joiner + notWord : joiner);
        return heading + (lacking ? notWord : QString()) + factors;
    }
    default: {
        // Each part's captions (LIHEAP: eligibility, receipt), joined as the clause joins them.
        QStringList parts;
        for (int part = 1; part <= partCount(group(g)); ++part) {
            const QString captions = tickedCaptions(c, g, part, orJoiner);
            if (!captions.isEmpty())
                parts << captions;
        }
        return heading + parts.join(andJoiner);
    }
    }
}
} // namespace

namespace {
// The lines of the groups that restrict the set, each ended by a line break.
QString sectionsOf(const Criteria &criteria)
{
    QString sections;
    auto add = [&](const QString &section) {
        if (!section.isEmpty())
            sections += section + newline;
    };
    for (int g = 0; g < GroupCount; ++g) {
        add(groupSection(criteria, Group(g)));
        if (Group(g) == YearBuilt && !criteria.incomeIgnored)
            add(incomeSection(criteria));
    }
    return sections;
}
} // namespace

QString describeSet(const Criteria &criteria, const QString &setName)
{
    const QString sections = sectionsOf(criteria);
    QString text;
    const WordsDescription &words = surveyDescription().words;
    if (sections.isEmpty())
        text = words.allHouses + newline;
    else
        text = words.definedBefore + setName + words.definedAfter + newline + sections;
    return text + newline;
}

QString describeTicked(const Criteria &criteria)
{
    const QString sections = sectionsOf(criteria);
    QString text;
    if (sections.isEmpty())
        text = QStringLiteral("The criteria as ticked include all of the houses in VESKA.") + newline;
    else
        text = QStringLiteral("The criteria as ticked, not a set on show, are the following:") + newline + sections;
    return text + newline;
}

} // namespace veska
