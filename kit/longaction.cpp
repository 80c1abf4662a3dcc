#include "kit/longaction.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcutEvent>
#include <QStatusBar>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "values/cancel.h"

namespace veska {

namespace {

bool onWindowThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Whether the object belongs to the modal box on show (a question of the work).
bool inModalBox(QObject *receiver)
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    if (auto *w = qobject_cast<QWidget *>(receiver))
        return w->window() == modal;
    if (auto *window = qobject_cast<QWindow *>(receiver))
        return window == modal->windowHandle();
    return false;
}

// The progress of the action and its Cancel button, at the foot of the
// window the action was started from: in its status bar, or over its lower
// edge for a window without one.
class ActionBar : public QWidget {
public:
    explicit ActionBar(QWidget *host)
    {
        setObjectName(QStringLiteral("actionBar"));
        setAutoFillBackground(true);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(4, 0, 4, 0);
        caption_ = new QLabel(this);
        caption_->setObjectName(QStringLiteral("actionCaption"));
        caption_->setTextFormat(Qt::PlainText);
        progress_ = new QProgressBar(this);
        progress_->setObjectName(QStringLiteral("actionProgress"));
        progress_->setRange(0, 0); // moving until a step tells how far
        progress_->setTextVisible(false);
        progress_->setFixedWidth(160);
        button_ = new QPushButton(QStringLiteral("Cancel"), this);
        button_->setObjectName(QStringLiteral("cancelButton"));
        button_->setToolTip(QStringLiteral("Stops the work under way (Escape)"));
        button_->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(caption_);
        layout->addWidget(progress_);
        layout->addWidget(button_);
        QObject::connect(button_, &QPushButton::clicked, [] { cancelLongActions(); });
        setVisible(false);
        if (auto *main = qobject_cast<QMainWindow *>(host)) {
            main->statusBar()->addPermanentWidget(this);
        } else if (host) {
            setParent(host);
            overlay_ = true;
        }
    }

    // Shown once the action has lasted a moment: a short one leaves the window as it was.
    void showSoon()
    {
        QTimer::singleShot(250, this, [this] {
            if (overlay_ && parentWidget()) {
                const QSize size = sizeHint();
                setGeometry(0, parentWidget()->height() - size.height(), parentWidget()->width(), size.height());
                raise();
            }
            setVisible(true);
        });
    }

    void step(int percent, const QString &caption)
    {
        if (stopping_)
            return;
        progress_->setRange(0, 100);
        progress_->setValue(std::clamp(percent, 0, 100));
        if (!caption.isEmpty())
            caption_->setText(caption);
    }

    void setCaption(const QString &caption) { caption_->setText(caption); }

    void stopping()
    {
        stopping_ = true;
        caption_->setText(QStringLiteral("Stopping..."));
        button_->setEnabled(false);
    }

    // Whether the event, sent to the window or to one of its widgets, is over the bar.
    bool holds(QObject *receiver, QEvent *event) const
    {
        if (!isVisible())
            return false;
        if (auto *w = qobject_cast<QWidget *>(receiver))
            return w == this || isAncestorOf(w);
        if (auto *window = qobject_cast<QWindow *>(receiver)) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            QWidget *top = this->window();
            return window == top->windowHandle() && rect().contains(mapFrom(top, mouse->position().toPoint()));
        }
        return false;
    }

private:
    QLabel *caption_ = nullptr;
    QProgressBar *progress_ = nullptr;
    QPushButton *button_ = nullptr;
    bool overlay_ = false;
    bool stopping_ = false;
};

std::function<void()> actionHook;
int depth = 0; // long actions running (one may start inside another's loop)
bool quitting = false;
std::vector<CancelToken> tokens;           // of the actions running
QPointer<ActionBar> bar;                   // of the outermost action
std::vector<QPointer<QWidget>> closeAfter; // windows closed by the user meanwhile (not the program's)

// Stops the actions, and quits (quit) once they have ended.
void stopActions(bool quit)
{
    cancelLongActions();
    if (quit)
        quitting = true;
}

// The platform's quit keys, and Ctrl+Q where it has none.
bool isQuitKey(const QKeySequence &keys)
{
    return keys == QKeySequence(Qt::CTRL | Qt::Key_Q) || QKeySequence::keyBindings(QKeySequence::Quit).contains(keys);
}

// Drops the user's input to every window but a modal box and the action's
// bar while an action runs; Escape, Ctrl+Q and a close stop it.
class InputHold : public QObject {
public:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        // Releases too: a list takes a release over the entry last pressed for a click.
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return !inModalBox(receiver) && !(bar && bar->holds(receiver, event));
        case QEvent::KeyPress: {
            if (inModalBox(receiver))
                return false;
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier)
                stopActions(false);
            else if (isQuitKey(QKeySequence(key->keyCombination())))
                stopActions(true);
            return true;
        }
        case QEvent::Shortcut: {
            if (inModalBox(receiver))
                return false;
            const QKeySequence keys = static_cast<QShortcutEvent *>(event)->key();
            if (keys == QKeySequence(Qt::Key_Escape))
                stopActions(false);
            else if (isQuitKey(keys))
                stopActions(true);
            return true;
        }
        case QEvent::Wheel:
        case QEvent::KeyRelease:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            return !inModalBox(receiver);
        case QEvent::Close:
            // A window closed by the user (the window system's close) stays
            // open while the action stops; the program's main window then
            // quits it, another window closes.
            if (event->spontaneous() && !inModalBox(receiver)) {
                event->ignore();
                QWidget *w = qobject_cast<QWidget *>(receiver);
                if (auto *window = qobject_cast<QWindow *>(receiver))
                    for (QWidget *top : QApplication::topLevelWidgets())
                        if (top->windowHandle() == window)
                            w = top;
                if (w && w->isWindow()) {
                    const bool main = qobject_cast<QMainWindow *>(w) || !w->parentWidget();
                    if (!main)
                        closeAfter.emplace_back(w);
                    stopActions(main);
                }
                return true;
            }
            return false;
        default:
            return false;
        }
    }
};

// The threads the long actions run on, kept for the program's life, so that a
// click starts no thread (one action may start inside another's loop: each
// running action has a thread of its own).
QThreadPool &longActionThreads()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setExpiryTimeout(-1);
        p->setMaxThreadCount(8);
        return p;
    }();
    return *pool;
}

InputHold *hold = nullptr;
// Calls that came while an action ran: queued again when the last one ends.
std::vector<std::pair<QPointer<QObject>, std::function<void()>>> waiting;

// The window the action is started from: the active one, else the main window.
QWidget *hostWindow()
{
    QWidget *active = QApplication::activeWindow();
    if (active && active->isVisible() && !active->isModal() && !qobject_cast<QDialog *>(active))
        return active;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(w) && w->isVisible())
            return w;
    return nullptr;
}

// Holds the input for a scope.
class Held {
public:
    explicit Held(const CancelToken &token, const QString &caption)
    {
        tokens.push_back(token);
        if (depth++ == 0) {
            hold = new InputHold;
            QCoreApplication::instance()->installEventFilter(hold);
            if (QWidget *host = hostWindow()) {
                bar = new ActionBar(host);
                bar->showSoon();
            }
        }
        if (bar && !caption.isEmpty())
            bar->setCaption(caption);
    }
    ~Held()
    {
        tokens.pop_back();
        if (--depth == 0) {
            delete hold; // removes the filter
            hold = nullptr;
            delete bar.data();
            for (auto &window : std::exchange(closeAfter, {}))
                if (window)
                    QTimer::singleShot(0, window, [window] {
                        if (window)
                            window->close();
                    });
            if (quitting) {
                QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
                return;
            }
            for (auto &[context, call] : std::exchange(waiting, {}))
                if (context)
                    afterAction(context, std::move(call));
        }
    }
    Held(const Held &) = delete;
    Held &operator=(const Held &) = delete;
};

} // namespace

bool longActionRunning()
{
    return depth > 0;
}

bool quitRequested()
{
    return quitting;
}

void cancelLongActions()
{
    for (const CancelToken &token : tokens)
        token.cancel();
    if (bar)
        bar->stopping();
}

void setLongActionHook(std::function<void()> hook)
{
    actionHook = std::move(hook);
}

void forgetQuit()
{
    quitting = false;
}

void showActionStep(int percent, const QString &caption)
{
    if (bar)
        bar->step(percent, caption);
}

void afterAction(QObject *context, std::function<void()> call)
{
    QTimer::singleShot(0, context, [context = QPointer<QObject>(context), call = std::move(call)]() mutable {
        if (depth > 0)
            waiting.emplace_back(context, std::move(call));
        else if (!quitting)
            call();
    });
}

bool runLongAction(const std::function<void()> &work, const QString &caption)
{
    if (!onWindowThread()) {
        work();
        return true;
    }
    if (quitting)
        return false;
    const CancelToken token;
    const Held held(token, caption);
    std::exception_ptr thrown;
    bool stopped = false;
    bool ended = false;
    QEventLoop loop;
    longActionThreads().start([&] {
        try {
            const CancelScope scope(token);
            if (actionHook)
                actionHook();
            work();
        } catch (const Cancelled &) {
            stopped = true;
        } catch (...) {
            thrown = std::current_exception();
        }
        // Queued behind the steps the work handed over, so that all of them
        // have run on the window's thread when this returns.
        // The application object, not the loop: once this is posted the
        // action may end, and this thread touches nothing of it again.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&] {
                ended = true;
                loop.quit();
            },
            Qt::QueuedConnection);
    });
    loop.exec();
    // A loop left early (the application quitting) still waits for the end,
    // handling events, since the work may be asking the window something.
    while (!ended)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (thrown)
        std::rethrow_exception(thrown);
    return !stopped && !token.cancelled();
}

void postToWindow(std::function<void()> step)
{
    if (onWindowThread()) {
        step();
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(step), Qt::QueuedConnection);
}

void runOnWindow(const std::function<void()> &call)
{
    if (onWindowThread()) {
        call();
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), call, Qt::BlockingQueuedConnection);
}

} // namespace veska
