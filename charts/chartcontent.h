#pragma once
// What the chart shows, free of any drawing: titles, series and points,
// values, point labels, series legends, point colours, style and text sizes.
// Series and points are numbered from 1, as the chart builds count them.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "estimation/reliability.h"

namespace veska {

enum class ChartStyle {
    SingleSeries, // one series of bars, each bar in its point's colour
    RegionZone    // several series side by side per point, one colour per series
};

// Text groups of the chart. Group 1 holds the second title (the base
// caption); group 2 holds the main title, the axis texts, point labels,
// legend and the values written on the bars.
constexpr int textGroupCount = 2;

// Style flags of a text group; they combine.
enum TextStyle { TextPlain = 0, TextItalic = 1, TextBold = 2, TextUnderline = 4 };

// A 95% confidence interval drawn as an error bar over a bar.
struct ErrorBar {
    double low = 0.0, high = 0.0;
    bool operator==(const ErrorBar &o) const { return low == o.low && high == o.high; }
};

// The sign beside a case bar that differs significantly from its base; apart
// from the reliability marks ("*", "**") so that neither reads as the other.
inline const QString significanceSign = QStringLiteral("\u2020");

// A value as the chart writes it: comma groups, period decimal point, nothing
// before the point when the whole part is 0.
QString shownNumber(double v, int decimals);
// A value written on its bar: no decimals from 100, one from 1, else two.
QString barValueText(double v);

struct ChartContent {
    QString title;
    QString secondTitle; // kept as given, trailing blanks included
    int seriesCount = 1;
    int pointCount = 0;
    // values[series - 1][point - 1]; a point without a value draws nothing.
    std::vector<std::vector<std::optional<double>>> values = std::vector<std::vector<std::optional<double>>>(1);
    QStringList labels;             // one per point
    QStringList legends{QString()}; // one per series
    std::vector<int> colours;       // palette number per point; 0 = none given
    ChartStyle style = ChartStyle::SingleSeries;
    // Error bars, intervals[series - 1][point - 1]; none draws no error bar.
    std::vector<std::vector<std::optional<ErrorBar>>> intervals = std::vector<std::vector<std::optional<ErrorBar>>>(1);
    // Per point: a note shown as the bar's tooltip, and a mark over the bar
    // (a case that differs significantly from its base).
    QStringList notes;
    std::vector<bool> marked;
    // Reliability of each bar, reliabilities[series - 1][point - 1]; a bar
    // without one (no standard error computed) carries no mark.
    std::vector<std::vector<std::optional<Reliability>>> reliabilities =
        std::vector<std::vector<std::optional<Reliability>>>(1);
    // A bar that is not reliable is withheld: no height, no error bar, and its
    // value reads "withheld".
    bool withhold = false;
    // Size in percent and style flags of each text group (index = group - 1).
    std::array<int, textGroupCount> textGroupSize{{100, 100}};
    std::array<int, textGroupCount> textGroupStyle{{TextPlain, TextPlain}};

    // Clears the content: titles, values, labels, legends, colours, error
    // bars, notes, marks and reliabilities; one
    // series, no points, single-series style. Text sizes and styles stay.
    void reset();
    // Counts below 0 count as 0. Entries inside the new counts are kept.
    void setSeriesCount(int n);
    void setPointCount(int n);

    bool validSeries(int series) const { return series >= 1 && series <= seriesCount; }
    bool validPoint(int point) const { return point >= 1 && point <= pointCount; }
    static bool validGroup(int group) { return group >= 1 && group <= textGroupCount; }

    // Setters return false, changing nothing, when a number is out of range.
    bool setValue(int series, int point, std::optional<double> v);
    bool setLabel(int point, const QString &text);
    bool setLegend(int series, const QString &text);
    bool setPointColour(int point, int paletteNumber);
    bool setInterval(int series, int point, std::optional<ErrorBar> bar);
    bool setNote(int point, const QString &text);
    bool setMarked(int point, bool mark);
    bool setReliability(int series, int point, std::optional<Reliability> r);
    bool setTextGroupSize(int group, int percent);
    bool setTextGroupStyle(int group, int style);

    // Readers give no value, an empty text or colour 0 out of range.
    std::optional<double> value(int series, int point) const;
    QString label(int point) const;
    QString legend(int series) const;
    int pointColour(int point) const;
    std::optional<ErrorBar> interval(int series, int point) const;
    QString note(int point) const;
    bool isMarked(int point) const;
    std::optional<Reliability> reliabilityOf(int series, int point) const;
    bool isWithheld(int series, int point) const;
    // What the adapter draws: the value (0 for a withheld bar), the error bar
    // (none for a withheld bar) and the text on the bar (its value and its
    // reliability mark, or "withheld"; empty without a value).
    std::optional<double> shownValue(int series, int point) const;
    std::optional<ErrorBar> shownInterval(int series, int point) const;
    QString valueLabel(int series, int point) const;
    // True when any bar has an error bar.
    bool hasIntervals() const;
    int groupSize(int group) const;
    int groupStyle(int group) const;
};

} // namespace veska
