/*
 * Checks a finished child run: its ending, text and caption first, then that one box appeared.
 */
#include "tests/shell/fatal_box.h"

#include "standin/expect_fatal.h"

namespace fixture {

void ExpectFatalBox(const standin::FatalRun& run, const std::string& text,
                    const std::string& caption) {
    standin::ExpectFatalEnd(run, text, caption);
    EXPECT_EQ(run.boxCount, 1);
}

}  // namespace fixture
