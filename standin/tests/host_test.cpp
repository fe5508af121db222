// The host's processing call against a body whose behaviour is known: the
// source it hands over, the buffers it reads back and the record it carries.
#include "standin/host.h"

#include <gtest/gtest.h>

#include <map>

#include "standin/tests/fixture_body.h"

namespace {

// Runs a host against a fixture module whose callback results, pixel transform and one service
// call per frame are known in advance, so everything the host hands back can be computed
// separately. Each full run keeps the order Init, Process, Update, Exit on one host and reads the
// service log last, because the log collects over the whole run. The tests share one small clip of
// frames 0 to 5. The last test covers a module that cannot be loaded.
std::string FixturePath() {
    return standin::BuildPath("standin-fixtures/standin_fixture.dll");
}

// Rows are 84 bytes: 64 of pixels and 20 of padding. The padding keeps row stride and pixel width
// apart, so a mix-up of the two shows in the compared bytes.
standin::ClipFormat SmallClip() {
    standin::ClipFormat clip;
    clip.Width = clip.MaxWidth = 16;
    clip.Height = clip.MaxHeight = 8;
    clip.LineBytes = 16 * 4 + 20;
    clip.FrameCount = 6;
    return clip;
}

TEST(Host, ProcessesFramesAsTheSourceModeSays) {
    const standin::ClipFormat clip = SmallClip();
    for (standin::SourceMode mode :
         {standin::SourceMode::CopySource, standin::SourceMode::Poison}) {
        SCOPED_TRACE(static_cast<int>(mode));
        standin::HostOptions options;
        options.source = mode;
        standin::Host host(FixturePath(), clip, options);
        ASSERT_TRUE(host.Loaded()) << host.LoadError();
        EXPECT_EQ(host.Table()->HostServices, host.ServiceTablePointer());
        EXPECT_EQ(host.Init(), fixture::InitResult);
        for (int32_t frame : {0, 1, 4, 5}) {
            SCOPED_TRACE(frame);
            const standin::ProcessResult r = host.Process(frame);
            ASSERT_TRUE(r.called);
            EXPECT_EQ(r.result, fixture::ProcessResultBase + frame);
            EXPECT_EQ(r.exchanged, frame % 2 == 1);
            EXPECT_FALSE(r.foreignImage);
            EXPECT_EQ(standin::FirstOpaqueMismatch(r.info), -1);
            EXPECT_EQ(r.info.HostHandle, clip.HostHandle);
            ASSERT_EQ(r.width, clip.Width);
            ASSERT_EQ(r.height, clip.Height);
            // Returned pixels are packed without the padding: 16 * 4 * 8 = 512 bytes, though the
            // source takes 84 * 8 = 672.
            ASSERT_EQ(r.pixels.size(), static_cast<size_t>(clip.Width * 4 * clip.Height));
            for (int32_t row = 0; row < clip.Height; ++row) {
                for (int32_t b = 0; b < clip.Width * 4; ++b) {
                    // With Poison the body is expected to have read the poison byte everywhere, so
                    // the expected output no longer depends on frame, row or column.
                    const uint8_t source = mode == standin::SourceMode::Poison
                                               ? standin::PoisonImageByte
                                               : standin::FrameSource::SourceByte(frame, row, b);
                    ASSERT_EQ(r.pixels[row * clip.Width * 4 + b], fixture::Processed(source));
                }
            }
        }
        EXPECT_EQ(host.Update(1), std::nullopt);
        EXPECT_EQ(host.Exit(), fixture::ExitResult);
        const std::vector<standin::ServiceCall> calls = host.Log().ByOffset(fixture::ServiceOffset);
        ASSERT_EQ(calls.size(), 4u);
        // One call per processed frame, in order: index 2 belongs to the third frame of the list,
        // which is frame 4.
        EXPECT_EQ(calls[2].args, std::vector<uint32_t>{4});
        EXPECT_EQ(calls[2].threadId, host.ThreadId());
        EXPECT_EQ(host.Log().Size(), 4u);  // the host's own source copies are not service calls
    }
}

TEST(Host, ClipOrderDoesNotChangeAFramesOutput) {
    const standin::ClipFormat clip = SmallClip();
    standin::Host host(FixturePath(), clip);
    ASSERT_TRUE(host.Loaded());
    std::map<int32_t, uint64_t> sequential;
    for (const standin::ProcessResult& r :
         host.RunClip(standin::MakeOrder(standin::Order::Sequential, 6))) {
        sequential[r.frame] = r.checksum;
    }
    EXPECT_EQ(sequential.size(), 6u);
    for (standin::Order order : {standin::Order::Reverse, standin::Order::Random}) {
        const std::vector<int32_t> frames = standin::MakeOrder(order, 6, 7);
        // A shuffle that happened to give the sequential order would make the checksum comparison
        // below prove nothing.
        EXPECT_NE(frames, standin::MakeOrder(standin::Order::Sequential, 6));
        for (const standin::ProcessResult& r : host.RunClip(frames)) {
            EXPECT_EQ(r.checksum, sequential[r.frame]) << r.frame;
        }
    }
}

TEST(Host, MissingModuleIsReportedNotFatal) {
    standin::Host host(standin::BuildPath("standin-fixtures/absent.dll"), SmallClip());
    EXPECT_FALSE(host.ModuleLoaded());
    EXPECT_FALSE(host.Loaded());
    EXPECT_NE(host.LoadError(), 0u);
    EXPECT_EQ(host.Init(), std::nullopt);
    EXPECT_FALSE(host.Process(0).called);
}

}  // namespace
