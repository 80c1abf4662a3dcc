#pragma once
// Answers the modal boxes a test provokes, as a user would.
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>

namespace vt {

// What a box showed before it was answered.
struct SeenBox {
    QString kind; // "message", "input", "save"
    QString title;
    QString text; // message text, or the input box's prompt
    QString defaultText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Queues answers; each modal box that opens takes the next answer.
class ModalAnswerer {
public:
    ModalAnswerer();
    ~ModalAnswerer();
    // Press this button on the next message box.
    ModalAnswerer &button(QMessageBox::StandardButton b);
    // Type this text into the next input box and press OK.
    ModalAnswerer &text(const QString &t);
    // Cancel the next input box or save dialog.
    ModalAnswerer &cancel();
    // Choose this file in the next save dialog.
    ModalAnswerer &file(const QString &path);

    const QList<SeenBox> &seen() const { return seen_; }
    int pending() const { return int(answers_.size()); }
    // Boxes that opened with no answer queued (they are closed with Escape).
    int unexpected() const { return unexpected_; }

    struct Answer {
        enum Kind { Button, Text, Cancel, File } kind;
        QMessageBox::StandardButton button = QMessageBox::NoButton;
        QString text;
    };
    void poll();

private:
    QList<Answer> answers_;
    QList<SeenBox> seen_;
    int unexpected_ = 0;
    class QTimer *timer_;
};

// Runs act and answers the one message box it is to show with OK: that box's
// text. When act shows no box, more boxes or another kind of box, a text that
// says what it showed instead, for the caller's check to fail on.
QString oneMessage(const std::function<void()> &act);

} // namespace vt
