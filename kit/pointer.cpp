/*
 * Keeps at most one override cursor of its own on Qt's stack, so one defaultPointer() call ends
 * nested hourglasses.
 */
#include "kit/pointer.h"

#include <QApplication>

namespace veska {

void hourglass()
{
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(Qt::WaitCursor);
    else
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void defaultPointer()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace veska
