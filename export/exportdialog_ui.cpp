// The export dialog.
#include "export/exportdialog_ui.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "app/dialogs.h"
#include "app/startup.h"
#include "app/veskamain.h"
#include "export/csvfile.h"
#include "export/exportbook.h"
#include "export/exportfile.h"
#include "export/gridtext.h"
#include "export/xlsxfile.h"

using namespace veska;

namespace {
constexpr int px(int twips) { return (twips + 7) / 15; }
QRect twips(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

const char *const entries[] = {
    "Criteria (Type, Region, Vintage, etc.)", "General Household Data (SqFt, Floorspace, etc.)",
    "Main Fuels: Consumption", "Main Fuels: Expenditures", "End-Use: Consumption", "End-Use: Expenditures"};

// Makes the program's directory current again when the export ends, however it ends.
struct RestoreDir {
    QString dir;
    ~RestoreDir() { QDir::setCurrent(dir); }
};
} // namespace

void veskamain::copy1_Click()
{
    if (!exportWindow)
        exportWindow = new setupexport(this);
    exportWindow->show();
    exportWindow->raise();
    exportWindow->activateWindow();
}

setupexport::setupexport(veskamain *main)
    : QDialog(main), main_(main), programDir_(QDir::currentPath())
{
    setObjectName(QStringLiteral("setupexport"));
    setWindowTitle(QStringLiteral("Export"));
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

    Label1[1] = new QLabel(QStringLiteral("Select Data to Export:"), this);
    Label1[1]->setObjectName(QStringLiteral("Label1(1)"));
    Label1[1]->setGeometry(twips(210, 180, 2295, 210));

    AddNote = new QPushButton(QStringLiteral("Add Note"), this);
    AddNote->setObjectName(QStringLiteral("AddNote"));
    AddNote->setGeometry(twips(3645, 90, 945, 270));

    Command1 = new QPushButton(QStringLiteral("Select All"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twips(210, 540, 1155, 225));

    List2 = new QListWidget(this);
    List2->setObjectName(QStringLiteral("List2"));
    List2->setGeometry(twips(210, 825, 4485, 1200));
    List2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (const char *entry : entries)
        List2->addItem(QString::fromLatin1(entry));
    List2->setCurrentRow(0);
    List2->item(0)->setSelected(true);

    exportButton = new QPushButton(QStringLiteral("&Export"), this);
    exportButton->setObjectName(QStringLiteral("export"));
    exportButton->setGeometry(twips(3300, 2160, 1365, 435));
    exportButton->setDefault(true);

    cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setGeometry(twips(3300, 2700, 1365, 405));
    for (QPushButton *b : {AddNote, Command1, cancel})
        b->setAutoDefault(false);

    connect(AddNote, &QPushButton::clicked, this, &setupexport::AddNote_Click);
    connect(Command1, &QPushButton::clicked, this, &setupexport::Command1_Click);
    connect(exportButton, &QPushButton::clicked, this, &setupexport::export_Click);
    connect(cancel, &QPushButton::clicked, this, &setupexport::cancel_Click);
}

void setupexport::AddNote_Click()
{
    const QString prompt =
        QStringLiteral("Enter a brief (255 chars) note to describe the set of fields you are going to export.")
        + newline + newline + QStringLiteral("The note will be exported to the first cell of the spreadsheet.")
        + newline + newline;
    exportnote = inputBox(this, prompt, QStringLiteral("Notation"), exportnote);
}

void setupexport::Command1_Click()
{
    List2->selectAll();
}

void setupexport::cancel_Click()
{
    hide();
}

void setupexport::reject()
{
    cancel_Click();
}

void setupexport::export_Click()
{
    if (!main_)
        return;
    // The databases are opened by bare name: whatever happens here, the
    // program's directory is current again afterwards.
    QDir::setCurrent(programDir_);
    const RestoreDir restore{programDir_};

    // Empty boxes are the figures of no set (its row gone or unreadable): never
    // exported under its name.
    if (!showsFigures(main_->summaryTexts(), main_->gridTexts())) {
        messageBox(this, QStringLiteral("No figures are on show, so there is nothing to export. "
                                        "Recall a set or run \"Show New Set\" first."),
                   QStringLiteral("export"));
        return;
    }

    if (!List2->item(0)->isSelected()) {
        const QString question =
            QStringLiteral("You should always include the Selection Criteria as part of the exported data set.")
            + newline + newline + QStringLiteral("Do you want to add the Criteria before continuing the export?");
        const auto answer = messageBox(this, question, QStringLiteral("Selection Criteria Not Included"),
                                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                       QMessageBox::Warning);
        if (answer == QMessageBox::Yes)
            List2->item(0)->setSelected(true);
        else if (answer != QMessageBox::No)
            return;
    }

    QString text = QStringLiteral("Export Note: ") + spreadsheetText(exportnote, false) + newline + newline;
    if (List2->item(0)->isSelected())
        text += main_->describeset();
    for (int section = 0; section <= gridCount; ++section)
        if (List2->item(section + 1)->isSelected())
            text += main_->getgrids(section);
    if (text.size() < 20)
        return;

    const QListWidgetItem *shown = main_->SetsList->currentItem();
    const QString setName = shown ? shown->text() : QString();
    const QString chosen = saveFileBox(this, QStringLiteral("Export VESKA95 Data"),
                                       {QStringLiteral("Excel (*.xls)"), QStringLiteral("text (*.txt)"),
                                        QStringLiteral("Excel workbook (*.xlsx)"), QStringLiteral("CSV (*.csv)")},
                                       QStringLiteral("xls"), suggestedFileName(setName, QStringLiteral("xls")));
    if (chosen.isEmpty())
        return;
    const QString path = QFileInfo(chosen).absoluteFilePath();
    // The suffix decides the format: a workbook, a CSV file, or else the tab-separated text.
    const QString suffix = QFileInfo(path).suffix().toLower();
    ExportParts parts;
    parts.criteria = List2->item(0)->isSelected();
    parts.summary = List2->item(1)->isSelected();
    for (int g = 0; g < gridCount; ++g)
        parts.grids[size_t(g)] = List2->item(g + 2)->isSelected();
    QString error;
    bool written = false;
    if (suffix == QLatin1String("xlsx") || suffix == QLatin1String("csv")) {
        const ExportBook book = exportBook(setName, exportnote, main_->describeset(), main_->summaryTexts(),
                                           main_->gridTexts(), parts);
        written = suffix == QLatin1String("xlsx") ? writeXlsxFile(path, book, &error) : writeCsvFile(path, book, &error);
    } else {
        written = writeExportFile(path, text + QStringLiteral("\r\n"), &error);
    }
    if (!written) {
        messageBox(this, error, QStringLiteral("export"));
        return;
    }

    messageBox(this, (shown ? shown->text() : QString()) + QStringLiteral(" data set exported to ") + path);
    hide();
}
