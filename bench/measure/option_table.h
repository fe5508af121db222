// The options of the demo and the benchmark as one table each: the same
// table reads the command line and prints --help, so the defaults that help
// shows are the values the command really starts from.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "standin/clip_format.h"

namespace measure {

struct Option {
    const char* name;   // "--frames"
    const char* value;  // what follows it in the help: "N", "WxH", "DIR"
    const char* meaning;
    // Exactly one of these names where the value goes (size: for "--size").
    int32_t* count = nullptr;
    standin::ClipFormat* size = nullptr;
    std::string* text = nullptr;
};

// Reads "--name value" at argv[i] when the name is in the table: true (i then
// points at the value), with error set when the value is missing or wrong.
bool ReadOption(int argc, char** argv, int& i, const std::vector<Option>& options,
                std::string& error);

// "--help" or "-h".
bool IsHelp(const char* arg);

// One entry per option: name, value, meaning and the value it holds now.
void PrintOptions(FILE* out, const std::vector<Option>& options);

}  // namespace measure
