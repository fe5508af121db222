// A stand-in for Windows' fc.exe in its binary form, for the install helper's
// tests: Wine's fc.exe is a stub that answers "no differences" for any two
// files, so the helper's check of its copies would go untested. It compares as
// `fc /b FILE1 FILE2` does and answers with the same exit codes: 0 identical,
// 1 different, 2 a file cannot be read. When BRENNIK_FC_LOG names a file, every
// comparison asked for is appended to it as "FILE1|FILE2", so a test can see
// that the helper compared each copy it made.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

bool ReadAll(const char* path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || (std::strcmp(argv[1], "/b") != 0 && std::strcmp(argv[1], "/B") != 0)) {
        std::fprintf(stderr, "FC: usage: fc /b FILE1 FILE2\n");
        return 2;
    }
    if (const char* log = std::getenv("BRENNIK_FC_LOG")) {
        std::ofstream(log, std::ios::app | std::ios::binary) << argv[2] << '|' << argv[3] << '\n';
    }
    std::string first;
    std::string second;
    if (!ReadAll(argv[2], &first) || !ReadAll(argv[3], &second)) {
        std::printf("FC: cannot open a file\n");
        return 2;
    }
    if (first != second) {
        std::printf("FC: the files differ\n");
        return 1;
    }
    std::printf("FC: no differences encountered\n");
    return 0;
}
