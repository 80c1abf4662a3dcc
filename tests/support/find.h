#pragma once
// Finding the program's windows and controls as outside tools do: by
// objectName, never through the windows' C++ members. A control array is
// found by "Name(i)". A control that is not there ends the test with a
// message naming it.
#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>

namespace vt {

// "Name(i)", the objectName of element i of a control array.
QString arrayName(const QString &name, int index);

// The main window ("veskamain") on show; ends the test when there is none.
QWidget *mainWindow();
// A window (the main window, "zonemap", "boolhelp", "setupexport", "About",
// "HelpWindow") by objectName, a shown one before a hidden one; null when none.
QWidget *windowNamed(const QString &objectName);
// Every window of that name, shown or hidden.
QList<QWidget *> windowsNamed(const QString &objectName);
// The progress gauge ("gage") while it is open; null once it is closed.
QWidget *gaugeWindow();
// The window of that name; ends the test when there is none.
QWidget *window(const QString &objectName);

// The object of that name and type under root (root included). The subtree of
// another dialog window under root is not searched, so a name the main window
// and one of its dialogs share finds the main window's control. With a null
// root every top-level window is searched. Null when there is none.
QObject *lookUp(QObject *root, const QString &name, const QMetaObject &type);
[[noreturn]] void notFound(QObject *root, const QString &name, const char *type);

template<class T>
T *tryFind(QObject *root, const QString &name)
{
    return static_cast<T *>(lookUp(root, name, T::staticMetaObject));
}

template<class T>
T *find(QObject *root, const QString &name)
{
    T *found = tryFind<T>(root, name);
    if (!found)
        notFound(root, name, T::staticMetaObject.className());
    return found;
}

// Element i of a control array.
template<class T>
T *find(QObject *root, const QString &name, int index)
{
    return find<T>(root, arrayName(name, index));
}

// The elements 0, 1, ... of a control array, up to the first that is missing.
template<class T>
QList<T *> findArray(QObject *root, const QString &name)
{
    QList<T *> out;
    while (T *t = tryFind<T>(root, arrayName(name, int(out.size()))))
        out.append(t);
    return out;
}

} // namespace vt
