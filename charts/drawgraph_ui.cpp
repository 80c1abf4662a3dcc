// Building the chart from the selectors, the base case, the grids and the survey.
#include "app/veskamain.h"

void veskamain::drawgraph() {}
