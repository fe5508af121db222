#include "rig_session.h"

#include <gtest/gtest.h>

#include <string>

#include "testbody/probe_lookup.h"

namespace processing {
namespace {

void Apply(standin::Host& host, const ClipSetup& setup) {
    FilterTable* table = host.Table();
    for (const auto& [index, value] : setup.values) {
        table->ValuesA[index] = value;
    }
    for (const auto& [frame, deviation] : setup.overrides) {
        host.Frames().SetOverride(frame, deviation);
    }
}

tarvex::BodyProbe* ProbeOf(const std::string& path) {
    return tarvex::ProbeOfLoadedModule(path);
}

// A module handle is the address the image is mapped at, so the size can be read from the PE
// headers there. The range is half open: base + SizeOfImage is already outside.
bool InImage(HMODULE module, const void* address) {
    const auto* base = reinterpret_cast<const uint8_t*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const auto* p = static_cast<const uint8_t*>(address);
    return p >= base && p < base + nt->OptionalHeader.SizeOfImage;
}

}  // namespace

standin::ClipFormat SmallClip(int32_t frameCount) {
    standin::ClipFormat clip;
    clip.Width = clip.MaxWidth = 40;
    clip.Height = clip.MaxHeight = 12;
    // 40 pixels of 4 bytes make 160, and 24 bytes of padding bring the row step to 184.
    clip.LineBytes = 40 * 4 + 24;
    clip.FrameCount = frameCount;
    return clip;
}

// Processes the frames in the order given; a frame listed twice runs twice and keeps its last
// output. The map is empty after a failed load, with the failure already recorded.
std::map<int32_t, FrameOutput> BodyAlone(const ClipSetup& setup,
                                         const std::vector<int32_t>& frames) {
    std::map<int32_t, FrameOutput> out;
    standin::Host host(standin::BodyPath("tarvex.dll"), setup.clip);
    if (!host.Loaded()) {
        ADD_FAILURE() << "the body alone did not load: " << host.LoadError();
        return out;
    }
    // A module of the same name already in the process must not stand in for
    // it: its callbacks would be the plug-in's hooks.
    if (!InImage(host.ModuleHandle(),
                 reinterpret_cast<const void*>(host.Table()->ProcessCallback))) {
        ADD_FAILURE() << "the body alone is not a module of its own";
        return out;
    }
    Apply(host, setup);
    for (int32_t frame : frames) {
        const standin::ProcessResult r = host.Process(frame);
        out[frame] = FrameOutput{r.result, r.width, r.height, r.pixels};
    }
    return out;
}

void ExpectSameFrame(const standin::ProcessResult& got, const FrameOutput& want) {
    EXPECT_EQ(got.result, want.result) << "frame " << got.frame;
    ExpectSameImage(got, want);
}

void ExpectSameImage(const standin::ProcessResult& got, const FrameOutput& want) {
    EXPECT_EQ(got.width, want.width) << "frame " << got.frame;
    EXPECT_EQ(got.height, want.height) << "frame " << got.frame;
    // Compared inside EXPECT_TRUE so that a mismatch does not print the contents of both vectors.
    EXPECT_TRUE(got.pixels == want.pixels) << "frame " << got.frame << ": other bytes";
}

RigSession::RigSession(int workers, const ClipSetup& setup)
    : workers_(workers), host_(standin::RigPath(workers, "Brennik.auf"), setup.clip) {
    if (!host_.Loaded()) {
        ADD_FAILURE() << "Brennik of " << workers << " workers did not load: " << host_.LoadError();
        return;
    }
    // The lookup needs the module in the process, so it follows the load. If it fails, mainProbe_
    // stays null, loaded() answers false and the setup is not applied.
    mainProbe_ = ProbeOf(standin::RigPath(workers, "tarvex.dll"));
    if (mainProbe_ == nullptr) {
        ADD_FAILURE() << "no probe in the rig's tarvex.dll";
        return;
    }
    Apply(host_, setup);
}

RigSession::~RigSession() {
    if (!exited_) {
        host_.Exit();
    }
}

void RigSession::Init() {
    ASSERT_TRUE(host_.Init().has_value());
}

void RigSession::Exit() {
    // Set before the call because ASSERT_TRUE returns on failure, and the destructor must not run
    // the exit a second time.
    exited_ = true;
    ASSERT_TRUE(host_.Exit().has_value());
}

const tarvex::BodyProbe* RigSession::CopyProbe(int k) const {
    // Worker 1 has tarvex-2.dll: file numbers run one ahead of worker numbers.
    const std::string name = "tarvex-" + std::to_string(k + 1) + ".dll";
    return ProbeOf(standin::RigPath(workers_, name.c_str()));
}

int32_t RigSession::CopyProcessCalls() const {
    int32_t calls = 0;
    // Starts at 1 because the main body has its own probe. A copy that is not loaded adds nothing,
    // so the sum can drop once copies are unloaded.
    for (int k = 1; k < workers_; ++k) {
        const tarvex::BodyProbe* probe = CopyProbe(k);
        calls += probe != nullptr ? probe->processCalls : 0;
    }
    return calls;
}

// Reads mainProbe_ unchecked, so it needs a session whose loaded() is true.
int32_t RigSession::BodyProcessCalls() const {
    return mainProbe_->processCalls + CopyProcessCalls();
}

HostServiceTable* RigSession::ServicesSeenByDirectFrame() {
    const int32_t before = mainProbe_->processCalls;
    host_.Process(host_.Format().FrameCount - 1);
    // Exactly one more call proves that the record read below comes from this frame and not from
    // an earlier one. In a clip of 10 frames that is frame 9.
    if (mainProbe_->processCalls != before + 1) {
        ADD_FAILURE() << "the last frame did not run the main body once";
        return nullptr;
    }
    return tarvex::LastProcess(*mainProbe_).hostServices;
}

bool RigSession::InPlugin(const void* address) const {
    return InImage(host_.ModuleHandle(), address);
}

std::string WorkersName(const testing::TestParamInfo<int>& info) {
    return "w" + std::to_string(info.param);
}

std::vector<standin::ServiceCall> CallsSince(const standin::ServiceLog& log, size_t from) {
    std::vector<standin::ServiceCall> all = log.Snapshot();
    // An index at or past the end gives an empty list; the test also keeps begin() + from within
    // the vector.
    return from < all.size() ? std::vector<standin::ServiceCall>(all.begin() + from, all.end())
                             : std::vector<standin::ServiceCall>{};
}

size_t CountOffset(const std::vector<standin::ServiceCall>& calls, int offset) {
    size_t n = 0;
    for (const standin::ServiceCall& c : calls) {
        n += c.offset == offset ? 1 : 0;
    }
    return n;
}

}  // namespace processing
