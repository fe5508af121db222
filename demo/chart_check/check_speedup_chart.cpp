// check_speedup_chart FILE: reads a speedup chart the demo wrote and prints
// every fault a reader would see in it (chart_faults.h), then, when there is
// none, its closing line. Its measured lines and bars may lie on other lines:
// their figures are the run's. FILE may be a Linux path.
#include <cstdio>
#include <memory>
#include <string>

#include "demo/chart_check/chart_faults.h"
#include "demo/user_path.h"

namespace {

bool ReadFile(const std::string& path, std::string& text) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (f == nullptr) {
        return false;
    }
    char block[4096];
    size_t n = 0;
    while ((n = std::fread(block, 1, sizeof block, f.get())) > 0) {
        text.append(block, n);
    }
    return std::ferror(f.get()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: check_speedup_chart FILE\n");
        return 2;
    }
    std::string svg;
    if (!ReadFile(demo::WindowsPathOf(argv[1]), svg)) {
        std::printf("speedup chart: cannot read %s\n", argv[1]);
        return 1;
    }
    chart_check::FaultOptions options;
    options.measuredMayMeetLines = true;
    const std::vector<std::string> faults = chart_check::FaultsOfSvg(svg, options);
    for (const std::string& fault : faults) {
        std::printf("speedup chart: %s\n", fault.c_str());
    }
    if (!faults.empty()) {
        std::printf("speedup chart: faults found in %s: %u\n", argv[1],
                    static_cast<unsigned>(faults.size()));
        return 1;
    }
    std::printf("speedup chart: no fault found\n");
    return 0;
}
