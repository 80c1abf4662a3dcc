#pragma once
// The window for the panels check's own test: its own includes of app/ are not counted.
#include "app/mainwindow.h"
