// The frames the main body runs on the host's own thread: a call that does not move forward (a step
// back), and a clip of one frame, run the main body there with the proxy table in place, the frame
// service writing the frame's size straight into the host's FrameProcInfo. (The last frames of a
// clip played forward, which come from the workers however few they are, are the catalogue's Window
// rows, tests/fixture/catalog_window.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "base/service_table.h"
#include "tests/fixture/case_catalog.h"
#include "tests/fixture/case_player.h"
#include "tests/fixture/expected_paths.h"
#include "tests/fixture/same_as_body.h"

namespace fixture {
namespace {

using namespace tarvex;

class DirectPath : public testing::TestWithParam<int> {};

// The main body runs once, on the host's thread, with the host's own table
// and the proxy table as its services, and the host's table has its own
// services again after it.
TEST_P(DirectPath, StepsBackAndAClipOfOneFrameRunTheBodyDirectly) {
    const int n = GetParam();
    const struct {
        const char* name;
        int32_t frameCount;
    } clips[] = {{"StepsBack", 10}, {"ClipOfOneFrame", 1}};
    for (const auto& clip : clips) {
        SCOPED_TRACE(clip.name);
        Case c = SmallCase(clip.name, clip.frameCount);
        c.format = SmallClip(clip.frameCount);
        for (int32_t f = clip.frameCount - 1; f >= 0; --f) {
            c.script.push_back(Process(f));
            c.overrides[f] = standin::FrameOverride{false, 30 + f % 7, 5 + f % 6};
        }
        const std::vector<Path> paths = ExpectedPaths(c, n);
        ASSERT_EQ(std::count(paths.begin(), paths.end(), Path::Direct),
                  static_cast<std::ptrdiff_t>(paths.size()));
        const std::vector<Outcome> body = RunCase(BodyAlonePath(), c, 0);

        CasePlayer player(RigPlugin(n), c, n);
        ASSERT_TRUE(player.Ready());
        Session& session = player.session();
        standin::Host& host = player.Host();
        bool inHostsRecord = false;
        host.Services().SetHandler(FrameServiceOffset, [&](const std::vector<uint32_t>& args) {
            const auto* width = reinterpret_cast<const uint8_t*>(args[3]);
            const auto* info =
                reinterpret_cast<const FrameProcInfo*>(width - offsetof(FrameProcInfo, Width));
            inHostsRecord = args[4] == args[3] + 4 && info->Image == host.ImageBuffer() &&
                            static_cast<uint32_t>(info->Frame) == args[2];
            return host.Services().DefaultAnswer(FrameServiceOffset, args);
        });
        std::vector<Outcome> plugin;
        for (const Action& a : c.script) {
            SCOPED_TRACE(a.frame);
            inHostsRecord = false;
            plugin.push_back(*player.Play(a));
            const Outcome& got = plugin.back();
            ASSERT_EQ(got.frameServices, 1u);
            EXPECT_TRUE(inHostsRecord);
            ASSERT_EQ(got.bodyRuns.size(), 1u);
            EXPECT_EQ(got.bodyRuns[0].body, 0) << "not the main body";
            const ProbeProcess& ran = LastProcess(*session.Main());
            EXPECT_EQ(ran.frame, a.frame);
            EXPECT_EQ(ran.threadId, host.ThreadId());
            EXPECT_EQ(ran.table, session.table());
            EXPECT_TRUE(session.InPlugin(ran.hostServices));
            EXPECT_EQ(session.table()->HostServices, host.ServiceTablePointer());
        }
        EXPECT_EQ(session.CopyProcessCalls(), 0);
        ExpectSameAsBody(c, n, body, plugin);
    }
}

INSTANTIATE_TEST_SUITE_P(Deliverables, DirectPath, AllWorkerCounts(), WorkersName);

}  // namespace
}  // namespace fixture
