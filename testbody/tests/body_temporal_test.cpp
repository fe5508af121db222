// The temporal mode, driven alone by the stand-in host: it asks the host's
// cache for its frames before it fetches them, fetches the clamped frames
// around its own, holds their addresses until its last fetch, and every
// byte of every fetched frame shows in the output. The equivalence tests of
// temporal bodies through Brennik rely on all of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/service_table.h"
#include "standin/host.h"
#include "testbody/tarvex_controls.h"

namespace tarvex_test {
namespace {

using tarvex::ValueTemporalRadius;

constexpr int32_t FrameCount = 12;

standin::ClipFormat Clip(int32_t frames = FrameCount) {
    standin::ClipFormat clip;
    clip.Width = clip.MaxWidth = 9;
    clip.Height = clip.MaxHeight = 4;
    clip.LineBytes = 9 * 4 + 7;  // padded rows: padding is read too
    clip.FrameCount = frames;
    return clip;
}

uint32_t Word(const void* p) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
}

struct TemporalHost {
    explicit TemporalHost(int32_t radius, const standin::ClipFormat& clip = Clip())
        : host(standin::BodyPath("tarvex.dll"), clip) {
        EXPECT_TRUE(host.Loaded()) << host.LoadError();
        host.Table()->ValuesA[ValueTemporalRadius] = radius;
        host.Init();
    }
    ~TemporalHost() { host.Exit(); }
    standin::Host host;
};

TEST(TemporalBody, AsksTheCacheThenFetchesTheClampedFramesAroundItsOwn) {
    struct Case {
        int32_t radius;
        int32_t frame;
        std::vector<int32_t> fetched;
    };
    const Case cases[] = {
        {0, 4, {}},
        {1, 0, {0, 0, 1}},
        {1, 5, {4, 5, 6}},
        {2, 1, {0, 0, 1, 2, 3}},
        {2, 11, {9, 10, 11, 11, 11}},
        {5, 6, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {5, 2, {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7}},
        {40, 6, {0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 11, 11, 11}},  // at most 8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("radius " + std::to_string(c.radius) + ", frame " + std::to_string(c.frame));
        TemporalHost t(c.radius);
        standin::Host& host = t.host;
        host.Log().Clear();
        ASSERT_TRUE(host.Process(c.frame).called);
        const std::vector<standin::ServiceCall> calls = host.Log().Snapshot();
        if (c.fetched.empty()) {
            EXPECT_TRUE(calls.empty());
            continue;
        }
        ASSERT_EQ(calls.size(), 1 + c.fetched.size());
        const standin::ClipFormat clip = host.Format();
        const uint32_t table = Word(host.Table());
        EXPECT_EQ(calls[0].offset, CacheRequestOffset);
        EXPECT_EQ(calls[0].args,
                  (std::vector<uint32_t>{table, static_cast<uint32_t>(clip.MaxWidth),
                                         static_cast<uint32_t>(clip.MaxHeight),
                                         static_cast<uint32_t>(c.fetched.size()), 0}));
        for (size_t k = 0; k < c.fetched.size(); ++k) {
            const standin::ServiceCall& call = calls[1 + k];
            EXPECT_EQ(call.offset, FrameServiceOffset) << k;
            ASSERT_EQ(call.args.size(), 5u);
            EXPECT_EQ(call.args[0], table);
            EXPECT_EQ(call.args[1], clip.HostHandle);
            EXPECT_EQ(static_cast<int32_t>(call.args[2]), c.fetched[k]) << k;
            EXPECT_NE(call.args[3], 0u);
            EXPECT_NE(call.args[4], 0u);
        }
        EXPECT_EQ(host.Services().Frames().CacheCapacity(), static_cast<int32_t>(c.fetched.size()));
    }
}

// A frame service that hands out the right frames, except one byte of the
// k-th fetch of each processing call.
class SpoiltFetch {
  public:
    SpoiltFetch(standin::Host& host, int spoiltFetch, size_t spoiltByte)
        : host_(host), spoiltFetch_(spoiltFetch), spoiltByte_(spoiltByte) {
        host.Services().SetHandler(FrameServiceOffset,
                                   [this](const std::vector<uint32_t>& a) { return Serve(a); });
    }

  private:
    uint32_t Serve(const std::vector<uint32_t>& args) {
        const standin::ClipFormat clip = host_.Format();
        auto* w = reinterpret_cast<int32_t*>(static_cast<uintptr_t>(args[3]));
        auto* h = reinterpret_cast<int32_t*>(static_cast<uintptr_t>(args[4]));
        const uint8_t* frame = host_.Frames().Fetch(static_cast<int32_t>(args[2]), w, h);
        const int fetch = fetches_++;
        if (fetch != spoiltFetch_ || frame == nullptr) {
            return Word(frame);
        }
        copy_.assign(frame, frame + static_cast<size_t>(clip.Height) * clip.LineBytes);
        copy_.at(spoiltByte_) ^= 0x01;
        return Word(copy_.data());
    }

    standin::Host& host_;
    int spoiltFetch_;
    size_t spoiltByte_;
    int fetches_ = 0;
    std::vector<uint8_t> copy_;
};

TEST(TemporalBody, OneWrongByteOfAnyFetchedFrameShows) {
    constexpr int32_t Radius = 2;
    constexpr int32_t Frame = 5;
    const standin::ClipFormat clip = Clip();
    const size_t lastRow = static_cast<size_t>(clip.Height - 1) * clip.LineBytes;
    const size_t bytes[] = {0, static_cast<size_t>(clip.LineBytes) + 4 * clip.Width + 2,
                            lastRow + clip.LineBytes - 1};
    uint64_t right = 0;
    {
        TemporalHost t(Radius);
        right = t.host.Process(Frame).checksum;
    }
    for (int fetch = 0; fetch < 2 * Radius + 1; ++fetch) {
        for (size_t byte : bytes) {
            SCOPED_TRACE("fetch " + std::to_string(fetch) + ", byte " + std::to_string(byte));
            TemporalHost t(Radius);
            SpoiltFetch spoilt(t.host, fetch, byte);
            EXPECT_NE(t.host.Process(Frame).checksum, right);
        }
    }
}

// A host that keeps a single frame drops each fetched frame as the next is
// fetched; a body that holds the addresses until its last fetch then reads
// garbage. Where every fetch is the same frame nothing is dropped.
TEST(TemporalBody, HoldsTheFramesUntilItsLastFetch) {
    struct Case {
        const char* name;
        int32_t frames;
        bool differs;
    };
    for (const Case& c : {Case{"several frames", FrameCount, true}, Case{"one frame", 1, false}}) {
        SCOPED_TRACE(c.name);
        uint64_t kept = 0;
        {
            TemporalHost t(3, Clip(c.frames));
            kept = t.host.Process(0).checksum;
        }
        TemporalHost t(3, Clip(c.frames));
        t.host.Services().SetHandler(CacheRequestOffset, [](const std::vector<uint32_t>&) {
            return 0u;  // refused: the cache keeps one frame
        });
        const standin::ProcessResult r = t.host.Process(0);
        EXPECT_EQ(t.host.Services().Frames().CacheCapacity(), 1);
        EXPECT_EQ(r.checksum != kept, c.differs);
    }
}

}  // namespace
}  // namespace tarvex_test
