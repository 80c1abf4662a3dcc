/*
 * Three modal boxes, for a message, a line of text and a file to save, which block until answered
 * and return a plain value. Each one first makes an AskingPointer, which covers the whole wait.
 * Cancelling the text or file box returns a null string.
 */
#include "app/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>

#include "app/pointer.h"

namespace veska {

namespace {
// A box that waits for the user shows the ordinary pointer; the hourglass
// comes back afterwards if it was on.
class AskingPointer {
public:
    // busy_ is set in the initialiser, before defaultPointer() runs, so it records the pointer as
    // it was.
    AskingPointer() : busy_(QApplication::overrideCursor() != nullptr) { defaultPointer(); }
    ~AskingPointer()
    {
        // Runs after the box is gone, because the functions declare the pointer object before the
        // box.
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
    // Cancel gives a null string and OK on an empty field an empty one; isEmpty() is true for
    // both.
    if (box.exec() != QDialog::Accepted)
        return QString();
    return box.textValue();
}

QString saveFileBox(QWidget *parent, const QString &title, const QStringList &filters, const QString &defaultSuffix)
{
    AskingPointer pointer;
    QFileDialog box(parent, title);
    box.setObjectName(QStringLiteral("saveBox"));
    box.setOption(QFileDialog::DontUseNativeDialog, true);
    box.setAcceptMode(QFileDialog::AcceptSave);
    box.setFileMode(QFileDialog::AnyFile);
    box.setNameFilters(filters);
    // Completes a typed name that has no suffix: with "R", "homes" becomes "homes.R".
    box.setDefaultSuffix(defaultSuffix);
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
        return QString();
    return box.selectedFiles().constFirst();
}

} // namespace veska
