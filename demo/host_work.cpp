#include "demo/host_work.h"

#include <iterator>

namespace demo {

bool ParseHostWork(const std::string& list, std::vector<HostWork>& out, std::string& error) {
    constexpr size_t Count = std::size(HostWorks);
    bool listed[Count] = {};
    size_t from = 0;
    while (error.empty()) {
        const size_t comma = list.find(',', from);
        const std::string name =
            list.substr(from, comma == std::string::npos ? comma : comma - from);
        size_t k = 0;
        while (k < Count && name != HostWorks[k].name) {
            ++k;
        }
        if (k == Count) {
            error = "--host-work lists 0, half and all, comma-separated, not \"" + name + "\"";
        } else if (listed[k]) {
            error = "--host-work lists " + name + " twice";
        } else {
            listed[k] = true;
        }
        if (comma == std::string::npos) {
            break;
        }
        from = comma + 1;
    }
    if (error.empty() && !listed[0]) {
        error = "--host-work must list 0: the host idle is what the chart shows first";
    }
    if (!error.empty()) {
        return false;
    }
    out.clear();
    for (size_t k = 0; k < Count; ++k) {
        if (listed[k]) {
            out.push_back(HostWorks[k]);
        }
    }
    return true;
}

}  // namespace demo
