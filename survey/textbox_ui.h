#pragma once
// A summary text box: an ordinary, editable multi-line text box. An estimate's
// box also carries the figure's reliability mark.
#include <QTextEdit>
#include <optional>

#include "estimation/reliability.h"

class QLabel;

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

    // The mark as the grid cells draw it: a triangle in the top left corner,
    // grey while the errors are off and coloured while they are shown; a
    // withheld figure reads "withheld" over the box. The box's text stays the
    // figure, so that what is stored and copied is never the word.
    void setMark(std::optional<veska::Reliability> mark, bool errorsShown, bool withheld);
    std::optional<veska::Reliability> mark() const { return mark_; }
    // What the box shows: "withheld" over a withheld figure, else its text.
    QString shownText() const;

protected:
    // Ctrl+C with a selection copies the box's text, not the window's grid.
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Qt::Alignment alignment_;
    std::optional<veska::Reliability> mark_;
    bool errorsShown_ = false;
    QLabel *withheld_ = nullptr;
};
