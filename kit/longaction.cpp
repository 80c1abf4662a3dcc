#include "kit/longaction.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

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

// Drops the user's input to every window but a modal box while an action runs.
class InputHold : public QObject {
public:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        // Releases too: a list takes a release over the entry last pressed for a click.
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            return !inModalBox(receiver);
        case QEvent::Close:
            // A window closed by the user (the window system's close) stays open.
            if (event->spontaneous() && !inModalBox(receiver)) {
                event->ignore();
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

int depth = 0; // long actions running (one may start inside another's loop)
InputHold *hold = nullptr;
// Calls that came while an action ran: queued again when the last one ends.
std::vector<std::pair<QPointer<QObject>, std::function<void()>>> waiting;

// Holds the input for a scope.
class Held {
public:
    Held()
    {
        if (depth++ == 0) {
            hold = new InputHold;
            QCoreApplication::instance()->installEventFilter(hold);
        }
    }
    ~Held()
    {
        if (--depth == 0) {
            delete hold; // removes the filter
            hold = nullptr;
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

void afterAction(QObject *context, std::function<void()> call)
{
    QTimer::singleShot(0, context, [context = QPointer<QObject>(context), call = std::move(call)]() mutable {
        if (depth > 0)
            waiting.emplace_back(context, std::move(call));
        else
            call();
    });
}

void runLongAction(const std::function<void()> &work)
{
    if (!onWindowThread()) {
        work();
        return;
    }
    const Held held;
    std::exception_ptr thrown;
    bool ended = false;
    QEventLoop loop;
    longActionThreads().start([&] {
        try {
            work();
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
