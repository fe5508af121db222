// A stand-in for Windows' findstr.exe in the one form the install helper uses,
// for its tests: Wine's findstr.exe is a stub that finds nothing and answers
// "found" for every file, so the helper's search for Brennik files under other
// names would go untested. `findstr /m /l /c:TEXT FILE...` prints the name of
// every file that holds TEXT, binary files included, and ends with 0 when one
// did, 1 when none did, 2 when a file cannot be read, as Windows' does.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::string text;
    std::vector<const char*> files;
    bool named = false;
    bool literal = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "/m") == 0 || std::strcmp(argv[i], "/M") == 0) {
            named = true;
        } else if (std::strcmp(argv[i], "/l") == 0 || std::strcmp(argv[i], "/L") == 0) {
            literal = true;
        } else if (std::strncmp(argv[i], "/c:", 3) == 0 || std::strncmp(argv[i], "/C:", 3) == 0) {
            text = argv[i] + 3;
        } else {
            files.push_back(argv[i]);
        }
    }
    if (!named || !literal || text.empty() || files.empty()) {
        std::fprintf(stderr, "FINDSTR: usage: findstr /m /l /c:TEXT FILE...\n");
        return 2;
    }
    bool found = false;
    for (const char* path : files) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "FINDSTR: cannot open %s\n", path);
            return 2;
        }
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        if (bytes.find(text) != std::string::npos) {
            std::printf("%s\n", path);
            found = true;
        }
    }
    return found ? 0 : 1;
}
