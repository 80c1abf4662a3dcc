// The recall of a stored set on a selection in the sets list.
#include "app/veskamain.h"

void veskamain::SetsList_Click() {}
void veskamain::showset() {}
void veskamain::setpbas(const QString &, const QString &) {}
