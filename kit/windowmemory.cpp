/*
 * Saves a window's geometry, and a main window's state as well, under two settings keys that share
 * one prefix, and puts them back. rememberWindow() hangs an event filter on the window that stores
 * when a close arrives, and adds a store for when the application quits. The window owns the
 * filter object, and the quit connection is bound to it, so both end with the window.
 */
#include "kit/windowmemory.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>

#include "values/settings.h"

namespace veska {

namespace {
void store(QWidget *window, const QString &key)
{
    const auto settings = openSettings();
    settings->setValue(key + QStringLiteral("/geometry"), window->saveGeometry());
    if (auto *main = qobject_cast<QMainWindow *>(window))
        settings->setValue(key + QStringLiteral("/state"), main->saveState());
}

class Memory : public QObject {
public:
    Memory(QWidget *window, const QString &key) : QObject(window), key_(key) { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter sees a close before the window does, so the geometry is read while it is
        // still on screen.
        if (event->type() == QEvent::Close || event->type() == QEvent::Hide)
            if (auto *w = qobject_cast<QWidget *>(watched); w && w->isWindow() && w->isVisible())
                store(w, key_);
        return QObject::eventFilter(watched, event);
    }

private:
    QString key_;
};
} // namespace

bool restoreWindow(QWidget *window, const QString &key)
{
    const auto settings = openSettings();
    const QByteArray geometry = settings->value(key + QStringLiteral("/geometry")).toByteArray();
    if (geometry.isEmpty() || !window->restoreGeometry(geometry))
        return false;
    if (auto *main = qobject_cast<QMainWindow *>(window))
        main->restoreState(settings->value(key + QStringLiteral("/state")).toByteArray());
    return true;
}

void rememberWindow(QWidget *window, const QString &key)
{
    auto *memory = new Memory(window, key);
    window->installEventFilter(memory);
    // File, Exit and a signal end the program without closing its windows.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, memory, [window, key] {
        if (window->isVisible())
            store(window, key);
    });
}

} // namespace veska
