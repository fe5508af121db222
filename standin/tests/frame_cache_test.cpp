// The model of a host's frame cache: the tests of temporal bodies trust it to
// hold exactly what a host would hold and to spoil what a host would drop.
#include "standin/frame_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "standin/frame_source.h"
#include "standin/service_table.h"

namespace {

using standin::FrameCache;
using standin::FrameKeeping;
using standin::FrameSource;

// What the model is asked, in order, and the frames it must hold afterwards.
struct Step {
    enum Kind { Accept, Fetch, Drop, DropAll } kind;
    int32_t value;
    std::vector<int32_t> heldAfter;  // the most recent first
    bool foundBefore = false;        // Fetch: the frame was held already
};

struct CacheCase {
    const char* name;
    std::vector<Step> steps;
};

// A Fetch as the frame source does it: from the cache, or into it.
bool FetchInto(FrameCache& cache, int32_t frame) {
    if (cache.Find(frame) != nullptr) {
        return true;
    }
    cache.Insert(frame, 16);
    return false;
}

const CacheCase CacheCases[] = {
    {"OneFrameUntilAsked",
     {{Step::Fetch, 3, {3}},
      {Step::Fetch, 4, {4}},
      {Step::Fetch, 4, {4}, true},
      {Step::Fetch, 3, {3}}}},
    {"CountsBelowOneLeaveOne",
     {{Step::Accept, 0, {}}, {Step::Accept, -7, {}}, {Step::Fetch, 1, {1}}, {Step::Fetch, 2, {2}}}},
    {"DropsTheLeastRecentlyUsed",
     {{Step::Accept, 3, {}},
      {Step::Fetch, 0, {0}},
      {Step::Fetch, 1, {1, 0}},
      {Step::Fetch, 2, {2, 1, 0}},
      {Step::Fetch, 0, {0, 2, 1}, true},
      {Step::Fetch, 3, {3, 0, 2}},
      {Step::Fetch, 1, {1, 3, 0}}}},
    {"NeverShrinks",
     {{Step::Accept, 3, {}},
      {Step::Accept, 2, {}},
      {Step::Accept, 1, {}},
      {Step::Fetch, 5, {5}},
      {Step::Fetch, 6, {6, 5}},
      {Step::Fetch, 7, {7, 6, 5}},
      {Step::Fetch, 8, {8, 7, 6}}}},
    {"GrowsWithALargerRequest",
     {{Step::Fetch, 0, {0}},
      {Step::Accept, 2, {0}},
      {Step::Fetch, 1, {1, 0}},
      {Step::Fetch, 2, {2, 1}},
      {Step::Accept, 4, {2, 1}},
      {Step::Fetch, 3, {3, 2, 1}},
      {Step::Fetch, 4, {4, 3, 2, 1}},
      {Step::Fetch, 1, {1, 4, 3, 2}, true},
      {Step::Fetch, 5, {5, 1, 4, 3}}}},
    {"DropsOnRequest",
     {{Step::Accept, 4, {}},
      {Step::Fetch, 0, {0}},
      {Step::Fetch, 1, {1, 0}},
      {Step::Fetch, 2, {2, 1, 0}},
      {Step::Drop, 1, {2, 0}},
      {Step::Drop, 9, {2, 0}},
      {Step::Fetch, 1, {1, 2, 0}},
      {Step::DropAll, 0, {}},
      {Step::Fetch, 2, {2}}}},
};

class FrameCacheBookkeeping : public testing::TestWithParam<CacheCase> {};

TEST_P(FrameCacheBookkeeping, HoldsWhatAHostWouldHold) {
    FrameCache cache;
    int32_t largest = 1;
    for (size_t i = 0; i < GetParam().steps.size(); ++i) {
        const Step& s = GetParam().steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        switch (s.kind) {
            case Step::Accept:
                cache.Accept(s.value);
                largest = std::max(largest, s.value);
                break;
            case Step::Fetch:
                EXPECT_EQ(FetchInto(cache, s.value), s.foundBefore);
                break;
            case Step::Drop:
                cache.Drop(s.value);
                break;
            case Step::DropAll:
                cache.DropAll();
                break;
        }
        EXPECT_EQ(cache.Capacity(), largest);
        EXPECT_EQ(cache.Frames(), s.heldAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameCacheBookkeeping, testing::ValuesIn(CacheCases),
                         [](const testing::TestParamInfo<CacheCase>& info) {
                             return std::string(info.param.name);
                         });

// A held frame is served at its address with its bytes; a dropped frame's
// memory holds garbage at once and stays readable.
TEST(FrameCache, ServesAtTheSameAddressAndSpoilsWhatItDrops) {
    FrameCache cache;
    cache.Accept(2);
    constexpr size_t Small = 24;
    uint8_t* first = cache.Insert(10, Small);
    std::memset(first, 0x10, Small);
    uint8_t* second = cache.Insert(11, Small);
    std::memset(second, 0x11, Small);
    EXPECT_NE(first, second);
    EXPECT_EQ(cache.Find(10), first);
    EXPECT_EQ(first[Small - 1], 0x10);

    // Frame 11 is now the least recent; a frame too large for its memory
    // gets memory of its own, so what 11's memory holds is the garbage.
    uint8_t* large = cache.Insert(12, 4 * Small);
    EXPECT_NE(large, second);
    EXPECT_EQ(cache.Find(11), nullptr);
    for (size_t i = 0; i < Small; ++i) {
        ASSERT_EQ(second[i], FrameCache::GarbageByte(1, i)) << i;
    }
    // Memory that fits is used again: the dropped frame's address then holds
    // another frame, still not the dropped one.
    cache.Drop(10);
    EXPECT_EQ(first[0], FrameCache::GarbageByte(2, 0));
    uint8_t* again = cache.Insert(13, Small);
    EXPECT_TRUE(again == first || again == second);
}

TEST(FrameCache, GarbageIsNoFramesContent) {
    // A body that reads a dropped frame must not find the right bytes there
    // by luck: the garbage agrees with a frame's content no more often than
    // chance would have it, and differs from one drop to the next.
    constexpr int32_t LineBytes = 4 * 64 + 12;
    constexpr int32_t Rows = 16;
    for (uint32_t drop = 1; drop < 40; ++drop) {
        for (int32_t frame = 0; frame < 6; ++frame) {
            int same = 0;
            for (int32_t at = 0; at < Rows * LineBytes; ++at) {
                same += FrameCache::GarbageByte(drop, static_cast<size_t>(at)) ==
                        FrameSource::SourceByte(frame, at / LineBytes, at % LineBytes);
            }
            EXPECT_LT(same, Rows * LineBytes / 64) << "drop " << drop << ", frame " << frame;
        }
        for (size_t at = 0; at < 256; ++at) {
            ASSERT_NE(FrameCache::GarbageByte(drop, at), FrameCache::GarbageByte(drop + 1, at));
        }
    }
}

standin::ClipFormat Clip() {
    standin::ClipFormat clip;
    clip.Width = 6;
    clip.Height = 3;
    clip.LineBytes = 6 * 4 + 5;
    clip.FrameCount = 8;
    return clip;
}

size_t FrameBytes(const standin::ClipFormat& clip) {
    return static_cast<size_t>(clip.Height) * static_cast<size_t>(clip.LineBytes);
}

bool HoldsFrame(const uint8_t* p, int32_t frame, const standin::ClipFormat& clip) {
    for (int32_t row = 0; row < clip.Height; ++row) {
        for (int32_t b = 0; b < clip.LineBytes; ++b) {
            if (p[row * clip.LineBytes + b] != FrameSource::SourceByte(frame, row, b)) {
                return false;
            }
        }
    }
    return true;
}

// The frame service on the host's cache: the address a body was given holds
// the frame while the cache holds it, and something else once it dropped it.
TEST(FrameSourceHostCache, AddressHoldsTheFrameExactlyWhileCached) {
    const standin::ClipFormat clip = Clip();
    FrameSource source(clip);
    EXPECT_EQ(source.Keeping(), FrameKeeping::HostCache);
    EXPECT_EQ(source.CacheCapacity(), 1);
    source.AcceptCacheRequest(3);
    const uint8_t* f0 = source.Fetch(0, nullptr, nullptr);
    const uint8_t* f1 = source.Fetch(1, nullptr, nullptr);
    const uint8_t* f2 = source.Fetch(2, nullptr, nullptr);
    EXPECT_EQ(source.Fetch(0, nullptr, nullptr), f0);
    EXPECT_TRUE(HoldsFrame(f0, 0, clip));
    EXPECT_TRUE(HoldsFrame(f1, 1, clip));
    const uint8_t* f3 = source.Fetch(3, nullptr, nullptr);  // drops frame 1
    EXPECT_EQ(source.CachedFrames(), (std::vector<int32_t>{3, 0, 2}));
    EXPECT_TRUE(HoldsFrame(f3, 3, clip));
    EXPECT_FALSE(HoldsFrame(f1, 1, clip));
    EXPECT_TRUE(HoldsFrame(f0, 0, clip));
    EXPECT_TRUE(HoldsFrame(f2, 2, clip));
    // Asked again, the dropped frame is made afresh, right.
    EXPECT_TRUE(HoldsFrame(source.Fetch(1, nullptr, nullptr), 1, clip));
}

// Whatever changes the frames' content drops them: no stale frame is served
// and a kept address shows the change.
TEST(FrameSourceHostCache, ChangesOfTheClipDropTheFrames) {
    const standin::ClipFormat clip = Clip();
    struct Change {
        const char* name;
        void (*apply)(FrameSource&);
        std::vector<int32_t> heldAfter;
    };
    const Change changes[] = {
        {"edit", [](FrameSource& s) { s.EditClip(); }, {}},
        {"format", [](FrameSource& s) { s.SetFormat(Clip()); }, {}},
        {"override",
         [](FrameSource& s) {
             s.SetOverride(4, {false, 0, 2});
         },
         {5}},
        {"clear overrides", [](FrameSource& s) { s.ClearOverrides(); }, {}},
        {"keeping", [](FrameSource& s) { s.SetKeeping(FrameKeeping::HostCache); }, {}},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        FrameSource source(clip);
        source.AcceptCacheRequest(2);
        const uint8_t* f4 = source.Fetch(4, nullptr, nullptr);
        source.Fetch(5, nullptr, nullptr);
        const std::vector<uint8_t> before(f4, f4 + FrameBytes(clip));
        change.apply(source);
        EXPECT_EQ(source.CachedFrames(), change.heldAfter);
        EXPECT_NE(std::memcmp(f4, before.data(), before.size()), 0);
    }
}

TEST(FrameSourceHostCache, HostsOwnCopyLeavesTheCacheAlone) {
    const standin::ClipFormat clip = Clip();
    FrameSource source(clip);
    const uint8_t* kept = source.Fetch(2, nullptr, nullptr);
    std::vector<uint8_t> copy(FrameBytes(clip));
    for (int32_t frame : {3, 4, 2}) {
        ASSERT_TRUE(source.CopyFrame(frame, copy.data()));
        EXPECT_TRUE(HoldsFrame(copy.data(), frame, clip));
    }
    EXPECT_FALSE(source.CopyFrame(clip.FrameCount, copy.data()));
    EXPECT_EQ(source.CachedFrames(), std::vector<int32_t>{2});
    EXPECT_TRUE(HoldsFrame(kept, 2, clip));
}

TEST(FrameSourceRing, IgnoresTheCacheRequestAndMakesEveryFrameAfresh) {
    const standin::ClipFormat clip = Clip();
    FrameSource source(clip, FrameKeeping::Ring);
    source.AcceptCacheRequest(40);
    const uint8_t* first = source.Fetch(1, nullptr, nullptr);
    for (int i = 1; i < FrameSource::RingSize; ++i) {
        EXPECT_NE(source.Fetch(1, nullptr, nullptr), first);
    }
    EXPECT_TRUE(HoldsFrame(first, 1, clip));
    source.Fetch(6, nullptr, nullptr);  // the ring comes round to the first buffer
    EXPECT_TRUE(HoldsFrame(first, 6, clip));
    EXPECT_TRUE(source.CachedFrames().empty());
}

// Service 176 of the stand-in's table sizes the cache with the count it is
// asked for, whenever the answer is a yes, from the default or a handler, up
// to the most the host grants; a host that grants nothing answers no.
TEST(ServiceTableFrameCache, GrowsWithEveryAcceptedRequestUpToTheGrant) {
    using CacheRequest = uint32_t(__cdecl*)(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);
    constexpr int32_t Any = standin::ServiceTable::GrantEveryRequest;
    standin::ServiceTable services;
    auto entry176 = reinterpret_cast<CacheRequest>(services.Table()->entries[176 / 4]);
    struct Request {
        bool byHandler;   // false: the default answers
        uint32_t answer;  // the handler's, or what the default must answer
        int32_t count;
        int32_t grantLimit;
        int32_t capacityAfter;
    };
    const Request requests[] = {
        {false, 1, 5, Any, 5},           {false, 1, 3, Any, 5},  {true, 0, 9, Any, 5},
        {true, 0x1760'0009u, 9, Any, 9}, {false, 1, -2, Any, 9}, {false, 1, 12, Any, 12},
        {false, 0, 20, 0, 12},           {true, 1, 20, 0, 12},   {false, 1, 20, 15, 15},
        {true, 7, 30, 18, 18},           {false, 1, 24, 40, 24},
    };
    for (const Request& r : requests) {
        SCOPED_TRACE(testing::Message() << r.count << " frames, at most " << r.grantLimit);
        services.SetCacheGrantLimit(r.grantLimit);
        if (!r.byHandler) {
            services.ClearHandler(176);
        } else {
            services.SetHandler(176, [&r](const std::vector<uint32_t>&) { return r.answer; });
        }
        EXPECT_EQ(entry176(0, 64, 32, static_cast<uint32_t>(r.count), 0), r.answer);
        EXPECT_EQ(services.Frames().CacheCapacity(), r.capacityAfter);
    }
}

}  // namespace
