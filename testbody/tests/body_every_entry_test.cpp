// The every-entry mode, driven alone by the stand-in host: one call of each
// entry (three of 208) with the entry's own words, made from the frame and
// the body's table as the controls say, and every answer in the output. The
// test of every entry through Brennik compares against exactly this.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "standin/host.h"
#include "standin/service_signatures.h"
#include "testbody/tarvex_controls.h"

namespace tarvex_test {
namespace {

using namespace tarvex;

uint32_t Word(const void* p) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
}

struct EveryEntryHost {
    EveryEntryHost() : host(standin::BodyPath("tarvex.dll"), standin::ClipFormat{}) {
        EXPECT_TRUE(host.Loaded()) << host.LoadError();
        host.Table()->ValuesA[ValueEveryEntry] = 1;
        host.Init();
        host.Log().Clear();
    }
    ~EveryEntryHost() { host.Exit(); }
    standin::Host host;
};

// The calls the controls describe for one frame, in table order.
std::vector<std::pair<int, std::vector<uint32_t>>> Expected(int32_t frame, uint32_t table,
                                                            uint32_t hostHandle) {
    std::vector<std::pair<int, std::vector<uint32_t>>> calls;
    for (const standin::ServiceSignature& s : standin::ServiceSignatures) {
        if (EveryEntrySkips(s.offset)) {
            continue;
        }
        const bool variadic = s.argCount == standin::VariadicArgs;
        const int words = variadic ? EveryEntryWords208 : s.argCount;
        std::vector<uint32_t> args;
        for (int p = 0; p < words; ++p) {
            args.push_back(EveryEntryTableAt(frame, s.offset, p, words)
                               ? table
                               : EveryEntryWord(frame, s.offset, p));
        }
        if (s.offset == 144) {
            args[0] = table;
        } else if (s.offset == 180) {
            args[0] = table;
            args[1] = hostHandle;
        }
        if (!variadic) {
            calls.push_back({s.offset, args});
            continue;
        }
        for (const int count : EveryEntryCounts208) {
            std::vector<uint32_t> counted = {static_cast<uint32_t>(count)};
            counted.insert(counted.end(), args.begin(), args.begin() + count);
            calls.push_back({s.offset, counted});
        }
    }
    return calls;
}

TEST(EveryEntryBody, CallsEachEntryWithItsOwnWordsOnce) {
    EveryEntryHost e;
    standin::Host& host = e.host;
    const uint32_t table = Word(host.Table());
    size_t tableWords = 0;
    for (int32_t frame : {0, 1, 2, 7}) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        host.Log().Clear();
        ASSERT_TRUE(host.Process(frame).called);
        const std::vector<standin::ServiceCall> calls = host.Log().Snapshot();
        const auto expected = Expected(frame, table, host.Format().HostHandle);
        ASSERT_EQ(calls.size(), expected.size());
        for (size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].offset, expected[i].first) << i;
            EXPECT_EQ(calls[i].args, expected[i].second) << "offset " << calls[i].offset;
            EXPECT_EQ(calls[i].threadId, host.ThreadId());
            for (uint32_t w : calls[i].args) {
                tableWords += w == table ? 1 : 0;
            }
        }
    }
    EXPECT_GT(tableWords, 60u) << "the table is passed in many places";
}

// The controls themselves: each word names its frame and entry, no word of
// one entry passes for another's, and over four frames the table takes each
// position of each entry while every call of several words keeps one of its
// frame's words.
TEST(EveryEntryBody, WordsNameTheirFrameAndTheTableVisitsEveryPosition) {
    for (const standin::ServiceSignature& s : standin::ServiceSignatures) {
        const int words = s.argCount == standin::VariadicArgs ? EveryEntryWords208 : s.argCount;
        std::vector<bool> visited(words, false);
        for (int32_t frame : {0, 1, 2, 3, 1000}) {
            int frameWords = 0;
            for (int p = 0; p < words; ++p) {
                const uint32_t w = EveryEntryWord(frame, s.offset, p);
                ASSERT_TRUE(IsEveryEntryWord(w, s.offset));
                ASSERT_FALSE(IsEveryEntryWord(w, s.offset + 4));
                ASSERT_EQ(EveryEntryFrame(w), frame);
                const bool table = EveryEntryTableAt(frame, s.offset, p, words);
                frameWords += table ? 0 : 1;
                visited[p] = visited[p] || table;
            }
            EXPECT_TRUE(words == 1 || frameWords > 0) << "offset " << s.offset;
        }
        for (int p = 0; p < words; ++p) {
            EXPECT_TRUE(visited[p]) << "offset " << s.offset << ", position " << p;
        }
    }
}

TEST(EveryEntryBody, EachAnswerAndEachMissingEntryShowsInTheOutput) {
    uint64_t plain = 0;
    {
        EveryEntryHost e;
        plain = e.host.Process(3).checksum;
    }
    for (int offset : {0, 20, 144, 168, 180, 208, 228}) {
        SCOPED_TRACE("offset " + std::to_string(offset));
        {
            EveryEntryHost e;
            e.host.Services().SetHandler(offset,
                                         [](const std::vector<uint32_t>&) { return 0x0BADu; });
            EXPECT_NE(e.host.Process(3).checksum, plain);
        }
        // A table of the host's entries with this one missing.
        EveryEntryHost e;
        HostServiceTable holed{};
        std::copy_n(e.host.ServiceTablePointer()->entries, ServiceEntryCount, holed.entries);
        holed.entries[offset / 4] = nullptr;
        e.host.Table()->HostServices = &holed;
        EXPECT_NE(e.host.Process(3).checksum, plain);
        EXPECT_EQ(e.host.Log().Count(offset), 0u);
        EXPECT_EQ(e.host.Log().Size(), Expected(3, 0, 0).size() - (offset == 208 ? 3 : 1));
    }
}

}  // namespace
}  // namespace tarvex_test
