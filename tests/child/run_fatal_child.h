// Forwards to the fixture's fatal run (tests/fixture/fatal_run.h) for the
// tests that still include it from here; remove once none does.
#pragma once

#include "tests/fixture/fatal_run.h"
