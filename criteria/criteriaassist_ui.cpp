// Opening the zone map and the conservation query assistant.
#include "app/veskamain.h"

void veskamain::Image1_Click() {}
void veskamain::Command3_Click() {}
