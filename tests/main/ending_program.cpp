// A program that ends the ways a test program can, for the test of the
// run-to-end wrapper (run_to_end_test.sh):
//
//   ending_program whole   prints GoogleTest's closing line, exits 0
//   ending_program early   prints the opening lines only, exits 0 at once
//   ending_program crash   prints the closing line, then dies of a page fault
#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "";
    std::printf("[==========] Running 1 test from 1 test suite.\n");
    if (std::strcmp(mode, "early") == 0) {
        std::fflush(stdout);
        ExitProcess(0);  // as a fatal error's box ends the process
    }
    std::printf("[  PASSED  ] 1 test.\n");
    std::fflush(stdout);
    if (std::strcmp(mode, "crash") == 0) {
        *static_cast<volatile int*>(nullptr) = 1;
    }
    return std::strcmp(mode, "whole") == 0 ? 0 : 2;
}
