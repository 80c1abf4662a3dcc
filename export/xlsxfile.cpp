#include "export/xlsxfile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <xlsxwriter.h>

#include "export/exportfile.h"

namespace veska {
namespace {

// A workbook cell holds at most 32,767 characters: a longer text is cut to
// that, and its end says so, rather than the cell being left out.
QByteArray cellText(const QString &text)
{
    constexpr qsizetype most = 32767;
    const QList<uint> chars = text.toUcs4();
    if (chars.size() <= most)
        return text.toUtf8();
    const QString note =
        QStringLiteral(" [cut: a workbook cell holds 32767 characters, the text has %1]").arg(chars.size());
    return (QString::fromUcs4(reinterpret_cast<const char32_t *>(chars.constData()), most - note.size()) + note)
        .toUtf8();
}

// Whether bytes end as a whole zip file does: with the end of its central directory.
bool wholeZip(const QByteArray &bytes)
{
    return bytes.size() >= 22 && bytes.mid(bytes.size() - 22, 4) == QByteArrayLiteral("PK\x05\x06");
}

} // namespace

bool writeXlsxFile(const QString &path, const ExportBook &book, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = exportWriteFailure(path, why);
        return false;
    };
    if (!exportTargetAllowed(path, error))
        return false;
    // libxlsxwriter writes only to a file name: a scratch file of a unique
    // name beside the target, removed afterwards; its bytes are then put in
    // place as every export's are (the old file replaced only when they are whole).
    const QFileInfo target(path);
    const QString folder =
        QFileInfo(target.exists() ? target.canonicalFilePath() : target.absoluteFilePath()).absolutePath();
    QTemporaryFile scratch(folder + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!scratch.open())
        return fail(scratch.errorString());
    scratch.close();
    const QByteArray name = QFile::encodeName(scratch.fileName());
    lxw_workbook *wb = workbook_new(name.constData());
    if (!wb)
        return fail(QStringLiteral("the workbook cannot be made"));
    lxw_format *bold = workbook_add_format(wb);
    format_set_bold(bold);
    // A standard error with its reliability mark stays a number; the mark is
    // shown by the cell's number format.
    lxw_format *caution = workbook_add_format(wb);
    format_set_num_format(caution, "General\" *\"");
    lxw_format *notReliable = workbook_add_format(wb);
    format_set_num_format(notReliable, "General\" **\"");
    lxw_error written = LXW_NO_ERROR;
    for (const Sheet &sheet : book.sheets) {
        lxw_worksheet *ws = workbook_add_worksheet(wb, sheet.name.toUtf8().constData());
        if (!ws) {
            workbook_close(wb);
            if (error)
                *error = QStringLiteral("The sheet ") + sheet.name + QStringLiteral(" cannot be made.");
            return false;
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
                lxw_error rc = LXW_NO_ERROR;
                if (const std::optional<double> v = cellNumber(cell))
                    rc = worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), *v, nullptr);
                else if (const auto m = markedNumber(cell))
                    rc = worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), m->first,
                                                m->second.size() == 1 ? caution : notReliable);
                else
                    rc = worksheet_write_string(
                        ws, lxw_row_t(r), lxw_col_t(c), cellText(cell).constData(),
                        row.size() == 1 && r > 0 && sheet.rows.at(r - 1).isEmpty() ? bold : nullptr);
                if (rc != LXW_NO_ERROR && written == LXW_NO_ERROR)
                    written = rc;
            }
        }
    }
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR)
        return fail(QString::fromUtf8(lxw_strerror(rc)));
    // A cell the workbook refused would be missing without a word.
    if (written != LXW_NO_ERROR)
        return fail(QString::fromUtf8(lxw_strerror(written)));
    QFile made(scratch.fileName());
    if (!made.open(QIODevice::ReadOnly))
        return fail(made.errorString());
    const QByteArray bytes = made.readAll();
    if (!wholeZip(bytes))
        return fail(QStringLiteral("the workbook was not written whole"));
    return writeExportBytes(path, bytes, error);
}

} // namespace veska
