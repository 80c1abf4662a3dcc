/*
 * Turns the criteria into one short text per column and back. encodeCriteria() writes all groups
 * at once in a fixed order; decodeCriterion() restores one column at a time, with
 * criterionColumn() choosing the reader. Each reader clears its group first and then applies the
 * pieces it can read, passing each through index(), which checks the range and reports to the
 * Errors object of that value. That object adds its closing line when it is destroyed, so the
 * caller's list is complete only once decodeCriterion() has returned.
 */
#include "sets/encoding.h"

#include <cmath>
#include <optional>

#include "values/numbers.h"

namespace veska {
namespace {

// It is also the index of the Ignore box, so decodeBoxes() restores it by ticking box 0 like any
// other.
const QString ignoredValue = QStringLiteral("0");

// Box 0 is never listed, as the loop starts at 1. With nothing ticked the text is empty but not
// null, which keeps it apart from an ignored group.
QString boxesValue(const Criteria &c, Group g)
{
    if (c.ignored(g))
        return ignoredValue;
    QStringList ticked;
    for (int i = 1; i <= c.count(g); ++i)
        if (c.ticked(g, i))
            ticked << numberText(i);
    return ticked.isEmpty() ? QString(QLatin1String("")) : ticked.join(QLatin1Char(','));
}

// The comma is there even when neither list has a selection, so the value is longer than one
// character and cannot be read back as ignored. A range from 3 with no upper selection is written
// as " 3,-1".
QString incomeValue(const Criteria &c)
{
    if (c.incomeIgnored)
        return ignoredValue;
    return numberText(c.lo < 0 ? -1 : c.lo) + QLatin1Char(',') + numberText(c.hi < 0 ? -1 : c.hi);
}

// The mode comes first even when no box is ticked, because decodeConservation() takes whatever
// stands before the first comma as the mode.
QString conservationValue(const Criteria &c)
{
    if (c.ignored(Conservation))
        return ignoredValue;
    QString v = numberText(c.mode);
    for (int i = 1; i <= c.count(Conservation); ++i)
        if (c.ticked(Conservation, i))
            v += QLatin1Char(',') + numberText(i);
    return v;
}

// The errors of one value: the first few are described, the rest only counted,
// so that a damaged value of many pieces costs a few lines, not one per piece.
struct Errors {
    QStringList *list;
    const QString &column;
    int count = 0;
    // text() builds the description, only for the errors that are described.
    template<typename Text>
    void add(Text text)
    {
        // The limit counts the errors of this value alone, whatever the list already holds from
        // other columns. Without a list the errors are still counted but no text is built.
        if (list && count < criteriaErrorLimit)
            *list << text();
        ++count;
    }
    // With 13 errors and a limit of 10, ten are described and this line says "3 more".
    ~Errors()
    {
        if (list && count > criteriaErrorLimit)
            *list << QStringLiteral("(%1 more in %2 not shown)").arg(count - criteriaErrorLimit).arg(column);
    }
};

// The pieces of a value between commas, visited without copying the value.
template<typename F>
void forEachPiece(QStringView value, F visit)
{
    // Empty pieces are visited too: "1,,2" gives three pieces, a comma at the end gives an empty
    // last one, and an empty value gives a single empty piece.
    qsizetype start = 0;
    for (;;) {
        const qsizetype comma = value.indexOf(QLatin1Char(','), start);
        const QStringView piece = comma < 0 ? value.mid(start) : value.mid(start, comma - start);
        visit(piece);
        if (comma < 0)
            return;
        start = comma + 1;
    }
}

// A piece as it appears in a message: long damaged values are cut short.
QString shown(const QString &piece)
{
    constexpr int most = 40;
    return piece.size() > most ? piece.left(most) + QStringLiteral("...") : piece;
}

// The whole number a piece gives, its blanks ignored.
std::optional<long long> pieceNumber(const QString &piece)
{
    // Fractions such as 2.5 are refused rather than rounded to a neighbouring box. The bound of
    // 1e15 keeps the cast to long long defined and lies within the whole numbers a double holds
    // exactly.
    const auto v = readNumber(piece);
    if (!v || !std::isfinite(*v) || std::floor(*v) != *v || std::fabs(*v) > 1e15)
        return std::nullopt;
    return static_cast<long long>(*v);
}

// Reads one piece as an index from first to last; reports what is wrong with it.
std::optional<int> index(QStringView piece, long long first, long long last, const QString &column, const char *what,
                         Errors &errors)
{
    const auto n = pieceNumber(piece.toString());
    if (!n) {
        errors.add([&] { return QStringLiteral("\"%1\" in %2 is not a number").arg(shown(piece.toString()), column); });
        return std::nullopt;
    }
    // Both bounds are allowed values. The check comes before the narrowing to int, so a huge
    // number is reported instead of wrapping round to a valid index.
    if (*n < first || *n > last) {
        errors.add([&] {
            return QStringLiteral("%1 has no %2 %3")
                .arg(column, QLatin1String(what), shown(piece.trimmed().toString()));
        });
        return std::nullopt;
    }
    return int(*n);
}

void clearBoxes(Criteria &c, Group g)
{
    // One element more than the count, since index 0 is the Ignore box and the others start at 1.
    // This also sets the size that tick() relies on, so it has to run before any piece is applied.
    c.boxes[size_t(g)].assign(size_t(c.count(g) + 1), 0);
}

void tick(Criteria &c, Group g, QStringView piece, const QString &column, Errors &errors)
{
    // Index 0 is accepted as well and ticks the Ignore box. A rejected piece leaves the boxes as
    // they are.
    if (const auto i = index(piece, 0, c.count(g), column, "box", errors))
        c.boxes[size_t(g)][size_t(*i)] = 1;
}

void tickPieces(Criteria &c, Group g, QStringView pieces, const QString &column, Errors &errors)
{
    forEachPiece(pieces, [&](QStringView piece) { tick(c, g, piece, column, errors); });
}

void decodeBoxes(Criteria &c, Group g, const QString &value, const QString &column, Errors &errors)
{
    clearBoxes(c, g);
    if (value.isEmpty())
        return;
    // For a digit the result is the same as from tickPieces(). A lone comma differs: taken whole
    // it gives one error, while splitting it would give two empty pieces.
    if (value.size() == 1) {
        tick(c, g, value, column, errors);
        return;
    }
    tickPieces(c, g, value, column, errors);
}

void decodeIncome(Criteria &c, const QString &value, const QString &column, Errors &errors)
{
    c.incomeIgnored = false;
    c.lo = c.hi = -1;
    if (value.isEmpty())
        return;
    if (value.size() == 1) {
        // The character itself is not looked at, since a written pair of positions has at least
        // three.
        c.incomeIgnored = true;
        return;
    }
    const int comma = int(value.indexOf(QLatin1Char(',')));
    const long long last = incomeRanges().size() - 1;
    // A position of -1 is a list without a selection.
    const QStringView v(value);
    // The two positions are read independently: if the first is damaged, lo stays -1 and the
    // second still applies. For " 3, 17" the comma is at 2, so lo becomes 3 and hi 17. Without a
    // comma only lo is read.
    if (const auto lo = index(comma < 0 ? v : v.left(comma), -1, last, column, "range", errors))
        c.lo = *lo;
    if (comma >= 0)
        if (const auto hi = index(v.mid(comma + 1), -1, last, column, "range", errors))
            c.hi = *hi;
}

void decodeConservation(Criteria &c, const QString &value, const QString &column, Errors &errors)
{
    clearBoxes(c, Conservation);
    c.mode = 0;
    if (value.isEmpty())
        return;
    if (value.size() == 1) {
        c.boxes[Conservation][0] = 1;
        return;
    }
    const qsizetype comma = value.indexOf(QLatin1Char(','));
    const QStringView v(value);
    // A mode that cannot be read leaves mode 0, and the boxes after the comma are still ticked.
    if (const auto mode =
            index(comma < 0 ? v : v.left(comma), 0, conservationModes().size() - 1, column, "mode", errors))
        c.mode = *mode;
    if (comma >= 0)
        tickPieces(c, Conservation, v.mid(comma + 1), column, errors);
}

} // namespace

QStringList encodeCriteria(const Criteria &c)
{
    // The position is all that ties a value to its column, so income has to stay third and
    // conservation thirteenth unless the columns move with them.
    return {boxesValue(c, HouseType),
            boxesValue(c, YearBuilt),
            incomeValue(c),
            boxesValue(c, WindowType),
            boxesValue(c, CensusRegion),
            boxesValue(c, HouseSize),
            boxesValue(c, WallMaterial),
            boxesValue(c, HeatingFuel),
            boxesValue(c, CoolingFuel),
            boxesValue(c, WaterHeatingFuel),
            boxesValue(c, CookingFuel),
            boxesValue(c, OccupantStatus),
            conservationValue(c),
            boxesValue(c, HeatingEquipment),
            boxesValue(c, ClimateZone),
            boxesValue(c, EnergyAssistance)};
}

CriterionColumn criterionColumn(const QString &column)
{
    // Income is two lists and not a check-box group, so it has no entry in the group table and is
    // matched by itself, with GroupCount as its group.
    if (column == QLatin1String(incomeColumn()))
        return {CriterionColumn::Income, GroupCount};
    for (int g = 0; g < GroupCount; ++g) {
        if (column == QLatin1String(group(Group(g)).setsColumn))
            return {g == Conservation ? CriterionColumn::ConservationBoxes : CriterionColumn::Boxes, Group(g)};
    }
    return {};
}

bool decodeCriterion(Criteria &c, const QString &value, const QString &column, QStringList *errorList)
{
    const CriterionColumn target = criterionColumn(column);
    Errors errors{errorList, column};
    // A value of exactly the limit is still read. An unknown column skips this branch whatever its
    // length, so that it reaches the switch and returns false with nothing changed.
    if (target.kind != CriterionColumn::None && value.size() > criteriaValueLimit) {
        // No value the program writes is this long: the value is damaged, and
        // the group is restored with nothing ticked rather than read piece by piece.
        errors.add([&] {
            return QStringLiteral("%1 holds a damaged value of more than %2 characters")
                .arg(column)
                .arg(criteriaValueLimit);
        });
        if (target.kind == CriterionColumn::Income) {
            c.incomeIgnored = false;
            c.lo = c.hi = -1;
        } else {
            clearBoxes(c, target.group);
            if (target.kind == CriterionColumn::ConservationBoxes)
                c.mode = 0;
        }
        // True although the value was refused: the result tells whether the column names a group,
        // and the errors tell how the reading went.
        return true;
    }
    switch (target.kind) {
    case CriterionColumn::None:
        return false;
    case CriterionColumn::Boxes:
        decodeBoxes(c, target.group, value, column, errors);
        break;
    case CriterionColumn::Income:
        decodeIncome(c, value, column, errors);
        break;
    case CriterionColumn::ConservationBoxes:
        decodeConservation(c, value, column, errors);
        break;
    }
    return true;
}

} // namespace veska
