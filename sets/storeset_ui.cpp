// "Store New Set" and the store of the shown set.
#include "app/veskamain.h"

void veskamain::store_Click() {}
void veskamain::dostore(const QString &) {}
