// The criteria description and the grid text of the shown set.
#include "app/veskamain.h"

QString veskamain::describeset() const { return QString(); }
QString veskamain::getgrids(int) { return QString(); }
