#pragma once
// What a test compares before and after an action: the window's figures and
// the stored rows.
#include <QStringList>
#include <QVariantList>

class veskamain;

namespace vt {

// The six summary boxes and every grid cell.
QStringList shownTexts(veskamain *w);
// The shown texts, the sample marker, the store button and the sets list with its selection.
QStringList screenState(veskamain *w);
// One stored row as text: its columns joined by "|", "<null>" for an empty one.
QString rowText(const QVariantList &row);
// Every row of the sets table in the given file, every column as text, in the order stored.
QStringList setsDump(const QString &file);

} // namespace vt
