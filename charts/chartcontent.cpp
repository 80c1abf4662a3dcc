/*
 * Stores a chart's data in zero-based tables while callers count series and points from 1; the
 * setters and readers check the number against the counts and then subtract 1. The counts must be
 * set first, since they size the tables and a setter refuses what lies beyond them. Withholding is
 * decided when a bar is read: shownValue, shownInterval and valueLabel ask isWithheld, and the
 * stored figures stay intact, so clearing the flag brings them back.
 */
#include "charts/chartcontent.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace veska {

QString shownNumber(double v, int decimals)
{
    // Without this case a zero would come out as ".00" at two decimals.
    if (v == 0)
        return QStringLiteral("0");
    // The locale is fixed so that the text does not follow the user's system settings: 1234.5 with
    // one decimal is "1,234.5" everywhere.
    QString s = QLocale(QLocale::English, QLocale::UnitedStates).toString(v, 'f', decimals);
    // "0.25" becomes ".25" and "-0.25" becomes "-.25"; the second case removes the character after
    // the sign.
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    return s;
}

QString barValueText(double v)
{
    const double a = std::fabs(v);
    // The choice is made before rounding, so 99.96 gets one decimal and reads "100.0". The
    // magnitude is used so that negative values follow the same limits.
    return shownNumber(v, a >= 100 ? 0 : a >= 1 ? 1 : 2);
}

void ChartContent::reset()
{
    title.clear();
    secondTitle.clear();
    seriesCount = 1;
    pointCount = 0;
    // One row without points in each table matches the counts above. The readers index by the
    // counts alone, so counts and tables must change together.
    values.assign(1, {});
    intervals.assign(1, {});
    reliabilities.assign(1, {});
    withhold = false;
    notes.clear();
    marked.clear();
    labels.clear();
    legends = QStringList(QString());
    colours.clear();
    style = ChartStyle::SingleSeries;
}

void ChartContent::setSeriesCount(int n)
{
    seriesCount = std::max(n, 0);
    // Added rows are created at the current point count, which keeps the tables rectangular
    // whichever of the two counts is set first. With four points, going from one series to five
    // adds four rows of four empty entries.
    values.resize(size_t(seriesCount), std::vector<std::optional<double>>(size_t(pointCount)));
    intervals.resize(size_t(seriesCount), std::vector<std::optional<ErrorBar>>(size_t(pointCount)));
    reliabilities.resize(size_t(seriesCount), std::vector<std::optional<Reliability>>(size_t(pointCount)));
    while (legends.size() < seriesCount)
        legends.append(QString());
    while (legends.size() > seriesCount)
        legends.removeLast();
}

void ChartContent::setPointCount(int n)
{
    // Shrinking discards the entries at the end for good; growing again brings back empty ones,
    // not the old contents.
    pointCount = std::max(n, 0);
    for (auto &row : values)
        row.resize(size_t(pointCount));
    for (auto &row : intervals)
        row.resize(size_t(pointCount));
    for (auto &row : reliabilities)
        row.resize(size_t(pointCount));
    colours.resize(size_t(pointCount), 0);
    marked.resize(size_t(pointCount), false);
    while (notes.size() < pointCount)
        notes.append(QString());
    while (notes.size() > pointCount)
        notes.removeLast();
    while (labels.size() < pointCount)
        labels.append(QString());
    while (labels.size() > pointCount)
        labels.removeLast();
}

bool ChartContent::setValue(int series, int point, std::optional<double> v)
{
    if (!validSeries(series) || !validPoint(point))
        return false;
    // Passing no value empties the point again.
    values[size_t(series - 1)][size_t(point - 1)] = v;
    return true;
}

bool ChartContent::setLabel(int point, const QString &text)
{
    if (!validPoint(point))
        return false;
    labels[point - 1] = text;
    return true;
}

bool ChartContent::setLegend(int series, const QString &text)
{
    if (!validSeries(series))
        return false;
    legends[series - 1] = text;
    return true;
}

bool ChartContent::setPointColour(int point, int paletteNumber)
{
    if (!validPoint(point))
        return false;
    colours[size_t(point - 1)] = paletteNumber;
    return true;
}

bool ChartContent::setInterval(int series, int point, std::optional<ErrorBar> bar)
{
    if (!validSeries(series) || !validPoint(point))
        return false;
    intervals[size_t(series - 1)][size_t(point - 1)] = bar;
    return true;
}

bool ChartContent::setNote(int point, const QString &text)
{
    if (!validPoint(point))
        return false;
    notes[point - 1] = text;
    return true;
}

bool ChartContent::setMarked(int point, bool mark)
{
    if (!validPoint(point))
        return false;
    marked[size_t(point - 1)] = mark;
    return true;
}

bool ChartContent::setReliability(int series, int point, std::optional<Reliability> r)
{
    if (!validSeries(series) || !validPoint(point))
        return false;
    reliabilities[size_t(series - 1)][size_t(point - 1)] = r;
    return true;
}

bool ChartContent::setTextGroupSize(int group, int percent)
{
    if (!validGroup(group) || percent <= 0)
        return false;
    textGroupSize[size_t(group - 1)] = percent;
    return true;
}

bool ChartContent::setTextGroupStyle(int group, int styleFlags)
{
    // Zero is accepted here, unlike for a size, because it is TextPlain.
    if (!validGroup(group) || styleFlags < 0)
        return false;
    textGroupStyle[size_t(group - 1)] = styleFlags;
    return true;
}

std::optional<double> ChartContent::value(int series, int point) const
{
    if (!validSeries(series) || !validPoint(point))
        return std::nullopt;
    return values[size_t(series - 1)][size_t(point - 1)];
}

QString ChartContent::label(int point) const
{
    return validPoint(point) ? labels.at(point - 1) : QString();
}

QString ChartContent::legend(int series) const
{
    return validSeries(series) ? legends.at(series - 1) : QString();
}

int ChartContent::pointColour(int point) const
{
    return validPoint(point) ? colours[size_t(point - 1)] : 0;
}

std::optional<ErrorBar> ChartContent::interval(int series, int point) const
{
    if (!validSeries(series) || !validPoint(point))
        return std::nullopt;
    return intervals[size_t(series - 1)][size_t(point - 1)];
}

QString ChartContent::note(int point) const
{
    return validPoint(point) ? notes.at(point - 1) : QString();
}

bool ChartContent::isMarked(int point) const
{
    return validPoint(point) && marked[size_t(point - 1)];
}

std::optional<Reliability> ChartContent::reliabilityOf(int series, int point) const
{
    if (!validSeries(series) || !validPoint(point))
        return std::nullopt;
    return reliabilities[size_t(series - 1)][size_t(point - 1)];
}

bool ChartContent::isWithheld(int series, int point) const
{
    const auto r = reliabilityOf(series, point);
    // The namespace is spelled out because the member function of the same name hides the free
    // one. A bar without a value or without a reliability is never withheld, whatever the flag
    // says.
    return value(series, point) && r && veska::isWithheld(*r, withhold);
}

std::optional<double> ChartContent::shownValue(int series, int point) const
{
    const auto v = value(series, point);
    // A withheld bar becomes 0 and not empty, so it still counts as a bar; a point that never had
    // a value stays empty.
    return v && isWithheld(series, point) ? std::optional<double>(0.0) : v;
}

std::optional<ErrorBar> ChartContent::shownInterval(int series, int point) const
{
    return isWithheld(series, point) ? std::nullopt : interval(series, point);
}

QString ChartContent::valueLabel(int series, int point) const
{
    const auto v = value(series, point);
    if (!v)
        return QString();
    // This test comes before any formatting so that the figure of a withheld bar never reaches its
    // text.
    if (isWithheld(series, point))
        return withheldText;
    const auto r = reliabilityOf(series, point);
    const QString mark = r ? reliabilityMark(*r) : QString();
    // With the mark "*" a value of 12.34 reads "12.3 *".
    return mark.isEmpty() ? barValueText(*v) : barValueText(*v) + QLatin1Char(' ') + mark;
}

bool ChartContent::hasIntervals() const
{
    // Looks at the stored error bars, so one on a withheld bar counts as well.
    for (const auto &row : intervals)
        for (const auto &bar : row)
            if (bar)
                return true;
    return false;
}

int ChartContent::groupSize(int group) const
{
    // The fallback equals the initial size of a group, as TextPlain does for the style.
    return validGroup(group) ? textGroupSize[size_t(group - 1)] : 100;
}

int ChartContent::groupStyle(int group) const
{
    return validGroup(group) ? textGroupStyle[size_t(group - 1)] : TextPlain;
}

} // namespace veska
