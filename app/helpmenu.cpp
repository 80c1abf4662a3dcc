// Help, Contents and Help, About.
#include "app/veskamain.h"

void veskamain::helpsub1_Click(int) {}
