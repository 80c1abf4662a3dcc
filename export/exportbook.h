#pragma once
// The set on show as sheets of cells, the one content of the spreadsheet
// (XLSX), CSV and printed exports: a summary sheet with the set's name, the
// note, the general household data and the criteria in words, then one sheet
// per result grid. Cells hold the texts as shown; writers decide what is a number.
// The standard errors, when shown, come after the figures.
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>

#include "export/errortext.h"
#include "survey/gridlayout.h"

namespace veska {

struct Sheet {
    QString name;              // at most 31 characters, none of []:*?/\ (a workbook's rule)
    QVector<QStringList> rows; // an empty row separates blocks
};

// Which parts the export holds, as the export dialog's list offers them.
struct ExportParts {
    bool criteria = true;
    bool summary = true;
    std::array<bool, gridCount> grids{{true, true, true, true}};
};

struct ExportBook {
    QVector<Sheet> sheets;
};

// description: the criteria in words (lines ended by the program's line break).
// With errors carried, each grid row holds after its four figures their
// standard errors, each summary estimate its standard error, and the summary
// sheet ends with the method; a reason alone follows the note in its row.
ExportBook exportBook(const QString &setName, const QString &note, const QString &description,
                      const SummaryTexts &summary, const GridTexts &grids, const ExportParts &parts = {},
                      const ErrorText &errors = {});

// A shown text as a number for a spreadsheet cell ("96,601" is 96601); none for
// other texts, among them numbers the program never shows ("007", "1e3").
std::optional<double> cellNumber(const QString &text);

// A file name from the set's name: letters, digits, blanks, '-' and '_' kept, others dropped.
QString suggestedFileName(const QString &setName, const QString &suffix);

} // namespace veska
