#pragma once
// Folders for the cycle check's own test: alpha, beta and gamma include each
// other round, delta only includes alpha.
#include "beta/b.h"
#include <vector>
