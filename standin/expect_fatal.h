// Forwards to the tests' one assertion of a fatal end (tests/fixture/fatal_run.h,
// fixture::ExpectFatalEnd) for the tests that still include it from here, with
// the box count they were written for (the first of one or more); remove once
// none does.
#pragma once

#include <string>

#include "tests/fixture/fatal_run.h"

namespace standin {

inline void ExpectFatalEnd(const FatalRun& run, const std::string& text,
                           const std::string& caption) {
    fixture::ExpectFatalEnd(run, text, caption, fixture::Boxes::OneOrMore);
}

}  // namespace standin
