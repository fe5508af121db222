/*
 * Turns one command-line argument into a key, a value and its parts, and hands the parts out
 * checked. A missing or malformed part ends the child through ReportError.
 */
#include "tests/child/child_step.h"

#include <cstdlib>

#include "standin/child_report.h"

namespace fixture {

const std::string& ChildStep::Part(size_t i) const {
    if (i >= parts.size() || parts[i].empty()) {
        standin::ReportError("step " + text + " lacks part " + std::to_string(i + 1));
    }
    return parts[i];
}

int32_t ChildStep::Number(size_t i) const {
    const std::string& part = Part(i);
    char* end = nullptr;
    // Through 64 bits, so that a mask with the top bit set is a number too.
    const long long n = std::strtoll(part.c_str(), &end, 0);
    if (*end != '\0') {
        standin::ReportError("step " + text + ": " + part + " is no number");
    }
    return static_cast<int32_t>(n);
}

ChildStep ParseStep(const std::string& argument) {
    ChildStep step;
    step.text = argument;
    const size_t eq = argument.find('=');
    // Without '=' the position is npos and the whole argument becomes the key.
    step.key = argument.substr(0, eq);
    if (eq == std::string::npos) {
        return step;
    }
    step.value = argument.substr(eq + 1);
    size_t at = 0;
    for (;;) {
        const size_t colon = step.value.find(':', at);
        // For the last part, npos - at is cut to the remaining length. "0:1" gives "0" and "1",
        // and "key=" gives one empty part.
        step.parts.push_back(step.value.substr(at, colon - at));
        if (colon == std::string::npos) {
            return step;
        }
        at = colon + 1;
    }
}

}  // namespace fixture
