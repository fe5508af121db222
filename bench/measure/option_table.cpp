/*
 * Matches command-line arguments against a table of options and prints the same table as help.
 * Entries point at the caller's variables, so a value read is stored there at once. Help shows
 * what they hold at that moment, which is the defaults only if it is printed before options are
 * read.
 */
#include "bench/measure/option_table.h"

#include <cstring>

#include "bench/measure/clip_options.h"

namespace measure {
namespace {

std::string CurrentValue(const Option& o) {
    if (o.count != nullptr) {
        return std::to_string(*o.count);
    }
    if (o.size != nullptr) {
        return std::to_string(o.size->Width) + "x" + std::to_string(o.size->Height);
    }
    if (o.text != nullptr) {
        return o.text->empty() ? "none" : *o.text;
    }
    return "";
}

}  // namespace

bool ReadOption(int argc, char** argv, int& i, const std::vector<Option>& options,
                std::string& error) {
    for (const Option& o : options) {
        // True means the name matched, even with a bad value, so the search ends here and the
        // caller must check error.
        if (o.count != nullptr && IntOption(argc, argv, i, o.name, *o.count, error)) {
            return true;
        }
        // SizeOption compares with "--size" itself and not with o.name, so an entry with a size
        // target must carry that name.
        if (o.size != nullptr && SizeOption(argc, argv, i, *o.size, error)) {
            return true;
        }
        if (o.text != nullptr && std::strcmp(argv[i], o.name) == 0) {
            if (i + 1 >= argc) {
                error = std::string(o.name) + " needs " + o.value;
            } else {
                *o.text = argv[i + 1];
            }
            ++i;
            return true;
        }
    }
    return false;
}

bool IsHelp(const char* arg) {
    return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0;
}

void PrintOptions(FILE* out, const std::vector<Option>& options) {
    for (const Option& o : options) {
        const std::string head = std::string(o.name) + " " + o.value;
        std::fprintf(out, "  %-22s %s (default: %s)\n", head.c_str(), o.meaning,
                     CurrentValue(o).c_str());
    }
}

}  // namespace measure
