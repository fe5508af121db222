// standin_host: plays a short clip through a plug-in or a filter body and
// prints what happened.
//
//   standin_host <module> [--frames N] [--width W] [--height H] [--linebytes L]
//                [--maxheight H] [--order seq|rev|random] [--seed S] [--update A]
//                [--set I:V ...]   (ValuesA[I] := V before init)
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "standin/host.h"

namespace {

// Reads the options into a clip format, a frame order and a list of table values, then loads the
// module through a host and prints each stage as it goes. Table values are written before Init,
// the frames run in the chosen order, and Update and Exit follow. The service log is summed up
// last so that it covers all those calls. Exit code 2 means bad usage and 1 a module or value
// index that cannot be used; the callbacks' own results do not affect it.
void Usage() {
    std::fprintf(stderr,
                 "usage: standin_host <module> [--frames N] [--width W] [--height H]\n"
                 "                    [--linebytes L] [--maxheight H] [--order seq|rev|random]\n"
                 "                    [--seed S] [--update A] [--set I:V ...]\n");
}

// Prints a callback's result as signed decimal and as its 32 bits, so -1 shows as "-1
// (0xffffffff)". An empty optional is kept apart from a result of 0.
std::string Show(const std::optional<int32_t>& r) {
    if (!r) {
        return "absent";
    }
    // The longest text, "-2147483648 (0x80000000)", takes 24 characters and the terminator.
    char b[40];
    std::snprintf(b, sizeof b, "%ld (0x%08lx)", static_cast<long>(*r),
                  static_cast<unsigned long>(static_cast<uint32_t>(*r)));
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    // The module path has to come first; a leading dash means that an option was put in its place.
    if (argc < 2 || argv[1][0] == '-') {
        Usage();
        return 2;
    }
    standin::ClipFormat clip;
    clip.Width = clip.MaxWidth = 320;
    clip.Height = clip.MaxHeight = 180;
    // Zero stands for "not given" and is replaced once all options are read.
    clip.LineBytes = 0;
    clip.FrameCount = 12;
    standin::Order order = standin::Order::Sequential;
    uint32_t seed = 1;
    int32_t updateArgument = 0;
    bool maxHeightGiven = false;
    std::vector<std::pair<long, long>> values;
    for (int i = 2; i < argc; ++i) {
        std::string opt = argv[i];
        // Every option takes a value, so a last argument standing alone is a usage error.
        if (i + 1 >= argc) {
            Usage();
            return 2;
        }
        const char* value = argv[++i];
        // Base 0 accepts decimal, hex and octal. For --order the number is meaningless and
        // ignored.
        long n = std::strtol(value, nullptr, 0);
        if (opt == "--frames") {
            clip.FrameCount = n;
        } else if (opt == "--width") {
            clip.Width = clip.MaxWidth = n;
        } else if (opt == "--height") {
            clip.Height = n;
        } else if (opt == "--maxheight") {
            clip.MaxHeight = n;
            maxHeightGiven = true;
        } else if (opt == "--linebytes") {
            clip.LineBytes = n;
        } else if (opt == "--seed") {
            seed = static_cast<uint32_t>(n);
        } else if (opt == "--update") {
            updateArgument = n;
        } else if (opt == "--set") {
            char* rest = nullptr;
            // strtol leaves rest at the first character it did not use: for "3:0x10" the index is
            // 3, rest points at the colon, and the value after it is 16.
            long index = std::strtol(value, &rest, 0);
            if (*rest != ':') {
                Usage();
                return 2;
            }
            // The range is not checked yet, because the number of values is known only from the
            // loaded table.
            values.emplace_back(index, std::strtol(rest + 1, nullptr, 0));
        } else if (opt == "--order") {
            std::string o = value;
            if (o == "seq") {
                order = standin::Order::Sequential;
            } else if (o == "rev") {
                order = standin::Order::Reverse;
            } else if (o == "random") {
                order = standin::Order::Random;
            } else {
                Usage();
                return 2;
            }
        } else {
            Usage();
            return 2;
        }
    }
    // Settled after the loop so that the option order does not matter: --height 90 alone gives a
    // maximum of 90, while an explicit --maxheight is kept.
    if (!maxHeightGiven) {
        clip.MaxHeight = clip.Height;
    }
    // Uses the final width at four bytes a pixel: the default 320 gives 1280, without padding.
    if (clip.LineBytes == 0) {
        clip.LineBytes = 4 * clip.Width;
    }

    standin::HostOptions options;
    // Only sizes and checksums are printed, so the pixels of each frame need not be held.
    options.keepPixels = false;
    standin::Host host(argv[1], clip, options);
    if (!host.ModuleLoaded()) {
        std::printf("cannot load %s (error %lu)\n", argv[1], host.LoadError());
        return 1;
    }
    // The module itself is in memory here; what is missing is its export or the table the export
    // should return, and the message tells the two apart.
    if (!host.Loaded()) {
        std::printf(
            "%s: %s\n", argv[1],
            host.HasGetFilterTable() ? "GetFilterTable returned null" : "no GetFilterTable export");
        return 1;
    }
    FilterTable* t = host.Table();
    std::printf("module   %s\n", argv[1]);
    std::printf("table    %p flags 0x%08lx name \"%s\"\n", static_cast<void*>(t),
                static_cast<unsigned long>(t->Flags), t->NameText != nullptr ? t->NameText : "");
    std::printf("clip     %ldx%ld (max %ldx%ld) line %ld bytes, %ld frames, source %s\n",
                static_cast<long>(clip.Width), static_cast<long>(clip.Height),
                static_cast<long>(clip.MaxWidth), static_cast<long>(clip.MaxHeight),
                static_cast<long>(clip.LineBytes), static_cast<long>(clip.FrameCount),
                host.EffectiveSourceMode() == standin::SourceMode::Poison ? "fetched by the module"
                                                                          : "copied by the host");
    for (const auto& [index, v] : values) {
        // A bad index ends the run before Init, so no callback has been called by then.
        if (t->ValuesA == nullptr || index < 0 || index >= t->ValueCountA) {
            std::printf("ValuesA[%ld] does not exist (ValueCountA %ld)\n", index,
                        static_cast<long>(t->ValueCountA));
            return 1;
        }
        t->ValuesA[index] = static_cast<int32_t>(v);
    }
    std::printf("init     %s\n", Show(host.Init()).c_str());
    for (const standin::ProcessResult& r :
         host.RunClip(standin::MakeOrder(order, clip.FrameCount, seed))) {
        // The checksum is padded to 16 hex digits, so the output of two runs can be compared line
        // by line.
        std::printf("frame %4ld result %ld size %ldx%ld%s checksum %016" PRIx64 "\n",
                    static_cast<long>(r.frame), static_cast<long>(r.result),
                    static_cast<long>(r.width), static_cast<long>(r.height),
                    r.exchanged ? " exchanged" : (r.foreignImage ? " foreign" : ""), r.checksum);
    }
    std::printf("update   %s\n", Show(host.Update(updateArgument)).c_str());
    std::printf("exit     %s\n", Show(host.Exit()).c_str());
    std::printf("service calls by offset:\n");
    for (const auto& [offset, count] : host.Log().CountsByOffset()) {
        std::printf("  %3d: %u\n", offset, static_cast<unsigned>(count));
    }
    return 0;
}
