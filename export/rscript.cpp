/*
 * Builds an R script as a list of lines and returns it as one text; nothing is run or saved here.
 * Small helpers turn names, texts and numbers into SQL or R tokens. rScript then emits the steps
 * in the order R must run them: query the households, mark those of the set, undo the weighting,
 * add the summed variables, build the replicate design and print the table. The figures' variables
 * and calls are collected in two lists first, since the variables must stand before the design
 * that uses them.
 */
#include "export/rscript.h"

#include <QStringList>
#include <map>

#include "description/description.h"
#include "estimation/figures.h"
#include "survey/gridlayout.h"

namespace veska {
namespace {

// Table and column of a summed field ("energy.BTUEL").
QString columnOf(Field f)
{
    const FieldDef &def = fieldDefs()[size_t(f)];
    return QLatin1String(def.table) + QLatin1Char('.') + QLatin1String(def.column);
}

// The R name of a field's column: f_<column>.
QString rName(Field f)
{
    // The table is dropped: "energy.BTUEL" gives "f_BTUEL". Two fields whose columns share a name
    // in different tables would therefore get the same R name.
    const QString c = columnOf(f);
    return QStringLiteral("f_") + c.mid(c.indexOf(QLatin1Char('.')) + 1);
}

// A text as an R string literal of plain ASCII: a quote, a backslash and
// every control or non-ASCII character escaped, so that no text (a set's
// name, a path, a clause) can end the literal or the line, whatever the
// encoding the script is written in. R holds no NUL (nor a lone surrogate) in
// a string: either becomes U+FFFD.
QString rString(const QString &text)
{
    QString t = QStringLiteral("\"");
    for (char32_t c : text.toUcs4()) {
        if (c == U'\\' || c == U'"')
            t += QLatin1Char('\\') + QChar(char16_t(c));
        else if (c == U'\n')
            t += QStringLiteral("\\n");
        else if (c == U'\r')
            t += QStringLiteral("\\r");
        else if (c == U'\t')
            t += QStringLiteral("\\t");
        else if (c >= 0x20 && c < 0x7f)
            t += QChar(char16_t(c));
        else if (c <= 0xffff)
            t += QStringLiteral("\\u{%1}").arg(uint(c == 0 || (c >= 0xd800 && c <= 0xdfff) ? 0xfffd : c), 4, 16,
                                               QLatin1Char('0'));
        else
            t += QStringLiteral("\\U{%1}").arg(uint(c), 8, 16, QLatin1Char('0'));
    }
    return t + QLatin1Char('"');
}

// A text as an SQL identifier.
QString sqlName(const QString &name)
{
    // Doubling an inner quote keeps the name one identifier: a"b becomes "a""b".
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString number(double v)
{
    // Seventeen significant digits are enough for R to read back exactly the same double.
    return QString::number(v, 'g', 17);
}

} // namespace

QString rScript(const RScriptSet &set, const VarianceDesign &design)
{
    return rScript(set, design, surveyDescription());
}

QString rScript(const RScriptSet &set, const VarianceDesign &design, const SurveyDescription &description)
{
    // The heading is printed with message(), which goes to standard error, so standard output
    // carries only the table. The survey file is opened read-only.
    QStringList out;
    // Texts from outside the program (the set's name, the survey's path, the
    // clause) are only ever written as string literals, never into a comment or as code.
    out << QStringLiteral("# The figures of a set and their standard errors, rebuilt with R's survey package.")
        << QStringLiteral("set_name <- %1").arg(rString(set.name))
        << QStringLiteral("design_text <- %1").arg(rString(methodText(design)))
        << QStringLiteral("# Run with: Rscript <this file>. Needs the R packages survey, DBI and RSQLite.")
        << QStringLiteral("suppressPackageStartupMessages({") << QStringLiteral("  library(DBI)")
        << QStringLiteral("  library(RSQLite)") << QStringLiteral("  library(survey)") << QStringLiteral("})")
        << QStringLiteral("options(survey.replicates.mse = TRUE)")
        << QStringLiteral("message(\"The figures of the set \", set_name, \"; design: \", design_text, \".\")") << QString()
        << QStringLiteral("survey_file <- %1").arg(rString(set.surveyPath))
        << QStringLiteral("clause <- %1").arg(rString(set.clause))
        << QStringLiteral("con <- dbConnect(SQLite(), survey_file, flags = SQLITE_RO)");

    // Every household with its weighted fields and its replicate columns.
    QStringList columns{QStringLiteral("bldchar.HHID AS HHID")};
    // The f_ prefix of these aliases is what the loop that undoes the weighting searches for, so
    // no other column may start with it.
    for (int f = 0; f < FieldCount; ++f)
        columns << QStringLiteral("%1 AS %2").arg(columnOf(Field(f)), rName(Field(f)));
    // Replicates are renamed by position, the first column to rep1, whatever the survey calls
    // them; the design finds them by this pattern.
    for (int r = 0; r < design.replicates(); ++r)
        columns << QStringLiteral("rep.%1 AS rep%2").arg(sqlName(design.columns.at(r))).arg(r + 1);
    out << QStringLiteral("d <- dbGetQuery(con, paste(") << QStringLiteral("  \"SELECT\",");
    // Two kinds of comma: the one inside the literal separates SQL columns and is left off the
    // last, while the one after it separates the arguments of paste().
    for (int i = 0; i < columns.size(); ++i)
        out << QStringLiteral("  %1,").arg(
            rString(columns.at(i) + (i + 1 < columns.size() ? QStringLiteral(",") : QString())));
    // The inner joins drop a household that lacks a row in any joined table. The clause runs in a
    // query of its own, over bldchar and energy only, and its result becomes the flag in_set
    // instead of filtering d, because the design needs the households outside the set too. Weights
    // are copied to w before the loop, as it also divides f_NWEIGHT by itself, leaving 1 where the
    // weight is positive. Example: a stored 300 with weight 150 becomes 2.
    out << QStringLiteral("  \"FROM bldchar INNER JOIN energy ON bldchar.HHID = energy.HHID\",")
        << QStringLiteral("  \"INNER JOIN expenses ON bldchar.HHID = expenses.HHID\",")
        << QStringLiteral("  %1,").arg(
               rString(QStringLiteral("INNER JOIN %1 AS rep ON bldchar.HHID = rep.HHID ORDER BY bldchar.HHID")
                           .arg(sqlName(design.table))))
        << QStringLiteral("  sep = \" \"))")
        << QStringLiteral("# The households of the set: the clause as the program appends it to its statements.")
        << QStringLiteral("chosen <- dbGetQuery(con, paste(\"SELECT bldchar.HHID FROM bldchar INNER JOIN energy ON "
                          "bldchar.HHID = energy.HHID\", if (nchar(clause) > 10) clause else \"\"))$HHID")
        << QStringLiteral("dbDisconnect(con)") << QStringLiteral("d$in_set <- d$HHID %in% chosen") << QString()
        << QStringLiteral("# The weighted fields hold value x NWEIGHT: per-household values for the design.")
        << QStringLiteral("w <- d$f_NWEIGHT")
        << QStringLiteral("for (v in grep(\"^f_\", names(d), value = TRUE)) d[[v]] <- ifelse(w > 0, d[[v]] / w, 0)");
    // One summed variable per distinct numerator.
    QStringList variables;
    // The key is the field list in its order, so figures with the same numerator share one
    // variable.
    std::map<std::vector<Field>, QString> numerators;
    auto numerator = [&](const std::vector<Field> &fields) {
        auto it = numerators.find(fields);
        if (it != numerators.end())
            return it->second;
        // The size is read before the new entry is added, so the names run v1, v2 and so on.
        const QString name = QStringLiteral("v%1").arg(numerators.size() + 1);
        QStringList parts;
        for (Field f : fields)
            parts << QStringLiteral("d$") + rName(f);
        variables << QStringLiteral("d$%1 <- %2").arg(name, parts.join(QStringLiteral(" + ")));
        numerators.emplace(fields, name);
        return name;
    };

    QStringList calls;
    // Queues one line of R for a figure. The denominator is a single field, so its own column
    // serves and no summed variable is needed; without one, NULL makes the R function take a total
    // instead of a ratio. All values go into one arg() call, so a "%1" inside a label is not taken
    // for a placeholder.
    auto figure = [&](const QString &grid, const QString &row, const QString &column, const QString &label,
                      const FigureFormula &f) {
        const QString top = numerator(f.numerator);
        const QString bottom = f.denominator ? QStringLiteral("~") + rName(*f.denominator) : QStringLiteral("NULL");
        calls << QStringLiteral("  figure(%1, %2, %3, %4, ~%5, %6, %7),")
                     .arg(grid, row, column, rString(label), top, bottom, number(f.factor));
    };
    // Indexed by SummaryFigure, so the order must follow that enumeration.
    const char *summaryNames[SummaryFigureCount] = {"Households (thousands)", "Occupants (thousands)",
                                                    "Floorspace (million sq ft)",
                                                    "Floorspace per household (thousand sq ft)"};
    for (int s = 0; s < SummaryFigureCount; ++s)
        figure(QStringLiteral("0"), QString::number(s), QStringLiteral("0"), QLatin1String(summaryNames[s]),
               summaryFormula(SummaryFigure(s)));
    // Cells without a formula give no line. Grid numbers are shifted by one because 0 stands for
    // the summary, and the headings list starts at column 1, hence c - 1.
    for (int g = 0; g < gridCount; ++g)
        for (int r = 1; r < gridRows; ++r)
            for (int c = 1; c < gridCols; ++c)
                if (const auto f = cellFormula(description, g, r, c))
                    figure(QString::number(g + 1), QString::number(r), QString::number(c),
                           gridTabCaptions().at(g) + QStringLiteral(", ") + gridRowLabel(g, r) + QStringLiteral(", ") +
                               gridHeadings(g).at(c - 1),
                           *f);
    // The last call loses its comma, or rbind() would get an empty argument.
    calls.last().chop(1);

    // The weights come from the saved w, since f_NWEIGHT no longer holds them at this point.
    out << QStringLiteral("d$NWEIGHT_full <- w") << QStringLiteral("# The summed variables of the figures.")
        << variables;
    if (design.weights)
        out << QStringLiteral("# The replicate columns hold replicate weights.");
    else
        out << QStringLiteral("# The replicate columns hold factors: replicate weight = factor x NWEIGHT.");
    QString type;
    switch (design.method) {
    case ReplicateMethod::Fay:
        type = QStringLiteral("type = \"Fay\", rho = %1").arg(number(design.rho));
        break;
    case ReplicateMethod::Brr:
        type = QStringLiteral("type = \"BRR\"");
        break;
    case ReplicateMethod::Jk1:
        type = QStringLiteral("type = \"JK1\"");
        break;
    }
    // combined.weights tells R whether the columns already include the full weight; if not, it
    // multiplies: factor 1.5 and weight 200 give 300. With mse = TRUE the deviations are taken
    // from the full-sample estimate, not from the mean of the replicates. The subset follows the
    // design so that the replicate structure is that of the whole sample.
    out << QStringLiteral("design <- svrepdesign(data = d, weights = ~NWEIGHT_full, repweights = \"^rep[0-9]+$\", %1,")
               .arg(type)
        << QStringLiteral("                      combined.weights = %1, mse = TRUE)")
               .arg(design.weights ? QStringLiteral("TRUE") : QStringLiteral("FALSE"))
        << QStringLiteral("set_design <- subset(design, in_set)") << QString();
    // The function must be defined before the calls below it and reads set_design from the script.
    // The factor scales estimate and error alike: an estimate of 200 with an error of 10 prints a
    // relative error of 5.0.
    out << QStringLiteral("# One figure: a total, or a ratio of totals, times a factor of units.")
        << QStringLiteral("figure <- function(grid, row, column, label, num, den, factor) {")
        << QStringLiteral("  e <- if (is.null(den)) svytotal(num, set_design) else svyratio(num, den, set_design)")
        << QStringLiteral("  est <- as.numeric(coef(e)) * factor")
        << QStringLiteral("  se <- as.numeric(SE(e)) * factor")
        << QStringLiteral("  data.frame(grid = grid, row = row, column = column, figure = label,")
        << QStringLiteral("             estimate = sprintf(\"%.17g\", est), se = sprintf(\"%.17g\", se),")
        << QStringLiteral("             rse_percent = sprintf(\"%.1f\", 100 * se / abs(est)))") << QStringLiteral("}")
        << QStringLiteral("# grid 0 holds the summary boxes; grids 1 to 4 are the program's four grids.")
        << QStringLiteral("figures <- rbind(") << calls << QStringLiteral(")")
        << QStringLiteral("write.table(figures, sep = \"\\t\", quote = FALSE, row.names = FALSE)");
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace veska
