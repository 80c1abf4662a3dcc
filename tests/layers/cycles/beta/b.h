#pragma once
#include "b2.h"
