#pragma once
// Every message, input and save box of the program goes through here.
#include <QMessageBox>
#include <QString>

class QPrinter;

namespace veska {

inline const QString appTitle = QStringLiteral("VESKA95");

// A modal message box; returns the button pressed.
QMessageBox::StandardButton messageBox(QWidget *parent, const QString &text, const QString &title = appTitle,
                                       QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                       QMessageBox::Icon icon = QMessageBox::NoIcon);

// A modal input box with the prompt as its label; Cancel gives the empty text.
// The text is one line: line breaks and other control characters become blanks.
QString inputBox(QWidget *parent, const QString &prompt, const QString &title, const QString &defaultText);

// A modal save dialog; the empty text when cancelled. It starts in the user's
// documents folder with the suggested file name, when given; choosing a filter
// makes its suffix the one added to a name typed without one.
QString saveFileBox(QWidget *parent, const QString &title, const QStringList &filters, const QString &defaultSuffix,
                    const QString &suggestedName = QString());

// The user's documents folder (the home folder when there is none).
QString documentsDir();

// The modal print dialog on printer; false when cancelled.
bool printBox(QWidget *parent, QPrinter *printer);

} // namespace veska
