// Temporal bodies, the filters users most want to run in parallel: each call
// reads the 2R + 1 frames around its own through the host's frame service
// and holds their addresses until its last fetch. On a host whose cache holds
// exactly what it was asked for, each deliverable must give every frame the
// body alone gives, in order and out of it; that needs a cache for all the
// workers' bodies at once, not for one.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>

#include "testbody/tarvex_controls.h"
#include "tests/fixture/case_catalog.h"
#include "tests/fixture/same_as_body.h"

namespace fixture {
namespace {

// Several steps, frames whose window reaches past either end of the clip,
// and a tail shorter than a step, which runs directly.
int32_t ClipFor(int workers, int32_t radius) {
    return 3 * workers + 2 * radius + 2;
}

enum class Order { Sequential, Random };

Case TemporalCase(int workers, int32_t radius, Order order) {
    const int32_t frames = ClipFor(workers, radius);
    Case c = SmallCase(order == Order::Sequential ? "Sequential" : "Random", frames);
    c.valuesA.push_back({tarvex::ValueTemporalRadius, radius});
    if (order == Order::Sequential) {
        AppendFrames(c, Frames(0, frames - 1));
    } else {
        std::mt19937 random(20261218u + 97u * workers + static_cast<uint32_t>(radius));
        std::uniform_int_distribution<int32_t> frame(0, frames - 1);
        for (int i = 0; i < 4 * frames; ++i) {
            c.script.push_back(Process(frame(random)));
        }
    }
    return c;
}

class Temporal : public testing::TestWithParam<std::tuple<int, int32_t, Order>> {};

TEST_P(Temporal, EveryFrameAsTheBodyAloneOnAHostsFrameCache) {
    const auto [workers, radius, order] = GetParam();
    ExpectCaseHolds(TemporalCase(workers, radius, order), workers);
}

INSTANTIATE_TEST_SUITE_P(Deliverables, Temporal,
                         testing::Combine(AllWorkerCounts(), testing::Values(1, 2, 5),
                                          testing::Values(Order::Sequential, Order::Random)),
                         [](const testing::TestParamInfo<Temporal::ParamType>& info) {
                             const int workers = std::get<0>(info.param);
                             const int32_t radius = std::get<1>(info.param);
                             const bool sequential = std::get<2>(info.param) == Order::Sequential;
                             return WorkersLabel(workers) + "_Radius" + std::to_string(radius) +
                                    (sequential ? "_Sequential" : "_Random");
                         });

}  // namespace
}  // namespace fixture
