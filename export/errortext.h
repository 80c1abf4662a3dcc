#pragma once
// The figures on show with their standard errors, as the export and the
// clipboard write them when the errors are shown: each line of a grid carries
// after its four figures their four standard errors (with the reliability
// mark), each summary estimate its standard error; a figure that is not
// reliable reads "withheld" when the analyst withholds them.
#include "estimation/seterrors.h"
#include "export/gridtext.h"

namespace veska {

struct ErrorText {
    const SetErrors *errors = nullptr; // none: the plain layout
    bool withhold = false;
};

// gridText() of the section with the errors added.
GridText gridTextWithErrors(int section, const SummaryTexts &summary, const GridTexts &grids, const ErrorText &e);

// The closing lines that state the method, the interval and the marks.
QString errorsNote(const SetErrors &errors);

// A standard error as the text writes it, with its mark: "12.34", "1.20 *".
QString standardErrorText(const FigureError &e);

} // namespace veska
