#include "criteria/tickbox_ui.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace veska {

TickBox::TickBox(const QString &caption, QWidget *parent) : QCheckBox(caption, parent) { }

bool TickBox::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

void TickBox::mousePressEvent(QMouseEvent *event)
{
    QCheckBox::mousePressEvent(event);
    // Other buttons change nothing, but the press belongs to the box.
    if (event->button() != Qt::LeftButton)
        event->accept();
}

void TickBox::mouseReleaseEvent(QMouseEvent *event)
{
    QCheckBox::mouseReleaseEvent(event); // a left release toggles here
    if (rect().contains(event->position().toPoint())) {
        event->accept();
        emit mouseUp(event->button());
    }
}

void TickBox::keyReleaseEvent(QKeyEvent *event)
{
    // The space bar toggles the box as a click does; keep its group
    // consistent the same way.
    const bool toggles = event->key() == Qt::Key_Space && !event->isAutoRepeat() && isDown();
    QCheckBox::keyReleaseEvent(event);
    if (toggles)
        emit mouseUp(Qt::NoButton);
}

} // namespace veska
