/*
 * Plays one scripted case on the body alone and on a deliverable, then compares the two runs call
 * by call. A CasePlayer puts the case's switches in place before init and turns every processing
 * action into an Outcome, built from the call's buffers, the bodies' probe counters and the host's
 * service log. The outcomes are matched by position with the paths and fetches that ExpectedPaths
 * predicts from the case. Probes point into loaded modules, so they are read only between init and
 * exit.
 */
#include "tests/parallel/case_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "base/service_table.h"
#include "testbody/probe_lookup.h"
#include "testbody/tarvex_controls.h"

namespace fixture {
namespace {

tarvex::BodyProbe* ProbeOf(HMODULE module) {
    return tarvex::ProbeOfModule(module);
}

HMODULE ModuleHolding(const void* address) {
    HMODULE module = nullptr;
    // The reference count stays as it was, so the caller has nothing to free and the handle does
    // not keep the module loaded. An address outside every module leaves it null.
    GetModuleHandleExA(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        static_cast<const char*>(address), &module);
    return module;
}

// The answers must not depend on which module's table a body passes: a worker
// hands the host its own table copy where the body alone hands the host's.
void AnswerWithoutTable(standin::ServiceTable& services, int offset) {
    // The handler holds `services` by reference, so the table must outlive it. Argument 0 is
    // zeroed in a copy, and the formula then answers alike for any table pointer.
    services.SetHandler(offset, [&services, offset](const std::vector<uint32_t>& args) {
        std::vector<uint32_t> rest = args;
        if (!rest.empty()) {
            rest[0] = 0;
        }
        return services.FormulaAnswer(offset, rest);
    });
}

// image and work: the call's two buffers, each of at least rows rows.
Outcome Summarise(int32_t frame, int32_t result, const FrameProcInfo& info, const uint8_t* image,
                  const uint8_t* work, int32_t rows) {
    Outcome out;
    out.frame = frame;
    out.result = result;
    out.width = info.Width;
    out.height = info.Height;
    // Only a pointer to the very start of a buffer counts; an Image pointing further into one
    // would be treated as a body's own buffer.
    out.inHostBuffers = info.Image != nullptr && (info.Image == image || info.Image == work);
    if (info.Image != nullptr && info.Height >= 0) {
        // Elsewhere, Image names a buffer of a body's own, which holds the
        // rows it reports.
        const int32_t readable = out.inHostBuffers ? std::min(info.Height, rows) : info.Height;
        // A body that reports 300 rows in a host buffer of 240 is summed over 240; in a buffer of
        // its own, over all 300.
        out.image = standin::Checksum(
            info.Image, static_cast<size_t>(readable) * static_cast<size_t>(info.LineBytes));
    }
    return out;
}

}  // namespace

std::string RigPlugin(int workers) {
    return standin::RigPath(workers, "Brennik.auf");
}

std::string BodyAlone() {
    return standin::BodyPath("tarvex.dll");
}

namespace {

// Nothing here needs a frame's pixels once its call is over: Summarise reduces them to a checksum
// while the buffers still hold them.
standin::HostOptions WithoutPixels() {
    standin::HostOptions options;
    options.keepPixels = false;
    return options;
}

}  // namespace

// Answers, overrides, switches and the flag are all set before the init call, so init already sees
// them. A module that fails to load returns early with initialised_ still false: Ready() then
// answers false and Exit() does nothing.
CasePlayer::CasePlayer(const std::string& modulePath, const Case& c, int workers)
    : session_(modulePath, c.format, WithoutPixels(), workers), workers_(workers) {
    standin::Host* host = &session_.host();
    if (!host->Loaded()) {
        return;
    }
    AnswerWithoutTable(host->Services(), Service144Offset);
    for (const auto& [frame, o] : c.overrides) {
        host->Frames().SetOverride(frame, o);
    }
    FilterTable* table = host->Table();
    for (const auto& [index, value] : c.valuesA) {
        table->ValuesA[index] = value;
    }
    if (!c.dataBlockFlag) {
        table->Flags &= ~FlagDataBlock;
        // The plug-in loads its copies from these very files at init and then
        // finds them already loaded, with the flag gone from their tables.
        for (int k = 2; k <= workers_; ++k) {
            const std::string name = standin::CopyName(k);
            // Held in a member on purpose: if the module were freed here, the plug-in's own load
            // would map the file afresh, with the flag set again.
            copiesWithoutFlag_.emplace_back(standin::RigPath(workers_, name.c_str()));
            const auto getTable = reinterpret_cast<GetFilterTableFn>(
                copiesWithoutFlag_.back().Proc("GetFilterTable"));
            // GoogleTest's ASSERT macros cannot be used in a constructor, so the failure is only
            // recorded and the null check below guards the call.
            EXPECT_NE(getTable, nullptr) << name;
            if (getTable != nullptr) {
                getTable()->Flags &= ~FlagDataBlock;
            }
        }
    }
    initialised_ = session_.Init().has_value();
    // The main body is found from the address of the host's table rather than by file name, so the
    // same line serves both kinds of run.
    probes_.push_back(ProbeOf(ModuleHolding(table)));
    for (int k = 2; k <= workers_; ++k) {
        const std::string path = standin::RigPath(workers_, standin::CopyName(k).c_str());
        // GetModuleHandleA finds only modules that are already loaded and adds no reference, so
        // this lookup has to follow init.
        probes_.push_back(ProbeOf(GetModuleHandleA(path.c_str())));
    }
}

CasePlayer::~CasePlayer() {
    // A destructor's body runs before its members are destroyed, so the exit call is made while
    // the session and the preloaded copies still exist. After an explicit Exit() it does nothing.
    Exit();
}

std::optional<int32_t> CasePlayer::Exit() {
    if (!initialised_ || exited_) {
        return std::nullopt;
    }
    exited_ = true;
    // Dropped before the exit call, which may unload the modules these pointers lead into. From
    // here on BodyCallsSoFar() answers 0.
    probes_.clear();
    return session_.Exit();
}

int CasePlayer::BodyCallsSoFar() const {
    int calls = 0;
    for (const tarvex::BodyProbe* p : probes_) {
        // The counters run on from call to call, so Play takes the difference around a call. A
        // missing probe counts as 0 here; RunCase reports it.
        calls += p != nullptr ? p->processCalls : 0;
    }
    return calls;
}

Outcome CasePlayer::ProcessRaw(int32_t frame) {
    standin::Host* host = &session_.host();
    const standin::ClipFormat f = host->Format();
    const size_t bytes = static_cast<size_t>(f.Height + 8) * static_cast<size_t>(f.LineBytes);
    // Fixed fills give bytes that nobody writes a known value, so the checksum does not change
    // from run to run.
    std::vector<uint8_t> image(bytes, standin::PoisonImageByte);
    std::vector<uint8_t> work(bytes, standin::PoisonWorkByte);
    FrameProcInfo info = standin::MakeFrameInfo(f, frame, image.data(), work.data());
    if (host->EffectiveSourceMode() == standin::SourceMode::CopySource) {
        // The host's own copy, as the stand-in host makes it.
        info.Width = host->Frames().WidthOf(frame);
        info.Height = host->Frames().HeightOf(frame);
        host->Frames().CopyFrame(frame, image.data());
    }
    FilterTable* table = host->Table();
    // The callback is called directly, past host->Process, on buffers that live only for this
    // call; the outcome must be summed up before they go.
    const int32_t result = table->ProcessCallback(table, &info);
    // The buffers have eight rows more than the height passed here, but the checksum stops at the
    // clip's height.
    return Summarise(frame, result, info, image.data(), work.data(), f.Height);
}

std::optional<Outcome> CasePlayer::Play(const Action& a) {
    standin::Host* host = &session_.host();
    FilterTable* table = host->Table();
    switch (a.kind) {
        case Action::Kind::SetValueA:
            // Written straight into the table with no update call; a script that wants one adds an
            // Update action.
            table->ValuesA[a.index] = a.value;
            return std::nullopt;
        case Action::Kind::SetValueB:
            table->ValuesB[a.index] = a.value;
            return std::nullopt;
        case Action::Kind::Update:
            // The answer is dropped: an update shows only in the outcomes of later processing
            // calls.
            host->Update(a.value);
            return std::nullopt;
        case Action::Kind::Format:
            host->SetFormat(a.format);
            return std::nullopt;
        case Action::Kind::SetBlockByte:
            static_cast<uint8_t*>(table->DataBlock)[a.index] = static_cast<uint8_t>(a.value);
            return std::nullopt;
        case Action::Kind::EditClip:
            host->Frames().EditClip();
            return std::nullopt;
        case Action::Kind::SetOpaqueByte:
            host->SetOpaqueByte(a.index, static_cast<uint8_t>(a.value));
            return std::nullopt;
        case Action::Kind::Process:
        case Action::Kind::RawProcess:
            break;
    }
    // Clearing the log and noting the body count must come before the call, so that the requests
    // and body calls found afterwards belong to this call alone.
    host->Log().Clear();
    const int before = BodyCallsSoFar();
    Outcome out;
    if (a.kind == Action::Kind::RawProcess) {
        out = ProcessRaw(a.frame);
    } else {
        const standin::ProcessResult r = host->Process(a.frame);
        // The host's buffers hold at least this many rows.
        const int32_t rows = std::max(host->Format().MaxHeight, host->Frames().HeightOf(a.frame));
        out = Summarise(a.frame, r.result, r.info, host->ImageBuffer(), host->WorkBuffer(), rows);
    }
    out.bodyCalls = BodyCallsSoFar() - before;
    for (const standin::ServiceCall& call : host->Log().ByOffset(FrameServiceOffset)) {
        // Argument 2 of a frame-service call is the frame asked for; log order is kept because
        // ExpectSameAsBody compares the first requests in order.
        out.fetched.push_back(static_cast<int32_t>(call.args[2]));
    }
    out.frameServices = out.fetched.size();
    out.hostCacheFrames = host->Frames().CacheCapacity();
    return out;
}

std::vector<Outcome> RunCase(const std::string& modulePath, const Case& c, int workers) {
    // The session is local, so its destructor makes the exit call on every return, before the
    // caller can load the next module.
    CasePlayer session(modulePath, c, workers);
    EXPECT_TRUE(session.Ready()) << modulePath << " error " << session.Host().LoadError();
    std::vector<Outcome> outcomes;
    if (!session.Ready()) {
        return outcomes;
    }
    for (const tarvex::BodyProbe* p : session.Probes()) {
        EXPECT_NE(p, nullptr) << "a body module behind " << modulePath << " has no probe";
    }
    for (const Action& a : c.script) {
        // Actions other than processing calls add nothing, so index i in the result is the i-th
        // processing call, not the i-th action.
        if (std::optional<Outcome> o = session.Play(a)) {
            outcomes.push_back(*o);
        }
    }
    return outcomes;
}

void ExpectSameAsBody(const std::vector<Outcome>& body, const std::vector<Outcome>& plugin,
                      const std::vector<Path>& paths,
                      const std::vector<std::vector<int32_t>>& fetches, int workers) {
    // These checks leave the function on a mismatch, since the loop uses one index for all four
    // lists.
    ASSERT_EQ(plugin.size(), body.size());
    ASSERT_EQ(paths.size(), body.size());
    ASSERT_EQ(fetches.size(), body.size());
    int failures = 0;
    // Stops after five failed calls, so one early fault does not flood the output with its
    // consequences.
    for (size_t i = 0; i < body.size() && failures < 5; ++i) {
        const Outcome& b = body[i];
        const Outcome& p = plugin[i];
        const Path path = paths[i];
        // The path is judged by its number of body calls alone; two paths with equal counts would
        // look the same here.
        const bool pathSeen = p.bodyCalls == BodyCallsOf(path, workers);
        // The last condition runs one way: the deliverable may use the host's buffers where the
        // body did not, but must use them where the body did.
        const bool same = pathSeen && p.result == b.result && p.width == b.width &&
                          p.height == b.height && p.image == b.image &&
                          (p.inHostBuffers || !b.inHostBuffers);
        // Brennik's own requests first, each frame once and in frame order (a
        // hit makes none); after them only the bodies' own.
        const std::vector<int32_t>& own = fetches[i];
        // With 3 fetches of its own, 3 body calls and 2 requests per body call, 3 + 2 * 3 = 9 are
        // expected. The size check comes first because std::equal would otherwise read past a
        // shorter list. Requests after the first 3 are counted, not compared.
        const bool fetchedAsOwn = p.fetched.size() == own.size() + b.frameServices * p.bodyCalls &&
                                  std::equal(own.begin(), own.end(), p.fetched.begin());
        if (!same || !fetchedAsOwn) {
            ++failures;
            ADD_FAILURE() << "call " << i << " for frame " << b.frame << ", expected "
                          << PathName(path) << " (" << BodyCallsOf(path, workers)
                          << " body calls): got " << p.bodyCalls << " body calls, result "
                          << p.result << " (body " << b.result << "), " << p.width << "x"
                          << p.height << " (body " << b.width << "x" << b.height << "), image "
                          << (p.image == b.image ? "equal" : "different")
                          << (p.inHostBuffers ? "" : ", not in the host's buffers")
                          << (b.inHostBuffers ? "" : " (body: not either)") << ", "
                          << p.frameServices << " frame-service calls (expected " << own.size()
                          << " of Brennik's, " << b.frameServices << " per body call)";
        }
    }
}

int32_t HostCacheNeeded(const Case& c, int workers) {
    int32_t radius = 0;
    for (const auto& [index, value] : c.valuesA) {
        if (index == tarvex::ValueTemporalRadius) {
            // A repeated index lets the last entry win, as it does when the constructor writes the
            // table. Radius changes made by the script are not seen here.
            radius = std::min(value, tarvex::MaxTemporalRadius);
        }
    }
    if (radius <= 0) {
        return 0;
    }
    const int32_t perBody = 2 * radius + 1;
    // With radius 2 a body needs 5 frames, so three workers need 3 * 5 + 3 = 18.
    return workers == 0 ? perBody : workers * perBody + workers;
}

namespace {

void ExpectHostCacheHolds(const std::vector<Outcome>& run, int32_t needed, const char* who) {
    for (size_t i = 0; i < run.size(); ++i) {
        if (run[i].hostCacheFrames < needed) {
            ADD_FAILURE() << who << ": after call " << i << " (frame " << run[i].frame
                          << ") the host's cache holds " << run[i].hostCacheFrames
                          << " frames, the bodies need " << needed;
            // One report per run is enough; later calls would mostly repeat the same shortfall.
            return;
        }
    }
}

}  // namespace

void ExpectCaseHolds(const Case& c, int workers) {
    // One after the other: the body alone and the deliverable's main body are
    // then never loaded at the same time.
    const std::vector<Outcome> body = RunCase(BodyAlone(), c, 0);
    const std::vector<Outcome> plugin = RunCase(RigPlugin(workers), c, workers);
    std::vector<std::vector<int32_t>> fetches;
    const std::vector<Path> paths = ExpectedPaths(c, workers, &fetches);
    // A failed size check returns only from this function, so the cache checks below still run.
    ExpectSameAsBody(body, plugin, paths, fetches, workers);
    ExpectHostCacheHolds(body, HostCacheNeeded(c, 0), "the body alone");
    ExpectHostCacheHolds(plugin, HostCacheNeeded(c, workers), "the deliverable");
}

}  // namespace fixture
