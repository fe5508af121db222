// A test program whose one test never ends, for the test of the run-to-end
// wrapper: the test main's time limit must end it with a failure.
#include <gtest/gtest.h>
#include <windows.h>

TEST(Hanging, WaitsForEver) {
    Sleep(INFINITE);
}
