#pragma once
// The figures on show with their standard errors, as the exports and the
// clipboard write them when the errors are shown: each line of a grid carries
// after its four figures their four standard errors (with the reliability
// mark), each summary estimate its standard error; a figure that is not
// reliable reads "withheld" when the analyst withholds them.
#include <optional>
#include <utility>

#include "estimation/seterrors.h"
#include "export/gridtext.h"

namespace veska {

// What an export says of the standard errors. No errors and no reason: the
// plain layout. Errors: they are written. A reason alone: the errors are shown
// but the set has none, and the export's note line says why.
struct ErrorText {
    ErrorText() = default;
    ErrorText(const SetErrors *e, bool w, const QString &a = QString()) : errors(e), withhold(w), absent(a) { }

    const SetErrors *errors = nullptr;
    bool withhold = false;
    QString absent;

    bool carried() const { return errors && !errors->empty(); }
};

// The errors an export of a set carries: none when they are not shown; with
// them shown but none for the set, the reason (a plain one when absent is empty).
ErrorText exportErrors(bool show, const SetErrors *errors, bool withhold, const QString &absent);

// gridText() of the section with the errors added.
GridText gridTextWithErrors(int section, const SummaryTexts &summary, const GridTexts &grids, const ErrorText &e);

// The closing lines that state the method, the interval and the marks.
QString errorsNote(const SetErrors &errors);

// A standard error as the text writes it, with its mark: "12.34", "1.20 *";
// one under 0.1 with two significant digits: ".0042".
QString standardErrorText(const FigureError &e);

// A standard error written with its mark ("1,234.56 *") as its number and the
// mark; none for any other text (a plain number among them).
std::optional<std::pair<double, QString>> markedNumber(const QString &text);

// The error of the summary line of that label; none for a line that is no estimate.
const FigureError *summaryLineError(const SetErrors &errors, const QString &label);

// Whether a figure is shown as withheld: not reliable, and withholding asked for.
bool withheldFigure(const FigureError *e, bool withhold);

} // namespace veska
