#pragma once
// A criteria check box that reports the release of any mouse button over it,
// after a left click has given it its new state.
#include <QCheckBox>

class QKeyEvent;
class QMouseEvent;

namespace veska {

class TickBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TickBox(const QString &caption, QWidget *parent = nullptr);

signals:
    // A mouse button was released over the box; any toggle has happened.
    void mouseUp(Qt::MouseButton button);

protected:
    // The whole box, caption and the space beside it, takes the click.
    bool hitButton(const QPoint &pos) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
};

} // namespace veska
