#pragma once
#include "app/pointer.h"
// What the store, the recall and the sets list share on the main window:
// the mouse pointer and the filling and selecting of SetsList.
#include <QStringList>

class veskamain;

namespace veska {


// Replaces the entries of SetsList; clearing and refilling run no recall.
void refillSetsList(veskamain *w, const QStringList &entries);

// Selects the entry whose text equals name exactly (the first entry when none
// does) and runs the recall for it, also when it was selected already.
void selectSet(veskamain *w, const QString &name);

} // namespace veska
