// Forwards to the fixture's own fatal texts (tests/fixture/own_fatal_texts.h)
// for the tests that still include them from here; remove once none does.
#pragma once

#include "tests/fixture/own_fatal_texts.h"
