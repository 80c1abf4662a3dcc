#pragma once
// A kit file for the panels check's own test: the app/ header it names does not exist.
#include "app/nowhere.h"
