// Tab markers, the income check on leaving the Income tab, and "Show SQL".
#include "app/veskamain.h"

void veskamain::marktabs() {}
void veskamain::SSTab1_Click(int) {}
void veskamain::Command1_Click() {}
