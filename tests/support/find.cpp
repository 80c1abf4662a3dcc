#include "support/find.h"

#include <QApplication>
#include <QDialog>
#include <QMetaObject>

namespace vt {

QString arrayName(const QString &name, int index)
{
    return QStringLiteral("%1(%2)").arg(name).arg(index);
}

QWidget *windowNamed(const QString &objectName)
{
    QWidget *hidden = nullptr;
    for (QWidget *w : QApplication::allWidgets()) {
        if (!w->isWindow() || w->objectName() != objectName)
            continue;
        if (w->isVisible())
            return w;
        if (!hidden)
            hidden = w;
    }
    return hidden;
}

QList<QWidget *> windowsNamed(const QString &objectName)
{
    QList<QWidget *> out;
    for (QWidget *w : QApplication::allWidgets())
        if (w->isWindow() && w->objectName() == objectName)
            out << w;
    return out;
}

QWidget *window(const QString &objectName)
{
    QWidget *w = windowNamed(objectName);
    if (!w)
        notFound(nullptr, objectName, "window");
    return w;
}

QWidget *gaugeWindow()
{
    return windowNamed(QStringLiteral("gage"));
}

QWidget *mainWindow()
{
    return window(QStringLiteral("veskamain"));
}

namespace {
bool matches(QObject *o, const QString &name, const QMetaObject &type)
{
    return o->objectName() == name && type.cast(o);
}

QObject *search(QObject *parent, const QString &name, const QMetaObject &type)
{
    // Direct children first, as QObject::findChild does, then each subtree.
    for (QObject *child : parent->children())
        if (matches(child, name, type))
            return child;
    for (QObject *child : parent->children()) {
        if (qobject_cast<QDialog *>(child))
            continue;
        if (QObject *found = search(child, name, type))
            return found;
    }
    return nullptr;
}
} // namespace

QObject *lookUp(QObject *root, const QString &name, const QMetaObject &type)
{
    if (root)
        return matches(root, name, type) ? root : search(root, name, type);
    for (QWidget *top : QApplication::topLevelWidgets())
        if (QObject *found = lookUp(top, name, type))
            return found;
    return nullptr;
}

void notFound(QObject *root, const QString &name, const char *type)
{
    const QString where = root ? root->objectName() : QStringLiteral("any window");
    qFatal("vt::find: no %s named \"%s\" in %s", type, qPrintable(name), qPrintable(where));
}

} // namespace vt
