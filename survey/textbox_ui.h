#pragma once
// A summary text box: an ordinary, editable multi-line text box.
#include <QTextEdit>

class TextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit TextBox(Qt::Alignment alignment, QWidget *parent = nullptr) : QTextEdit(parent), alignment_(alignment)
    {
        setAcceptRichText(false);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setTabChangesFocus(true);
        document()->setDocumentMargin(1);
        setText(QString());
    }
    QString text() const { return toPlainText(); }
    void setText(const QString &text)
    {
        setPlainText(text);
        selectAll();
        setAlignment(alignment_);
        moveCursor(QTextCursor::End);
    }

private:
    Qt::Alignment alignment_;
};
