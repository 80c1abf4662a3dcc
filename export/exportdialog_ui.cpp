// The export dialog.
#include "export/exportdialog_ui.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "kit/dialogs.h"
#include "export/csvfile.h"
#include "export/errortext.h"
#include "export/exportbook.h"
#include "export/exportfile.h"
#include "export/gridtext.h"
#include "export/xlsxfile.h"
#include "values/modulevalues.h"
#include "values/twips.h"

using namespace veska;

namespace {
constexpr int px(int twips)
{
    return twipsToPixels(twips);
}
constexpr QRect twips(int left, int top, int width, int height)
{
    return twipsRect(left, top, width, height);
}

// The order is relied on by position in exportChosen(): row 0 is the criteria, row 1 the summary,
// and grid g is row g + 2. Moving an entry means changing those indexes.
const char *const entries[] = {"Criteria (Type, Region, Vintage, etc.)",
                               "General Household Data (SqFt, Floorspace, etc.)",
                               "Main Fuels: Consumption",
                               "Main Fuels: Expenditures",
                               "End-Use: Consumption",
                               "End-Use: Expenditures"};

// Makes the program's directory current again when the export ends, however it ends.
struct RestoreDir {
    QString dir;
    ~RestoreDir() { QDir::setCurrent(dir); }
};
} // namespace

// The current directory is recorded here as the program's, so the dialog must be constructed
// before anything changes it.
ExportDialog::ExportDialog(QWidget *parent) : QDialog(parent), programDir_(QDir::currentPath())
{
    setObjectName(QStringLiteral("setupexport"));
    setWindowTitle(QStringLiteral("Export"));
    // With the customize hint only the title bar is asked for, without a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(false);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    setPalette(pal);
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    setFont(bold);
    move(px(705), px(2205));
    setFixedSize(px(4920), px(3225));

    heading_ = new QLabel(QStringLiteral("Select Data to Export:"), this);
    heading_->setObjectName(QStringLiteral("Label1(1)"));
    heading_->setGeometry(twips(210, 180, 2295, 210));

    addNoteButton_ = new QPushButton(QStringLiteral("Add Note"), this);
    addNoteButton_->setObjectName(QStringLiteral("AddNote"));
    addNoteButton_->setGeometry(twips(3645, 90, 945, 270));

    selectAllButton_ = new QPushButton(QStringLiteral("Select All"), this);
    selectAllButton_->setObjectName(QStringLiteral("Command1"));
    selectAllButton_->setGeometry(twips(210, 540, 1155, 225));

    parts_ = new QListWidget(this);
    parts_->setObjectName(QStringLiteral("List2"));
    parts_->setGeometry(twips(210, 825, 4485, 1200));
    parts_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (const char *entry : entries)
        parts_->addItem(QString::fromLatin1(entry));
    // The dialog starts with the criteria alone selected.
    parts_->setCurrentRow(0);
    parts_->item(0)->setSelected(true);

    exportButton_ = new QPushButton(QStringLiteral("&Export"), this);
    exportButton_->setObjectName(QStringLiteral("export"));
    exportButton_->setGeometry(twips(3300, 2160, 1365, 435));
    exportButton_->setDefault(true);

    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("cancel"));
    cancelButton_->setGeometry(twips(3300, 2700, 1365, 405));
    // An auto-default button takes over the Return key when it has the focus; switching this off
    // leaves Return to Export.
    for (QPushButton *b : {addNoteButton_, selectAllButton_, cancelButton_})
        b->setAutoDefault(false);

    connect(addNoteButton_, &QPushButton::clicked, this, &ExportDialog::addNote);
    connect(selectAllButton_, &QPushButton::clicked, this, &ExportDialog::selectAll);
    connect(exportButton_, &QPushButton::clicked, this, &ExportDialog::exportChosen);
    // Cancel hides the dialog and does not destroy it, so the note and the selection are still
    // there when it is shown again.
    connect(cancelButton_, &QPushButton::clicked, this, &QWidget::hide);
}

void ExportDialog::addNote()
{
    const QString prompt =
        QStringLiteral("Enter a brief (255 chars) note to describe the set of fields you are going to export.") +
        newline + newline + QStringLiteral("The note will be exported to the first cell of the spreadsheet.") +
        newline + newline;
    // The present note is passed in as the starting text, so it can be edited instead of typed
    // anew.
    note_ = inputBox(this, prompt, QStringLiteral("Notation"), note_);
}

void ExportDialog::selectAll()
{
    parts_->selectAll();
}

// Escape arrives here. Hiding directly bypasses QDialog::reject(), so neither finished() nor
// rejected() is emitted.
void ExportDialog::reject()
{
    hide();
}

// Works on one copy of the source: checks that there are figures, settles the criteria question,
// builds the tab-separated text, asks for a file and writes it in the format its suffix names. Any
// early return leaves the dialog open.
void ExportDialog::exportChosen()
{
    // The databases are opened by bare name: whatever happens here, the
    // program's directory is current again afterwards.
    QDir::setCurrent(programDir_);
    const RestoreDir restore{programDir_};

    // The receiver has to refresh source_ before emit returns, as the next line reads it. A queued
    // connection would export the previous figures.
    emit sourceWanted();
    // A copy, so that the text and the sheets are built from the same figures even if source_ is
    // replaced while a box is open. The errors below point into it.
    const ExportSource shown = source_;
    // Empty boxes are the figures of no set (its row gone or unreadable): never
    // exported under its name.
    if (!showsFigures(shown.summary, shown.grids)) {
        messageBox(this,
                   QStringLiteral("No figures are on show, so there is nothing to export. "
                                  "Recall a set or run \"Show New Set\" first."),
                   QStringLiteral("export"));
        return;
    }

    if (!parts_->item(0)->isSelected()) {
        const QString question =
            QStringLiteral("You should always include the Selection Criteria as part of the exported data set.") +
            newline + newline + QStringLiteral("Do you want to add the Criteria before continuing the export?");
        const auto answer = messageBox(this, question, QStringLiteral("Selection Criteria Not Included"),
                                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Warning);
        // Yes selects the criteria in the list, which the code below reads again; No goes on
        // without them; any other answer ends the export.
        if (answer == QMessageBox::Yes)
            parts_->item(0)->setSelected(true);
        else if (answer != QMessageBox::No)
            return;
    }

    // Points into the copy made above and stays valid until this method returns.
    const ErrorText errors =
        exportErrors(shown.showErrors, shown.errors ? &*shown.errors : nullptr, shown.withhold, shown.errorsAbsent);
    // With the errors shown but none for the set, the note line says why (in
    // a cell of its own, not counted as content).
    const QString absent = errors.absent.isEmpty() ? QString() : tabchar + spreadsheetText(errors.absent);
    QString text = QStringLiteral("Export Note: ") + spreadsheetText(note_, false) + absent + newline + newline;
    if (parts_->item(0)->isSelected())
        text += shown.description;
    bool anyFigures = false;
    // Section 0 is the summary and section n is grid n - 1, hence list row section + 1.
    for (int section = 0; section <= gridCount; ++section)
        if (parts_->item(section + 1)->isSelected()) {
            const GridText out = gridTextWithErrors(section, shown.summary, shown.grids, errors);
            // Each line left out is told, over the window the figures are shown in.
            for (const QString &error : out.errors)
                messageBox(parentWidget(), error, QStringLiteral("getgrids"));
            text += out.text;
            anyFigures = true;
        }
    // The heading "Export Note: " alone takes 13 characters, so a text under 20 holds hardly more
    // than that and its line breaks. The reason for absent errors is subtracted so that it cannot
    // make an empty export look filled.
    if (text.size() - absent.size() < 20)
        return;
    // Added after the length check and only when a figure section was chosen, as the criteria
    // alone have no errors to explain.
    if (errors.carried() && anyFigures)
        text += errorsNote(*errors.errors);

    const QString chosen = saveFileBox(this, QStringLiteral("Export VESKA95 Data"),
                                       {QStringLiteral("Excel (*.xls)"), QStringLiteral("text (*.txt)"),
                                        QStringLiteral("Excel workbook (*.xlsx)"), QStringLiteral("CSV (*.csv)")},
                                       QStringLiteral("xls"), suggestedFileName(shown.setName, QStringLiteral("xls")));
    if (chosen.isEmpty())
        return;
    // Made absolute so that the writers and the closing message name the same file whatever the
    // current directory is.
    const QString path = QFileInfo(chosen).absoluteFilePath();
    // The suffix decides the format: a workbook, a CSV file, or else the tab-separated text.
    const QString suffix = QFileInfo(path).suffix().toLower();
    ExportParts parts;
    // Read from the list again because the question above may have selected the criteria.
    parts.criteria = parts_->item(0)->isSelected();
    parts.summary = parts_->item(1)->isSelected();
    for (int g = 0; g < gridCount; ++g)
        parts.grids[size_t(g)] = parts_->item(g + 2)->isSelected();
    QString error;
    bool written = false;
    if (suffix == QLatin1String("xlsx") || suffix == QLatin1String("csv")) {
        // The book takes the note as typed, without spreadsheetText(): csvText() applies that
        // itself, and doing it here too could mark a text twice.
        const ExportBook book =
            exportBook(shown.setName, note_, shown.description, shown.summary, shown.grids, parts, errors);
        written =
            suffix == QLatin1String("xlsx") ? writeXlsxFile(path, book, &error) : writeCsvFile(path, book, &error);
    } else {
        // A name ending in "xls" also comes here, so that file holds tab-separated text and not a
        // workbook.
        written = writeExportFile(path, text + QStringLiteral("\r\n"), &error);
    }
    // After a failure the dialog stays open with its note and selection, so the user can try
    // another file.
    if (!written) {
        messageBox(this, error, QStringLiteral("export"));
        return;
    }

    messageBox(this, shown.setName + QStringLiteral(" data set exported to ") + path);
    hide();
}
