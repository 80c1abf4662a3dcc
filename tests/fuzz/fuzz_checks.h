#pragma once
// What must hold for any input, shared by the fuzz targets (which abort on a
// broken rule) and by the regression test that replays their corpora. Each
// check gives the empty text when every rule holds, else the rule broken.
#include <QString>
#include <QStringList>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "criteria/criteria.h"
#include "criteria/groups.h"
#include "criteria/makewhere.h"
#include "fuzz_input.h"
#include "sets/encoding.h"
#include "values/numbers.h"

namespace vf {

// Reading a shown text back as a number, and writing it again with every picture.
inline QString checkReadNumber(const uint8_t *data, size_t size)
{
    using namespace veska;
    const QString text = fuzzText(data, size);
    const auto v = readNumber(text);
    if (!v)
        return QString();
    if (!std::isfinite(*v))
        return QStringLiteral("read a number that is not finite");
    for (Picture p : {Picture::Whole, Picture::OneDecimal, Picture::GroupedOne, Picture::GroupedTwo}) {
        const QString shown = formatNumber(*v, p);
        // What a picture writes must read back (the empty text of "#,###" aside).
        if (!shown.isEmpty() && !readNumber(shown))
            return QStringLiteral("picture %1 wrote '%2', which does not read back").arg(int(p)).arg(shown);
    }
    if (!readNumber(numberText(*v)))
        return QStringLiteral("numberText wrote '%1', which does not read back").arg(numberText(*v));
    const auto plain = readNumber(plainNumber(*v));
    if (!plain || (std::fabs(*plain - *v) > 1e-14 * std::fabs(*v) && std::fabs(*plain - *v) > 1e-307))
        return QStringLiteral("plainNumber wrote '%1', which does not read back as the same number")
            .arg(plainNumber(*v));
    return QString();
}

// A state with something in every part, for the decode to replace.
inline veska::Criteria startingCriteria()
{
    using namespace veska;
    Criteria c = Criteria::allHouses();
    for (int g = 0; g < GroupCount; ++g) {
        c.boxes[size_t(g)][0] = g % 2;
        c.boxes[size_t(g)][1] = 1 - g % 2;
    }
    c.incomeIgnored = false;
    c.lo = 2;
    c.hi = 20;
    c.mode = 3;
    return c;
}

// The rules of the criteria decode: the first byte chooses the column (the
// sixteen criteria columns, then two that name no group), the rest is the
// stored value as text.
inline QString checkDecode(const uint8_t *data, size_t size)
{
    using namespace veska;
    if (size == 0)
        return QString();
    const QStringList &columns = criteriaColumns();
    const int choice = data[0] % (columns.size() + 2);
    const QString column = choice < columns.size()    ? columns.at(choice)
                           : choice == columns.size() ? QStringLiteral("building")
                                                      : QStringLiteral("setname");
    const QString value = fuzzText(data + 1, size - 1);

    Criteria c = startingCriteria();
    const QStringList before = encodeCriteria(c);
    QStringList errors;
    const bool known = decodeCriterion(c, value, column, &errors);
    if (known != (choice < columns.size()))
        return QStringLiteral("column %1 known: %2").arg(column).arg(known);

    // Every part stays inside its own range.
    for (int g = 0; g < GroupCount; ++g) {
        if (int(c.boxes[size_t(g)].size()) != c.count(Group(g)) + 1)
            return QStringLiteral("group %1 has %2 box values").arg(g).arg(c.boxes[size_t(g)].size());
        for (int b : c.boxes[size_t(g)])
            if (b != 0 && b != 1)
                return QStringLiteral("group %1 holds box value %2").arg(g).arg(b);
    }
    if (c.lo < -1 || c.lo >= incomeRanges().size() || c.hi < -1 || c.hi >= incomeRanges().size())
        return QStringLiteral("income range %1 to %2").arg(c.lo).arg(c.hi);
    if (c.mode < 0 || c.mode >= conservationModes().size())
        return QStringLiteral("conservation mode %1").arg(c.mode);

    // The errors are few and short, and name the column.
    if (errors.size() > value.count(QLatin1Char(',')) + 1)
        return QStringLiteral("%1 errors for %2 pieces").arg(errors.size()).arg(value.count(QLatin1Char(',')) + 1);
    for (const QString &e : errors)
        if (!e.contains(column) || e.size() > 200)
            return QStringLiteral("error text '%1'").arg(e.left(300));

    // The other columns are left alone.
    const QStringList after = encodeCriteria(c);
    for (int k = 0; k < columns.size(); ++k)
        if (columns.at(k) != column && after.at(k) != before.at(k))
            return QStringLiteral("column %1 changed from '%2' to '%3'").arg(columns.at(k), before.at(k), after.at(k));

    // What the store would write of this state decodes without error, and a
    // second round gives the same values.
    Criteria again = startingCriteria();
    for (int k = 0; k < columns.size(); ++k) {
        QStringList more;
        decodeCriterion(again, after.at(k), columns.at(k), &more);
        if (!more.isEmpty())
            return QStringLiteral("'%1' stored for %2 reads back with: %3")
                .arg(after.at(k), columns.at(k), more.first());
    }
    Criteria third = startingCriteria();
    const QStringList second = encodeCriteria(again);
    for (int k = 0; k < columns.size(); ++k)
        decodeCriterion(third, second.at(k), columns.at(k), nullptr);
    if (encodeCriteria(third) != second)
        return QStringLiteral("the stored values change on a second round");

    // The clause is whole.
    const QString clause = makewhere(c);
    if (!clause.startsWith(QLatin1String("WHERE (")) || !clause.endsWith(QLatin1Char(')')))
        return QStringLiteral("clause '%1'").arg(clause);
    int depth = 0;
    for (QChar ch : clause) {
        depth += ch == QLatin1Char('(') ? 1 : ch == QLatin1Char(')') ? -1 : 0;
        if (depth < 0)
            return QStringLiteral("clause '%1' closes a bracket it never opened").arg(clause);
    }
    if (depth != 0)
        return QStringLiteral("clause '%1' leaves brackets open").arg(clause);
    return QString();
}

} // namespace vf
