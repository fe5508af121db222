// guide_text MARKDOWN TEXT: writes the plain-text form of a guide's Markdown
// (markdown_text.h) to TEXT, as it ships.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "markdown_text.h"

namespace {

bool ReadFile(const char* path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: guide_text MARKDOWN TEXT\n");
        return 2;
    }
    std::string markdown;
    // The guide is read before TEXT is opened, so a failed read leaves an existing TEXT as it was.
    if (!ReadFile(argv[1], markdown)) {
        std::fprintf(stderr, "guide_text: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string text = guide_text::ShippedText(guide_text::GuideLines(markdown));
    // Binary, because ShippedText has already put CR LF after every line, which text mode on
    // Windows would turn into CR CR LF.
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing writes out what is still buffered, so the one test below sees a failed last write as
    // well as a failed open.
    out.close();
    if (!out) {
        std::fprintf(stderr, "guide_text: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
