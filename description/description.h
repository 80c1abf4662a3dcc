#pragma once
// What the program knows of a survey, read from one JSON file: its tables
// and columns, the household weight, where its variance design lies, the
// criterion groups with their tabs and boxes, and the tab captions. The
// shipped survey's description is compiled into the program; every rule that
// needs a group, a box or a code reads it from here.
//
// A description is outside input: a box's condition is taken only when it is
// comparisons of the survey's columns with whole numbers, so no other SQL can
// reach a statement through it.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace veska {

struct BoxDescription {
    QString caption;
    // The condition the box adds to the clause, as written into it
    // ("bldchar.TypeHUQ= 2"); for a group of kind "factors" the column and
    // operator the ticked value is appended to ("baseins = ").
    QString condition;
    int column = 1; // 1-based column inside the group on its tab
    int row = 1;    // 1-based row inside the group on its tab
    int part = 1;   // boxes of one part join with OR, the parts with AND
};

struct GroupDescription {
    enum class Kind {
        Boxes,   // tick boxes, each a condition
        Factors, // tick boxes of yes/no columns, joined as the mode says
        Range    // a range between two entries of a list of codes
    };
    QString role; // what the program knows the group as ("HouseType", "Income")
    Kind kind = Kind::Boxes;
    QString control;    // object name of its boxes ("Building"); empty for a range
    int tab = 0;        // criteria tab holding it
    QString ignore;     // caption of its Ignore box
    QString setsColumn; // column of the sets table holding its criteria value
    QString heading;    // heading of its line in the words out
    std::vector<BoxDescription> boxes;
    QStringList modes;  // Factors: the captions of the modes
    QString column;     // Range: the column compared ("bldchar.moneypy")
    QStringList ranges; // Range: the captions of codes 1, 2, ...
};

// One column of an aggregate statement: its text as written into the
// statement ("sum(energy.BTUEL) as totel"), its alias, and what it computes:
// factor x (the sum of the numerator's fields, added left to right), divided
// by the sum of the denominator's field when there is one.
struct ColumnDescription {
    QString text;
    QString alias;
    double factor = 1.0;
    QStringList numerator;   // "table.column" of each summed field, in order
    QString denominator;     // "table.column", or empty: not divided
};

// One aggregate statement of "Show New Set": select + the columns' texts
// joined by ", " + from, the selection clause appended.
struct StatementDescription {
    QString name;            // "mfusesql"
    QString select;          // "Select "
    QString from;            // " FROM bldchar INNER JOIN energy ON bldchar.HHID = energy.HHID "
    std::vector<ColumnDescription> columns;
    // The statement with the clause appended when it is longer than 10 characters.
    QString text(const QString &clause) const;
};

// One value row of a result grid: the statement column its column 1 shows,
// divided by the grid's unit, times the row's factor.
struct GridRowDescription {
    int row = 1;      // 1 to 6
    QString label;    // its label in column 0
    QString column;   // alias of a column of the grid's statement (a plain sum of fields)
    double factor = 1.0;
};

// One result grid: the statement that fills it, the unit of column 1 and
// the rows its total (row 7) adds, their columns without their factors.
struct GridDescription {
    QString caption;     // the caption of its tab
    QStringList headings; // the headings of columns 1 to 4
    QString totalLabel;  // the label of row 7
    QString statement;
    double unit = 1.0;
    std::vector<GridRowDescription> rows;
    QList<int> total;
    const GridRowDescription *row(int r) const;
};

// One measure of the distribution charts: its caption, its expression over
// the households of one table (" 1.0 * sum(homearea)/sum(nweight) ", fields
// qualified with that table once read) and the divisor of the shown value.
struct DistributionDescription {
    QString caption;
    ColumnDescription measure; // text: the expression as written; no alias
    double divisor = 1.0;
};

// The texts of the words out around the criteria's lines.
struct WordsDescription {
    QString allHouses;     // the line of a set without criteria
    QString definedBefore; // the heading: definedBefore + the set's name + definedAfter
    QString definedAfter;
};

struct SurveyDescription {
    QString survey;                   // its name ("1993")
    QString key;                      // the household identifier every table holds
    QMap<QString, QStringList> tables; // table -> its columns
    QString weight;                   // table.column of the household weight
    QString designTable;              // the table naming the variance design
    QStringList tabs;                 // captions of the criteria tabs
    std::vector<GroupDescription> groups; // in the order of the clause and the words out
    std::vector<StatementDescription> statements; // the aggregate statements of "Show New Set", in their order
    std::vector<GridDescription> grids;           // the four result grids, in tab order
    QString distributionTable;                    // the table the distribution charts group
    std::vector<DistributionDescription> distributions; // the measures of the distribution charts
    WordsDescription words;

    // The group of that role; null when the survey has none.
    const GroupDescription *group(const QString &role) const;
    // The statement of that name; null when the survey has none.
    const StatementDescription *statement(const QString &name) const;
    // The column of that alias (any case) of the statement; null when there is none.
    const ColumnDescription *column(const QString &statement, const QString &alias) const;
    // True when name is "table.column" or a column of one table only, and exists.
    bool knowsColumn(const QString &name) const;
};

// A description read, or the reason it was refused ("group HouseType, box 2:
// the condition ... is not a comparison of a column with numbers").
struct DescriptionReading {
    std::optional<SurveyDescription> description;
    QString error;
};

DescriptionReading readDescription(const QByteArray &json);

// True when the condition is comparisons of columns with whole numbers (=, <>,
// <, <=, >, >=, BETWEEN, NOT BETWEEN) joined by AND, OR, NOT and parentheses,
// every name one that known() accepts; false for anything else (another
// operator, a function, a string, a subquery, a second statement). It is read
// by the clause's own reader (estimation/clause.cpp), so what is let in here
// is what the evaluator reads.
bool isPlainCondition(const QString &condition, const std::function<bool(const QString &name)> &known);

// The shipped survey's description, read once; a description that cannot be
// read is a fault of the build and stops the program with its reason.
const SurveyDescription &surveyDescription();

// The text of the shipped description.
QByteArray shippedDescriptionText();

} // namespace veska
