// A program that ends the ways a test program can, for the test of the
// run-to-end wrapper (run_to_end_test.sh):
//
//   ending_program whole   prints GoogleTest's closing line and the test
//                          main's, exits 0
//   ending_program early   prints the opening lines only, exits 0 at once
//   ending_program crash   prints GoogleTest's closing line, then dies of a
//                          page fault, as a test program that crashes in
//                          its tests' last clean-up would
//   ending_program failed  prints both closing lines with a failure's code 1
//   ending_program stuck   prints the opening lines, then sleeps for ever (as
//                          a program with no time limit of its own that hangs)
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "crash_end.h"

int main(int argc, char** argv) {
    testmain::EndAtOnceOnCrash();  // as every test program does
    const char* mode = argc > 1 ? argv[1] : "";
    std::printf("[==========] Running 1 test from 1 test suite.\n");
    if (std::strcmp(mode, "early") == 0) {
        std::fflush(stdout);
        ExitProcess(0);  // as a fatal error's box ends the process
    }
    if (std::strcmp(mode, "stuck") == 0) {
        std::fflush(stdout);
        Sleep(INFINITE);
    }
    std::printf("[  PASSED  ] 1 test.\n");
    std::fflush(stdout);
    if (std::strcmp(mode, "crash") == 0) {
        *static_cast<volatile int*>(nullptr) = 1;
    }
    const int code = std::strcmp(mode, "whole") == 0 ? 0 : 1;
    std::printf("test main: ended with code %d\n", code);
    std::fflush(stdout);
    return code;
}
