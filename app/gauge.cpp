/*
 * Drives one progress window through calls to gauge(): "start" opens it, other texts move the bar,
 * and "end" moves it a last time and deletes the window. A step without a "start" creates the
 * window itself. The bar is repainted directly, so it does not wait for the event loop.
 */
#include "app/gauge.h"

#include <QFrame>
#include <QPointer>

namespace {
// Becomes null by itself when the window is deleted, so the next call makes a new one.
QPointer<gage> current;
std::function<void(const QString &, int)> observer;
// Whole pixels at 15 twips each, rounded towards zero: 4875 gives 325 and 200 gives 13.
constexpr int px(int twips) { return twips / 15; }
} // namespace

gage::gage(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("gage"));
    setWindowTitle(QStringLiteral("Form2"));
    setModal(false);
    setGeometry(px(3675), px(3570), px(4875), px(1050));
    setFixedSize(px(4875), px(1050));
    Shape2 = new QFrame(this);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setGeometry(px(375), px(240), px(4035), px(405));
    Shape2->setFrameShape(QFrame::Box);
    Shape2->setStyleSheet(QStringLiteral("background-color:#FFFF80; border:1px solid black;"));
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setStyleSheet(QStringLiteral("background-color:#FF0000; border:none;"));
    setBarTwips(200);
}

void gage::setBarTwips(int twips)
{
    barTwips_ = twips;
    Shape1->setGeometry(px(480), px(300), px(twips), px(285));
}

namespace veska {

gage *gaugeWindow()
{
    return current.data();
}

void setGaugeObserver(std::function<void(const QString &, int)> o)
{
    observer = std::move(o);
}

void gauge(const QString &text, int percent)
{
    if (text == QLatin1String("start")) {
        if (!current)
            current = new gage;
        current->show();
        return;
    }
    if (!current)
        current = new gage;
    gage *g = current.data();
    // The percent argument is ignored here; 3800 twips is the width that 95 percent would give.
    if (text == QLatin1String("end")) {
        g->setWindowTitle(QStringLiteral("Fininshing setup..."));
        g->Shape2->repaint();
        g->setBarTwips(3800);
        g->Shape1->repaint();
        if (observer)
            observer(g->windowTitle(), g->barTwips());
        g->close();
        delete g;
        return;
    }
    // A text of one or two characters, or none, moves the bar and keeps the caption.
    if (text.size() > 2)
        g->setWindowTitle(text);
    g->Shape2->repaint();
    // 40 twips to the percent: 50 gives 2000 twips, or 133 pixels.
    g->setBarTwips(percent * 40);
    g->Shape1->repaint();
    g->show();
    if (observer)
        observer(g->windowTitle(), g->barTwips());
}

} // namespace veska
