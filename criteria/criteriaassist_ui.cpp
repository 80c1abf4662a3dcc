// Opening the zone map and the conservation query assistant.
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "app/veskamain.h"
#include "criteria/boolhelp_ui.h"
#include "criteria/zonemap_ui.h"

namespace {
// Turns a left click on the map picture into Image1_Click.
class PictureClick : public QObject {
public:
    PictureClick(veskamain *w, QObject *parent) : QObject(parent), w_(w) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto *me = static_cast<QMouseEvent *>(event);
            auto *widget = static_cast<QWidget *>(watched);
            if (me->button() == Qt::LeftButton && widget->rect().contains(me->position().toPoint())) {
                w_->Image1_Click();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    veskamain *w_;
};
} // namespace

void veskamain::wireAssistants()
{
    if (Image1) {
        Image1->setPixmap(veska::mapIcon());
        Image1->setAlignment(Qt::AlignCenter);
        Image1->setCursor(Qt::PointingHandCursor);
        Image1->installEventFilter(new PictureClick(this, Image1));
    }
    if (Command3)
        connect(Command3, &QPushButton::clicked, this, &veskamain::Command3_Click);
}

void veskamain::Image1_Click()
{
    // Created (and so loaded from the main window's boxes) only when not open;
    // otherwise just brought to the front.
    if (!zonemapWindow)
        zonemapWindow = new zonemap(groupBoxes[veska::TheRegion], groupBoxes[veska::Zone], this);
    zonemapWindow->show();
    zonemapWindow->raise();
    zonemapWindow->activateWindow();
}

void veskamain::Command3_Click()
{
    if (!boolhelpWindow)
        boolhelpWindow = new boolhelp(conbool, this);
    boolhelpWindow->preselect();
    boolhelpWindow->show();
    boolhelpWindow->raise();
    boolhelpWindow->activateWindow();
}
