#include "kit/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "kit/pointer.h"
#include "values/settings.h"

namespace veska {

namespace {
// The file dialog keeps its history and sizes in a settings file of the
// user's (QtProject.conf under ~/.config). The program keeps no state outside
// its own files: the settings of the user's scope go to a folder of this run,
// removed when the program ends.
void keepDialogStateToThisRun()
{
    static QTemporaryDir folder;
    static bool done = false;
    if (done || !folder.isValid())
        return;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
    done = true;
}

// The ending a filter such as "CSV (*.csv)" names; empty for none.
QString filterSuffix(const QString &filter)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
    return m.hasMatch() ? m.captured(1) : QString();
}

// A box that waits for the user shows the ordinary pointer; the hourglass
// comes back afterwards if it was on.
class AskingPointer {
public:
    AskingPointer() : busy_(QApplication::overrideCursor() != nullptr) { defaultPointer(); }
    ~AskingPointer()
    {
        if (busy_)
            hourglass();
    }

private:
    bool busy_;
};
} // namespace

QMessageBox::StandardButton messageBox(QWidget *parent, const QString &text, const QString &title,
                                       QMessageBox::StandardButtons buttons, QMessageBox::Icon icon)
{
    AskingPointer pointer;
    QMessageBox box(icon, title, text, buttons, parent);
    box.setObjectName(QStringLiteral("messageBox"));
    if (buttons & QMessageBox::Yes)
        box.setDefaultButton(QMessageBox::Yes);
    if (buttons & QMessageBox::Cancel)
        box.setEscapeButton(QMessageBox::Cancel);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString inputBox(QWidget *parent, const QString &prompt, const QString &title, const QString &defaultText)
{
    AskingPointer pointer;
    QInputDialog box(parent);
    box.setObjectName(QStringLiteral("inputBox"));
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowTitle(title);
    box.setLabelText(prompt);
    box.setTextValue(defaultText);
    if (box.exec() != QDialog::Accepted)
        return QString();
    // A name is one line: a line break or another control character pasted
    // into the box becomes a blank.
    QString text = box.textValue();
    for (QChar &c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return text;
}

QString documentsDir()
{
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(docs).exists() ? docs : QDir::homePath();
}

bool printBox(QWidget *parent, QPrinter *printer)
{
    AskingPointer pointer;
    QPrintDialog box(printer, parent);
    box.setObjectName(QStringLiteral("printBox"));
    return box.exec() == QDialog::Accepted;
}

QString saveFileBox(QWidget *parent, const QString &title, const QStringList &filters, const QString &defaultSuffix,
                    const QString &suggestedName)
{
    AskingPointer pointer;
    keepDialogStateToThisRun();
    QFileDialog box(parent, title);
    box.setObjectName(QStringLiteral("saveBox"));
    box.setOption(QFileDialog::DontUseNativeDialog, true);
    box.setAcceptMode(QFileDialog::AcceptSave);
    box.setFileMode(QFileDialog::AnyFile);
    box.setNameFilters(filters);
    box.setDefaultSuffix(defaultSuffix);
    // The box starts where the last file it saved went, with that file's type;
    // the first time in the documents folder with the suggested type.
    const QString memory = settingKeys::saveBoxes + QLatin1Char('/') + QString(title).replace(QLatin1Char('/'), u'_');
    const auto settings = openSettings();
    const QString lastFolder = settings->value(memory + QStringLiteral("/folder")).toString();
    const QString lastFilter = settings->value(memory + QStringLiteral("/filter")).toString();
    const QString folder = !lastFolder.isEmpty() && QDir(lastFolder).exists() ? lastFolder : documentsDir();
    QString name = suggestedName;
    if (filters.contains(lastFilter)) {
        box.selectNameFilter(lastFilter);
        const QString suffix = filterSuffix(lastFilter);
        if (!suffix.isEmpty()) {
            box.setDefaultSuffix(suffix);
            if (!name.isEmpty())
                name = QFileInfo(name).completeBaseName() + QLatin1Char('.') + suffix;
        }
    }
    if (!name.isEmpty()) {
        box.setDirectory(folder);
        box.selectFile(QDir(folder).filePath(name));
    } else if (!lastFolder.isEmpty()) {
        box.setDirectory(folder);
    }
    QObject::connect(&box, &QFileDialog::filterSelected, &box, [&box](const QString &filter) {
        const QString suffix = filterSuffix(filter);
        if (!suffix.isEmpty())
            box.setDefaultSuffix(suffix);
    });
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
        return QString();
    const QString chosen = box.selectedFiles().constFirst();
    // The type is the chosen file's own where a filter names its ending.
    QString type = box.selectedNameFilter();
    for (const QString &f : filters)
        if (filterSuffix(f).compare(QFileInfo(chosen).suffix(), Qt::CaseInsensitive) == 0)
            type = f;
    settings->setValue(memory + QStringLiteral("/folder"), QFileInfo(chosen).absolutePath());
    settings->setValue(memory + QStringLiteral("/filter"), type);
    return chosen;
}

} // namespace veska
