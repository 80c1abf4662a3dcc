// The export dialog.
#include "app/veskamain.h"

void veskamain::copy1_Click() {}
