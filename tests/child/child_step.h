// The fatal child's one argument parser. Every argument after the report file
// is a step, "key" or "key=value"; a value is a path, or parts separated by
// ':' (file names and numbers, decimal or 0x hexadecimal).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fixture {

struct ChildStep {
    std::string text;  // the argument as given, for the report
    std::string key;
    std::string value;               // empty without '='
    std::vector<std::string> parts;  // the value split at every ':'

    // Part i, or the child ends with an error naming the step.
    const std::string& Part(size_t i) const;
    // Part i as a number, or the child ends with an error naming the step.
    int32_t Number(size_t i) const;
};

ChildStep ParseStep(const std::string& argument);

}  // namespace fixture
