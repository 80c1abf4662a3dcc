#include "kit/gauge.h"

#include <QApplication>
#include <QFrame>
#include <QPointer>

#include "kit/longaction.h"
#include "values/twips.h"

namespace {
QPointer<ProgressGauge> current;
// The window active when the gauge opened: active again when it closes, should
// the window system have made the gauge active all the same.
QPointer<QWidget> activeBefore;
std::function<void(const QString &, int)> observer;
// The gauge's places are whole pixels, any part of one dropped.
constexpr int px(int twips)
{
    return veska::twipsToPixels(twips, veska::PixelRounding::Down);
}
} // namespace

ProgressGauge::ProgressGauge(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowDoesNotAcceptFocus)
{
    // It only shows the progress: the keyboard stays with the window the user works in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QStringLiteral("gage"));
    setWindowTitle(QStringLiteral("Form2"));
    setModal(false);
    setGeometry(px(3675), px(3570), px(4875), px(1050));
    setFixedSize(px(4875), px(1050));
    trough_ = new QFrame(this);
    trough_->setObjectName(QStringLiteral("Shape2"));
    trough_->setGeometry(px(375), px(240), px(4035), px(405));
    trough_->setFrameShape(QFrame::Box);
    trough_->setStyleSheet(QStringLiteral("background-color:#FFFF80; border:1px solid black;"));
    bar_ = new QFrame(this);
    bar_->setObjectName(QStringLiteral("Shape1"));
    bar_->setStyleSheet(QStringLiteral("background-color:#FF0000; border:none;"));
    setBarTwips(200);
}

void ProgressGauge::setBarTwips(int twips)
{
    barTwips_ = twips;
    bar_->setGeometry(px(480), px(300), px(twips), px(285));
}

void ProgressGauge::showBar(int twips)
{
    trough_->repaint();
    setBarTwips(twips);
    bar_->repaint();
}

namespace veska {

ProgressGauge *gaugeWindow()
{
    return current.data();
}

void setGaugeObserver(std::function<void(const QString &, int)> o)
{
    observer = std::move(o);
}

void gauge(const QString &text, int percent)
{
    if (!current) {
        activeBefore = QApplication::activeWindow();
        current = new ProgressGauge;
    }
    if (text == QLatin1String("start")) {
        current->show();
        return;
    }
    ProgressGauge *g = current.data();
    if (text == QLatin1String("end")) {
        g->setWindowTitle(QStringLiteral("Fininshing setup..."));
        g->showBar(3800);
        if (observer)
            observer(g->windowTitle(), g->barTwips());
        const bool wasActive = g->isActiveWindow();
        g->close();
        delete g;
        if (wasActive && activeBefore && activeBefore->isVisible())
            activeBefore->activateWindow();
        return;
    }
    if (text.size() > 2)
        g->setWindowTitle(text);
    g->showBar(percent * 40);
    g->show();
    showActionStep(percent, g->windowTitle());
    if (observer)
        observer(g->windowTitle(), g->barTwips());
}

} // namespace veska
