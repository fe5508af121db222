// What the demo prints, shown on the terminal and written, the same bytes in
// the same order, to report.txt in its output folder: the report is what the
// user saw. Results go to standard output; the progress of the rounds goes to
// standard error as it happens, and into the report between the results.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>

namespace demo {

class Report {
  public:
    // Opens and empties the file; what is said is shown on the terminal even
    // when the file could not be opened (Opened() then says so).
    explicit Report(const std::string& path);

    bool Opened() const { return file_ != nullptr; }
    // printf-like: to standard output and the file.
    void Say(const char* format, ...) __attribute__((format(__MINGW_PRINTF_FORMAT, 2, 3)));
    // printf-like: to standard error and the file.
    void Progress(const char* format, ...) __attribute__((format(__MINGW_PRINTF_FORMAT, 2, 3)));
    // Closes the file; true when every byte said reached it. Nothing said
    // after it reaches the file.
    bool Close();

  private:
    struct FileCloser {
        void operator()(FILE* f) const { std::fclose(f); }
    };
    void Write(FILE* terminal, const char* format, va_list args);

    std::unique_ptr<FILE, FileCloser> file_;
    bool lost_ = false;  // some text did not reach the file
};

}  // namespace demo
