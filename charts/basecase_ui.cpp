// Copying the shown figures into the base case, and "Set Base Case".
#include "app/veskamain.h"

void veskamain::copybase() {}
void veskamain::setbasemnu_Click() {}
