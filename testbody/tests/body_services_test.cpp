// Host services called on request: the right ones, with arguments derived
// from the frame, and with their answers showing where they should.
#include <gtest/gtest.h>

#include <cstring>

#include "body_fixture.h"

namespace tarvex_test {
namespace {

using namespace tarvex;
using U = uint32_t;

// A host of our own: each entry records its arguments and gives its answer.
struct FakeHost {
    // All arrays share one index, the position in ServiceOffsets: 0 is service 20 and 10 is
    // service 204. Five arguments are the most a service here takes.
    int calls[ServiceKinds];
    U args[ServiceKinds][5];
    int32_t answers[ServiceKinds];
    int32_t width200;
    int32_t height200;
    uint8_t image200[16];
    bool null200;
    int32_t callbackResult204;
};
// Global because the entries are plain functions with no context argument; SetUp clears it before
// each test.
FakeHost Host;

int32_t Note(int i, std::initializer_list<U> a) {
    // Calls add up, but a later call overwrites the arguments of an earlier one, so args describes
    // just the last call.
    ++Host.calls[i];
    int n = 0;
    for (U v : a) {
        Host.args[i][n++] = v;
    }
    return Host.answers[i];
}

int32_t __cdecl S20(U a) {
    return Note(0, {a});
}
int32_t __cdecl S92(U a, U b) {
    return Note(1, {a, b});
}
int32_t __cdecl S100(U a) {
    return Note(2, {a});
}
int32_t __cdecl S112(U a, U b, U c) {
    return Note(3, {a, b, c});
}
int32_t __cdecl S128(U a, U b, U c) {
    return Note(4, {a, b, c});
}
int32_t __cdecl S144(U a, U b, U c, U d) {
    return Note(5, {a, b, c, d});
}
int32_t __cdecl S168(U a, U b, U c, U d) {
    return Note(6, {a, b, c, d});
}
int32_t __cdecl S176(U a, U b, U c, U d, U e) {
    return Note(7, {a, b, c, d, e});
}
int32_t __cdecl S180(U a, U b, U c) {
    return Note(8, {a, b, c});
}
int32_t __cdecl S200(U a, U b, U c, U d, U e) {
    // The answer is the address of image200 and not answers[9]. The sizes go out through the
    // addresses in d and e even when the image is null.
    Note(9, {a, b, c, d, e});
    *reinterpret_cast<int32_t*>(d) = Host.width200;
    *reinterpret_cast<int32_t*>(e) = Host.height200;
    return Host.null200 ? 0 : static_cast<int32_t>(reinterpret_cast<uintptr_t>(Host.image200));
}
int32_t __cdecl S204(U a, U b, U c) {
    Note(10, {a, b, c});
    // Calls back into the body before returning, so the body's function runs while its own request
    // is still open.
    Host.callbackResult204 = reinterpret_cast<int32_t(__cdecl*)(U, U, U, U)>(a)(0, 1, b, c);
    return Host.answers[10];
}

// In the order of ServiceOffsets, since SetUp places entry i at offset i and Note records under
// the same index.
void* const Entries[ServiceKinds] = {
    reinterpret_cast<void*>(S20),  reinterpret_cast<void*>(S92),  reinterpret_cast<void*>(S100),
    reinterpret_cast<void*>(S112), reinterpret_cast<void*>(S128), reinterpret_cast<void*>(S144),
    reinterpret_cast<void*>(S168), reinterpret_cast<void*>(S176), reinterpret_cast<void*>(S180),
    reinterpret_cast<void*>(S200), reinterpret_cast<void*>(S204)};

// Services take addresses as 32-bit values; the cast keeps the whole address in a 32-bit process.
U Addr(const void* p) {
    return static_cast<U>(reinterpret_cast<uintptr_t>(p));
}

class BodyServices : public ::testing::Test {
  protected:
    void SetUp() override {
        std::memset(&Host, 0, sizeof Host);
        for (int i = 0; i < ServiceKinds; ++i) {
            // Distinct answers, such as 0x503 for index 3, show a result stored under the wrong
            // service. The offset is in bytes and an entry takes four, so offset 100 is entry 25.
            Host.answers[i] = 0x500 + i;
            services.entries[ServiceOffsets[i] / 4] = Entries[i];
        }
        Host.width200 = 640;
        Host.height200 = 480;
        for (int i = 0; i < 16; ++i) {
            Host.image200[i] = static_cast<uint8_t>(i * 9 + 1);
        }
        // Just the copy is pointed at this host; the module's own table keeps what it had.
        copy.table.HostServices = &services;
    }
    // The visible result of frame 6 with every service selected.
    std::vector<uint8_t> Output() {
        copy.valuesA[ValueProcessServices] = AllServices;
        // Same frame and handle on each call, so two outputs can differ through the host's answers
        // alone.
        TestFrame frame(11, 2, 48, 6);
        frame.info.HostHandle = 0x4A4A;
        Process(&copy.table, frame);
        return frame.ImageBytes();
    }

    Module body{BodyPath("tarvex.dll")};
    TableCopy copy{*body.Table()};
    HostServiceTable services{};
};

// What the body passes to service i for base b; for 200 the out-pointers
// follow, for 204 the function is checked through the probe.
std::vector<U> Expected(int i, U b, U table, U hostHandle, U seed) {
    switch (ServiceOffsets[i]) {
        case 20:
        case 100:
            return {b};
        case 92:
            return {b, b + 1};
        case 112:
        case 128:
            return {b, b + 1, b + 2};
        case 144:
            return {table, b, b + 1, b + 2};
        case 168:
            return {b, b + 1, b + 2, b + 3};
        case 176:
            return {table, b, b + 1, b + 2, b + 3};
        case 180:
            return {table, hostHandle, b};
        case 200:
            return {table, hostHandle, seed};
        // Service 204 lands here: an empty list makes the general comparison pass, and the caller
        // checks its arguments separately.
        default:
            return {};
    }
}

TEST_F(BodyServices, ProcessingCallsEachSelectedServiceOnceWithFrameArguments) {
    Output();
    const U b = ProcessServiceBase + 6;
    const ProbeServices& seen = LastProcess(*body.Probe()).services;
    EXPECT_EQ(seen.calledMask, AllServices);
    EXPECT_EQ(seen.missingMask, 0u);
    for (int i = 0; i < ServiceKinds; ++i) {
        SCOPED_TRACE(testing::Message() << "service " << ServiceOffsets[i]);
        EXPECT_EQ(Host.calls[i], 1);
        const std::vector<U> want = Expected(i, b, Addr(&copy.table), 0x4A4A, 6);
        // Compares as many arguments as Expected lists, which leaves out the two out-pointers of
        // service 200.
        EXPECT_EQ(std::vector<U>(Host.args[i], Host.args[i] + want.size()), want);
        EXPECT_EQ(seen.results[i], i == 9 ? Addr(Host.image200) : Host.answers[i]);
    }
    EXPECT_EQ(seen.width200, 640);
    EXPECT_EQ(seen.height200, 480);
    const ProbeCall& callback = body.Probe()->callback204;
    EXPECT_EQ(std::vector<U>(Host.args[10] + 1, Host.args[10] + 3), (std::vector<U>{b, b + 1}));
    EXPECT_EQ(callback.calls, 1);
    EXPECT_EQ(std::vector<U>(callback.args, callback.args + 4), (std::vector<U>{0, 1, b, b + 1}));
    // The callback's return value travels back to the host's service 204, so it must match what
    // the helper computes from the same four arguments.
    EXPECT_EQ(Host.callbackResult204, Callback204Result(0, 1, b, b + 1));
}

TEST_F(BodyServices, MaskSelectsAndMissingEntriesAreReported) {
    // Selected by the mask below but absent: the body must skip the call and set the bit in
    // missingMask instead.
    services.entries[ServiceOffsets[2] / 4] = nullptr;
    copy.valuesA[ValueProcessServices] = Service92 | Service100 | Service180;
    TestFrame frame(4, 1, 16, 0);
    Process(&copy.table, frame);
    const ProbeServices& seen = LastProcess(*body.Probe()).services;
    EXPECT_EQ(seen.calledMask, Service92 | Service180);
    EXPECT_EQ(seen.missingMask, Service100);
    for (int i = 0; i < ServiceKinds; ++i) {
        // Bit i belongs to index i, so a count of 1 is due at services 92 and 180 and 0 everywhere
        // else.
        EXPECT_EQ(Host.calls[i], (1u << i) & seen.calledMask ? 1 : 0) << ServiceOffsets[i];
    }
}

TEST_F(BodyServices, AnswersChangeTheOutputExactlyWhereMixed) {
    const std::vector<uint8_t> reference = Output();
    // The answer of 200 is the image address; what it names is varied below.
    for (int i = 0; i < ServiceKinds; ++i) {
        const int offset = ServiceOffsets[i];
        if (offset == 200) {
            continue;
        }
        Host.answers[i] += 1;
        // Answers up to service 144 are mixed into the image; those of 168, 176, 180 and 204 must
        // leave it unchanged.
        EXPECT_EQ(Output() != reference, offset <= 144) << "answer of " << offset;
        Host.answers[i] -= 1;
    }
    struct Change200 {
        const char* what;
        void (*apply)(FakeHost&);
    };
    const Change200 changes[] = {
        {"width", [](FakeHost& h) { ++h.width200; }},
        {"height", [](FakeHost& h) { ++h.height200; }},
        {"image byte", [](FakeHost& h) { h.image200[2] ^= 1; }},
        {"null image", [](FakeHost& h) { h.null200 = true; }},
    };
    for (const Change200& c : changes) {
        const FakeHost saved = Host;
        c.apply(Host);
        EXPECT_NE(Output(), reference) << "service 200 " << c.what;
        // Assigning into the same object undoes the change and keeps the address of image200 as it
        // was for the reference.
        Host = saved;
    }
}

TEST_F(BodyServices, InitAndUpdateUseMasksOfTheirOwn) {
    copy.valuesA[ValueInitServices] = Service20;
    copy.valuesA[ValueUpdateServices] = Service100 | Service200;
    copy.table.InitCallback(&copy.table);
    EXPECT_EQ(Host.calls[0], 1);
    EXPECT_EQ(Host.args[0][0], InitServiceBase);
    EXPECT_EQ(body.Probe()->lastInit.services.calledMask, Service20);

    copy.table.UpdateCallback(&copy.table, 3);
    EXPECT_EQ(Host.calls[2], 1);
    EXPECT_EQ(Host.args[2][0], UpdateServiceBase + 3);
    EXPECT_EQ(Host.args[9][2], 3u);
    EXPECT_EQ(body.Probe()->lastUpdate.services.calledMask, Service100 | Service200);
    EXPECT_EQ(Host.calls[0], 1) << "update used the init mask";
}

}  // namespace
}  // namespace tarvex_test
