// "Show New Set": the four query runs that fill the summary boxes and the grids.
#include "app/veskamain.h"

void veskamain::showblds_Click() {}
bool veskamain::mfuserun() { return false; }
void veskamain::mfcostrun() {}
void veskamain::euuserun() {}
void veskamain::eucostrun() {}
