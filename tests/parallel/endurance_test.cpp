// Long runs of each deliverable: a randomised play of a clip with seeks,
// updates and service calls that must stay equal to the body alone throughout.
// (The repeated lives from load to free are in lives_test.cpp.)
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "testbody/tarvex_controls.h"
#include "tests/fixture/case_catalog.h"
#include "tests/fixture/same_as_body.h"
#include "tests/fixture/watchdog.h"

namespace fixture {
namespace {

constexpr int32_t EnduranceFrames = 400;
constexpr int EnduranceCalls = 20000;

// Runs of consecutive frames from random places, single seeks back and
// ahead, and now and then new switches with their update call: the services
// the body calls, where it leaves its result, its tint and its B values. The
// host works on its own for a random while after some calls, mostly short,
// now and then long: whatever the host's timing, the frames are the body's.
Case RandomisedPlay(int n) {
    Case c = SmallCase("RandomisedPlay", EnduranceFrames);
    std::mt19937 random(0xB2E1u + static_cast<uint32_t>(n));
    auto below = [&random](int32_t bound) {
        return std::uniform_int_distribution<int32_t>(0, bound - 1)(random);
    };
    const int32_t serviceMasks[] = {0, tarvex::Service20 | tarvex::Service128,
                                    static_cast<int32_t>(tarvex::AllServices)};
    int calls = 0;
    while (calls < EnduranceCalls) {
        switch (below(8)) {
            case 0:
                c.script.push_back(SetValueA(tarvex::ValueProcessServices, serviceMasks[below(3)]));
                c.script.push_back(SetValueA(tarvex::ValueExchange, below(3)));
                c.script.push_back(Update(below(1000)));
                break;
            case 1:
                c.script.push_back(SetValueA(tarvex::ValueTint, below(256)));
                c.script.push_back(SetValueB(below(tarvex::ValueCountB), below(100)));
                c.script.push_back(Update(below(1000)));
                break;
            case 2:
                c.script.push_back(Process(below(EnduranceFrames)));
                ++calls;
                break;
            case 3:
                c.script.push_back(Pause(below(8) == 0 ? 10000 + below(20000) : below(1500)));
                break;
            default: {
                const int32_t start = below(EnduranceFrames);
                const int32_t length = 1 + below(6 * n);
                for (int32_t f = start; f < EnduranceFrames && f < start + length; ++f) {
                    c.script.push_back(Process(f));
                    ++calls;
                }
                break;
            }
        }
    }
    return c;
}

class Endurance : public ::testing::TestWithParam<int> {};

TEST_P(Endurance, LongRandomisedPlayStaysEqualToTheBody) {
    const int n = GetParam();
    // Below the test program's own limit, so that the part that hung is named.
    const fixture::Watchdog watchdog(120 * 1000, "the randomised play of W" + std::to_string(n));
    ExpectCaseHolds(RandomisedPlay(n), n);
}

INSTANTIATE_TEST_SUITE_P(Deliverables, Endurance, AllWorkerCounts(), WorkersName);

}  // namespace
}  // namespace fixture
