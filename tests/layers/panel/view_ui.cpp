// A panel file for the panels check's own test: two includes of app/, the rest allowed.
#include "view_ui.h"
#include "kit/box.h"
#include "core/rules.h"
#include "app/mainwindow.h"
#include "../app/mainwindow.h"
#include <QWidget>
