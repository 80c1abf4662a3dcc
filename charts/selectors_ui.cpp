// The chart kind and measure selectors and the zoom toggle.
#include "app/veskamain.h"

void veskamain::fillunits(const QString &) {}
void veskamain::Combo1_Click() {}
void veskamain::Combo3_Click() {}
void veskamain::zoom1_click() {}
