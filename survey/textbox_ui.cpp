/*
 * Shows a figure's reliability over a text box without touching its text. setMark stores the state
 * and asks for a repaint, paintEvent turns it into a corner triangle, and an opaque label covers
 * the viewport, triangle included, while the figure is withheld. The label is made at the first
 * withheld figure, so the pointer is tested before each use.
 */
#include "survey/textbox_ui.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

using veska::Reliability;

bool TextBox::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy) &&
        textCursor().hasSelection()) {
        // Accepting the override makes Qt deliver the keys to this box as an ordinary key press
        // instead of triggering a shortcut.
        event->accept();
        return true;
    }
    return QTextEdit::event(event);
}

void TextBox::setMark(std::optional<Reliability> mark, bool errorsShown, bool withheld)
{
    mark_ = mark;
    errorsShown_ = errorsShown;
    if (withheld && !withheld_) {
        // Over the text, letting the mouse through to the box beneath.
        withheld_ = new QLabel(veska::withheldText, viewport());
        withheld_->setAlignment(alignment_ | Qt::AlignVCenter);
        withheld_->setAutoFillBackground(true);
        withheld_->setAttribute(Qt::WA_TransparentForMouseEvents);
        QPalette p = withheld_->palette();
        p.setColor(QPalette::Window, palette().color(QPalette::Base));
        p.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
        withheld_->setPalette(p);
        withheld_->setGeometry(viewport()->rect());
    }
    if (withheld_)
        withheld_->setVisible(withheld);
    viewport()->update();
}

QString TextBox::shownText() const
{
    // isHidden asks about the label alone; isVisible would also be false while the window is not
    // shown.
    return withheld_ && !withheld_->isHidden() ? withheld_->text() : text();
}

void TextBox::paintEvent(QPaintEvent *event)
{
    QTextEdit::paintEvent(event);
    if (!mark_ || *mark_ == Reliability::Reliable)
        return;
    const bool caution = *mark_ == Reliability::Caution;
    const int side = errorsShown_ ? 7 : 4;
    const QColor colour = errorsShown_ ? (caution ? QColor(0xE0, 0x90, 0x00) : QColor(0xD0, 0x20, 0x20))
                                       : (caution ? QColor(0xB0, 0xB0, 0xB0) : QColor(0x70, 0x70, 0x70));
    QPainterPath corner;
    corner.moveTo(0, 0);
    corner.lineTo(side, 0);
    corner.lineTo(0, side);
    corner.closeSubpath();
    QPainter painter(viewport());
    painter.fillPath(corner, colour);
}

void TextBox::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    // No layout manages the label, so it is resized by hand.
    if (withheld_)
        withheld_->setGeometry(viewport()->rect());
}
