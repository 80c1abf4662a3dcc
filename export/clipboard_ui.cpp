// The Copy menu.
#include "app/veskamain.h"

void veskamain::copy2sub1_Click(int) {}
QString veskamain::copygrid() const { return QString(); }
