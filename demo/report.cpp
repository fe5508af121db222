#include "demo/report.h"

#include <vector>

#include "demo/user_path.h"

namespace demo {

Report::Report(const std::string& path) : file_(OpenFile(path, "wb")) {}

void Report::Say(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Write(stdout, format, args);
    va_end(args);
}

void Report::Progress(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Write(stderr, format, args);
    va_end(args);
}

void Report::Write(FILE* terminal, const char* format, va_list args) {
    va_list counting;
    va_copy(counting, args);
    const int length = std::vsnprintf(nullptr, 0, format, counting);
    va_end(counting);
    if (length < 0) {
        lost_ = true;
        return;
    }
    std::vector<char> text(static_cast<size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    // Flushed at once: standard output and standard error share the
    // terminal (or one pipe), and they must reach it in the order they reach
    // the file.
    std::fwrite(text.data(), 1, static_cast<size_t>(length), terminal);
    std::fflush(terminal);
    if (file_ != nullptr && std::fwrite(text.data(), 1, static_cast<size_t>(length), file_.get()) !=
                                static_cast<size_t>(length)) {
        lost_ = true;
    }
}

bool Report::Close() {
    if (file_ == nullptr) {
        return false;
    }
    const bool closed = std::fclose(file_.release()) == 0;
    return closed && !lost_;
}

}  // namespace demo
