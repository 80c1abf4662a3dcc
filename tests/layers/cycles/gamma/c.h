#pragma once
#include "alpha/a.h"
#include "gamma/missing.h"
