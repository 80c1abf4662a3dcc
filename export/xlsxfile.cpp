#include "export/xlsxfile.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <xlsxwriter.h>

#include "export/exportfile.h"

namespace veska {

bool writeXlsxFile(const QString &path, const ExportBook &book, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!exportTargetAllowed(path, error))
        return false;
    // Written beside the target under another name, then moved over it.
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    const QByteArray name = QFile::encodeName(part);
    lxw_workbook *wb = workbook_new(name.constData());
    if (!wb)
        return fail(QStringLiteral("The file ") + path + QStringLiteral(" cannot be made."));
    lxw_format *bold = workbook_add_format(wb);
    format_set_bold(bold);
    // A standard error with its reliability mark stays a number; the mark is
    // shown by the cell's number format.
    lxw_format *caution = workbook_add_format(wb);
    format_set_num_format(caution, "General\" *\"");
    lxw_format *notReliable = workbook_add_format(wb);
    format_set_num_format(notReliable, "General\" **\"");
    for (const Sheet &sheet : book.sheets) {
        lxw_worksheet *ws = workbook_add_worksheet(wb, sheet.name.toUtf8().constData());
        if (!ws) {
            workbook_close(wb);
            QFile::remove(part);
            return fail(QStringLiteral("The sheet ") + sheet.name + QStringLiteral(" cannot be made."));
        }
        qsizetype widest = 0;
        for (const QStringList &row : sheet.rows)
            widest = std::max(widest, row.size());
        worksheet_set_column(ws, 0, 0, 52, nullptr);
        worksheet_set_column(ws, 1, lxw_col_t(std::max<qsizetype>(widest - 1, 4)), 16, nullptr);
        for (int r = 0; r < sheet.rows.size(); ++r) {
            const QStringList &row = sheet.rows.at(r);
            for (int c = 0; c < row.size(); ++c) {
                const QString &cell = row.at(c);
                if (cell.isEmpty())
                    continue;
                if (const std::optional<double> v = cellNumber(cell))
                    worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), *v, nullptr);
                else if (const auto m = markedNumber(cell))
                    worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), m->first,
                                           m->second.size() == 1 ? caution : notReliable);
                else
                    worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), cell.toUtf8().constData(),
                                           row.size() == 1 && r > 0 && sheet.rows.at(r - 1).isEmpty() ? bold : nullptr);
            }
        }
    }
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        QFile::remove(part);
        return fail(QStringLiteral("The file ") + path + QStringLiteral(" cannot be written: ") +
                    QString::fromUtf8(lxw_strerror(rc)));
    }
    if (std::rename(name.constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(part);
        return fail(QStringLiteral("The file ") + path + QStringLiteral(" cannot be written."));
    }
    return true;
}

} // namespace veska
