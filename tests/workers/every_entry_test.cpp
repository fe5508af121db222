// Every service entry from a worker, as the body alone gets it: a body that
// calls each entry of its table (but 176, 200 and 204, which have tests of
// their own) with words made from its frame and its own FilterTable. Per
// frame, the calls that reach the host, with their arguments, must be the
// body alone's, with the host's own table wherever the body passed its own;
// and they reach the host on its own thread, but 128 and 144, which are
// called from the thread the body runs on. The deliverable runs in a child
// process, so a worker's body that jumps through a null entry ends that
// process, not this one, and shows as a failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "standin/host.h"
#include "testbody/tarvex_controls.h"
#include "tests/child/run_fatal_child.h"
#include "tests/fixture/service_log_views.h"
#include "tests/fixture/worker_counts.h"

namespace fixture {
namespace {

using namespace tarvex;

struct HostCall {
    int offset = 0;
    uint32_t thread = 0;
    std::vector<uint32_t> args;
};

// What the host saw of one run.
struct Seen {
    uint32_t table = 0;  // the host's FilterTable
    uint32_t hostThread = 0;
    std::vector<HostCall> calls;
    std::map<int32_t, std::string> frames;    // frame -> "result=... checksum=..."
    std::map<int32_t, uint32_t> bodyThreads;  // frame -> thread that ran its body
};

// A clip that ends in a tail shorter than a step, so the main body also runs
// directly on the host's thread.
int32_t ClipFor(int workers) {
    return 3 * workers + 1;
}

uint32_t Hex(const std::string& s) {
    return static_cast<uint32_t>(std::strtoul(s.c_str(), nullptr, 16));
}

std::string Field(const std::string& line, const std::string& key) {
    const size_t at = line.find(" " + key + "=");
    if (at == std::string::npos) {
        return std::string();
    }
    const size_t from = at + key.size() + 2;
    return line.substr(from, line.find(' ', from) - from);
}

std::string FrameLine(int32_t result, uint64_t checksum) {
    char text[64];
    std::snprintf(text, sizeof text, "result=%d checksum=%016llx", result,
                  static_cast<unsigned long long>(checksum));
    return text;
}

Seen SeenByBodyAlone(int32_t frames) {
    standin::ClipFormat clip;
    clip.FrameCount = frames;
    standin::Host host(standin::BodyPath("tarvex.dll"), clip);
    Seen seen;
    EXPECT_TRUE(host.Loaded()) << host.LoadError();
    if (!host.Loaded()) {
        return seen;
    }
    host.Table()->ValuesA[ValueEveryEntry] = 1;
    host.Init();
    host.Log().Clear();
    seen.table = Word(host.Table());
    seen.hostThread = host.ThreadId();
    for (int32_t f = 0; f < frames; ++f) {
        const standin::ProcessResult r = host.Process(f);
        seen.frames[f] = FrameLine(r.result, r.checksum);
        seen.bodyThreads[f] = host.ThreadId();
    }
    for (const standin::ServiceCall& c : host.Log().Snapshot()) {
        seen.calls.push_back({c.offset, c.threadId, c.args});
    }
    host.Exit();
    return seen;
}

Seen Parse(const std::string& report) {
    Seen seen;
    std::istringstream in(report);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::istringstream words(line);
        std::string word;
        std::string first;
        words >> word >> first;
        if (word == "host") {
            seen.table = Hex(first);
            seen.hostThread = static_cast<uint32_t>(std::stoul(Field(line, "thread")));
        } else if (word == "call") {
            HostCall c;
            c.offset = std::atoi(first.c_str());
            c.thread = static_cast<uint32_t>(std::stoul(Field(line, "thread")));
            std::istringstream args(Field(line, "args"));
            std::string arg;
            while (std::getline(args, arg, ',')) {
                c.args.push_back(Hex(arg));
            }
            seen.calls.push_back(c);
        } else if (word == "processed") {
            seen.frames[std::atoi(first.c_str())] = line.substr(line.find("result="));
        } else if (word == "body") {
            seen.bodyThreads[std::atoi(first.c_str())] =
                static_cast<uint32_t>(std::stoul(Field(line, "thread")));
        }
    }
    return seen;
}

// The frame a call was made for: from the first of its words made for its
// entry; -1 for a call whose only words are the body's table.
int32_t FrameOf(const HostCall& c) {
    for (uint32_t w : c.args) {
        if (IsEveryEntryWord(w, c.offset)) {
            return EveryEntryFrame(w);
        }
    }
    return -1;
}

// The call as the host saw it, with its own table named T, so that runs
// with the table at different addresses compare.
std::string Describe(const HostCall& c, uint32_t table) {
    std::string text = std::to_string(c.offset) + "(";
    for (size_t i = 0; i < c.args.size(); ++i) {
        char word[12];
        std::snprintf(word, sizeof word, "%x", c.args[i]);
        text += (i == 0 ? "" : ",") + (c.args[i] == table ? std::string("T") : std::string(word));
    }
    return text + ")";
}

bool Compared(int offset) {
    // 176 and 200 are also Brennik's own requests; no body here calls them.
    return !EveryEntrySkips(offset);
}

struct ByFrame {
    std::map<int32_t, std::vector<std::string>> calls;  // in the order they began
    std::vector<std::string> tableOnly;                 // sorted
};

ByFrame Sort(const Seen& seen) {
    ByFrame out;
    for (const HostCall& c : seen.calls) {
        if (!Compared(c.offset)) {
            continue;
        }
        const int32_t frame = FrameOf(c);
        (frame < 0 ? out.tableOnly : out.calls[frame]).push_back(Describe(c, seen.table));
    }
    std::sort(out.tableOnly.begin(), out.tableOnly.end());
    return out;
}

std::string Difference(const std::vector<std::string>& got, const std::vector<std::string>& want) {
    std::ostringstream text;
    size_t i = 0;
    while (i < got.size() && i < want.size() && got[i] == want[i]) {
        ++i;
    }
    text << got.size() << " calls (the body alone " << want.size() << "); first difference at " << i
         << ": " << (i < got.size() ? got[i] : "none") << " where the body alone had "
         << (i < want.size() ? want[i] : "none");
    return text.str();
}

class EveryEntry : public testing::TestWithParam<int> {};

TEST_P(EveryEntry, EachFramesCallsReachTheHostAsTheBodyAlonesOnTheHostsThread) {
    const int workers = GetParam();
    const int32_t frames = ClipFor(workers);
    const Seen alone = SeenByBodyAlone(frames);
    ASSERT_EQ(alone.frames.size(), static_cast<size_t>(frames));

    std::vector<std::string> steps = {"frames=" + std::to_string(frames),
                                      "set=" + std::to_string(ValueEveryEntry) + ":1", "init"};
    for (int32_t f = 0; f < frames; ++f) {
        steps.push_back("process=" + std::to_string(f));
    }
    steps.push_back("log");
    steps.push_back("bodies");
    const standin::FatalRun run = RunFatalChild(standin::RigPath(workers, "Brennik.auf"), steps);
    ASSERT_TRUE(run.started) << run.error;
    ASSERT_FALSE(run.timedOut) << "hung in step " << run.lastStep;
    ASSERT_FALSE(run.boxShown) << "a fatal box in step " << run.lastStep << ": " << run.report;
    ASSERT_TRUE(run.noFatal) << "the process ended (exit code " << run.exitCode << ") in step "
                             << run.lastStep << ", as a crash does; " << run.error;
    const Seen got = Parse(run.report);
    ASSERT_NE(got.table, 0u) << run.report;

    // The output first: every answer shows in it.
    for (int32_t f = 0; f < frames; ++f) {
        EXPECT_EQ(got.frames.count(f) ? got.frames.at(f) : "missing", alone.frames.at(f))
            << "frame " << f;
    }

    const ByFrame want = Sort(alone);
    const ByFrame seen = Sort(got);
    ASSERT_EQ(want.calls.size(), static_cast<size_t>(frames)) << "the body alone's own calls";
    for (int32_t f = 0; f < frames; ++f) {
        const std::vector<std::string>& w = want.calls.at(f);
        const auto it = seen.calls.find(f);
        const std::vector<std::string> none;
        const std::vector<std::string>& g = it == seen.calls.end() ? none : it->second;
        EXPECT_EQ(g, w) << "frame " << f << ": " << Difference(g, w);
    }
    for (const auto& [frame, calls] : seen.calls) {
        EXPECT_EQ(want.calls.count(frame), 1u) << "calls for a frame never processed: " << frame;
    }
    EXPECT_EQ(seen.tableOnly, want.tableOnly)
        << "calls whose only words are the table: " << Difference(seen.tableOnly, want.tableOnly);

    // Carried calls reach the host on its own thread; 128 and 144 come
    // straight from the thread that ran the frame's body.
    ASSERT_EQ(got.bodyThreads.size(), static_cast<size_t>(frames));
    int wrongThreads = 0;
    for (const HostCall& c : got.calls) {
        if (!Compared(c.offset)) {
            continue;
        }
        const int32_t frame = FrameOf(c);
        const bool direct = c.offset == 128 || c.offset == 144;
        const uint32_t expected =
            direct && got.bodyThreads.count(frame) ? got.bodyThreads.at(frame) : got.hostThread;
        if (c.thread != expected && ++wrongThreads <= 5) {
            ADD_FAILURE() << Describe(c, got.table) << " for frame " << frame << " on thread "
                          << c.thread << ", expected " << expected
                          << (direct ? " (the body's)" : " (the host's)");
        }
    }
    EXPECT_EQ(wrongThreads, 0);
}

INSTANTIATE_TEST_SUITE_P(Deliverables, EveryEntry, fixture::AllWorkerCounts(),
                         fixture::WorkersName);

}  // namespace
}  // namespace fixture
