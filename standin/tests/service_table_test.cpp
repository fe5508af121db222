// The service table is what every other test trusts about the host's side:
// its bounds, its log and its answers must be right.
#include "standin/service_table.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

#include "standin/service_signatures.h"

namespace {

using Wide = uint32_t(__cdecl*)(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);
using Variadic = uint32_t(__cdecl*)(uint32_t, ...);
using FrameService = uint32_t(__cdecl*)(uint32_t, uint32_t, uint32_t, int32_t*, int32_t*);

// Gives each argument a value that names its entry and position: index 5, argument 2 is 0x5000 + 1
// + 2 = 0x5003. With eleven arguments at most, no two entries share a value and none is zero.
uint32_t Arg(int index, int i) {
    return 0x1000u * static_cast<uint32_t>(index) + 1u + i;
}

// Calls an entry with eleven words; a cdecl callee reads only its own.
void CallWide(const HostServiceTable* t, int index) {
    reinterpret_cast<Wide>(t->entries[index])(
        Arg(index, 0), Arg(index, 1), Arg(index, 2), Arg(index, 3), Arg(index, 4), Arg(index, 5),
        Arg(index, 6), Arg(index, 7), Arg(index, 8), Arg(index, 9), Arg(index, 10));
}

// Offsets that the generic eleven-word call must leave out. Entry 200, for one, writes through
// pointer arguments, and Arg(50, 3) would hand it 0x32004 as an address.
bool Special(int offset) {
    return offset == 176 || offset == 200 || offset == 204 || offset == 208;
}

TEST(ServiceTable, EndsAtANoAccessPage) {
    standin::ServiceTable services;
    // One past the last entry, used only as an address and never read here.
    const uint8_t* end =
        reinterpret_cast<const uint8_t*>(&services.Table()->entries[ServiceEntryCount]);
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    // Because the table ends exactly on a page boundary, the first word past it already lies on
    // the no-access page, so a read one entry too far faults at once.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(end) % info.dwPageSize, 0u);
    MEMORY_BASIC_INFORMATION past, last;
    ASSERT_NE(VirtualQuery(end, &past, sizeof past), 0u);
    // Entries are 4 bytes wide, so this address is that of the last entry; its page must be
    // readable but not writable.
    ASSERT_NE(VirtualQuery(end - 4, &last, sizeof last), 0u);
    EXPECT_EQ(past.State, static_cast<DWORD>(MEM_COMMIT));
    EXPECT_EQ(past.Protect, static_cast<DWORD>(PAGE_NOACCESS));
    EXPECT_EQ(last.Protect, static_cast<DWORD>(PAGE_READONLY));
    EXPECT_NE(services.Table()->entries[ServiceEntryCount - 1], nullptr);
}

TEST(ServiceTable, EveryEntryLogsItsOwnArgumentsAndAnswer) {
    standin::ServiceTable services;
    for (const standin::ServiceSignature& s : standin::ServiceSignatures) {
        if (!Special(s.offset)) {
            CallWide(services.Table(), s.offset / 4);
        }
    }
    const std::vector<standin::ServiceCall> calls = services.Log().Snapshot();
    // Walks the log in step with the signatures. Both loops skip the same offsets, so the n-th
    // logged call belongs to the n-th signature that is not special.
    size_t next = 0;
    for (const standin::ServiceSignature& s : standin::ServiceSignatures) {
        if (Special(s.offset)) {
            continue;
        }
        SCOPED_TRACE(s.offset);
        ASSERT_LT(next, calls.size());
        const standin::ServiceCall& c = calls[next++];
        EXPECT_EQ(c.offset, s.offset);
        EXPECT_EQ(c.threadId, GetCurrentThreadId());
        // Eleven words were passed, but the log must hold just the number the signature declares.
        ASSERT_EQ(c.args.size(), static_cast<size_t>(s.argCount));
        for (int i = 0; i < s.argCount; ++i) {
            EXPECT_EQ(c.args[i], Arg(s.offset / 4, i));
        }
        EXPECT_TRUE(c.returned);
        EXPECT_EQ(c.result, services.FormulaAnswer(s.offset, c.args));
        // The upper half of an answer carries the offset: offset 20 gives 0x5000 | 0x14 = 0x5014,
        // so an answer can be traced to its entry.
        EXPECT_EQ(c.result >> 16, 0x5000u | static_cast<uint32_t>(s.offset));
    }
    // Catches surplus log records, which the loop above would not reach.
    EXPECT_EQ(next, calls.size());
}

TEST(ServiceTable, LogsTheCallingThreadAndHandlersOverride) {
    standin::ServiceTable services;
    services.SetHandler(20, [](const std::vector<uint32_t>& a) { return a[0] * 2; });
    // Entry index is offset / 4, so index 5 is the entry at offset 20 that the handler was set
    // for.
    auto entry20 = reinterpret_cast<uint32_t(__cdecl*)(uint32_t)>(services.Table()->entries[5]);
    uint32_t other = 0;
    std::thread t([&] {
        other = GetCurrentThreadId();
        EXPECT_EQ(entry20(21), 42u);
    });
    // Joining before the next call fixes the log order checked below and makes it valid to read
    // the other thread's id.
    t.join();
    EXPECT_EQ(entry20(5), 10u);
    services.ClearHandler(20);
    // With the handler gone the entry answers by the formula again.
    EXPECT_EQ(entry20(5), services.FormulaAnswer(20, {5}));
    const std::vector<standin::ServiceCall> calls = services.Log().ByOffset(20);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].threadId, other);
    EXPECT_NE(other, GetCurrentThreadId());
    EXPECT_EQ(calls[1].threadId, GetCurrentThreadId());
}

TEST(ServiceTable, VariadicEntryRecordsWhereItsArgumentsLay) {
    standin::ServiceTable services;
    // Read the recorded argument area while the call still runs, before the
    // caller's stack is reused.
    std::vector<uint32_t> seen;
    services.SetHandler(208, [&](const std::vector<uint32_t>&) {
        // The running call is already the last record when its handler runs, which is what makes
        // its argument address available here.
        const standin::ServiceCall last = services.Log().Snapshot().back();
        const uint32_t* words = static_cast<const uint32_t*>(last.argAddress);
        // In a cdecl call the fixed argument and the variadic ones lie side by side on the stack,
        // so four words from the recorded address are 3, 7, 8, 9.
        seen.assign(words, words + 4);
        return 0x208u;
    });
    auto entry208 = reinterpret_cast<Variadic>(services.Table()->entries[208 / 4]);
    EXPECT_EQ(entry208(3u, 7u, 8u, 9u), 0x208u);
    const std::vector<standin::ServiceCall> calls = services.Log().ByOffset(208);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, (std::vector<uint32_t>{3, 7, 8, 9}));
    EXPECT_EQ(seen, calls[0].args);
    EXPECT_NE(calls[0].returnAddress, nullptr);
}

TEST(ServiceTable, FormulaIgnoresWhereTheDrivenTableLies) {
    standin::ServiceTable services;
    FilterTable table{};
    // An address fits one argument word because this is 32-bit code.
    const uint32_t address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&table));
    const uint32_t before = services.FormulaAnswer(144, {address, 1, 2, 3});
    services.SetFilterTable(&table);
    // Once the table is registered, an argument equal to its address counts as 0, so answers stay
    // the same wherever the table happens to be placed.
    EXPECT_EQ(services.FormulaAnswer(144, {address, 1, 2, 3}),
              services.FormulaAnswer(144, {0, 1, 2, 3}));
    // The answer taken before registration used the raw address and must differ, which shows that
    // registration makes the difference.
    EXPECT_NE(before, services.FormulaAnswer(144, {0, 1, 2, 3}));
}

TEST(ServiceTable, FrameServiceReportsSizeAndSource) {
    standin::ServiceTable services;
    standin::ClipFormat clip;
    clip.Width = 8;
    clip.Height = 4;
    clip.LineBytes = 40;  // padded rows
    clip.FrameCount = 5;
    services.Frames().SetFormat(clip);
    // Frame 2 gets no image, and its zero sizes leave the clip's 8x4 in place.
    services.Frames().SetOverride(2, standin::FrameOverride{true, 0, 0});
    // Frame 3 has an image of its own size, 6x9, larger in height than the clip.
    services.Frames().SetOverride(3, standin::FrameOverride{false, 6, 9});
    auto entry200 = reinterpret_cast<FrameService>(services.Table()->entries[200 / 4]);
    struct Case {
        int32_t frame;
        bool null;
        int32_t width, height;
    };
    // Frames 5 and -1 lie just outside the clip's 0 to 4: they give a null image but still report
    // the clip's size.
    for (const Case& c : {Case{1, false, 8, 4}, Case{2, true, 8, 4}, Case{3, false, 6, 9},
                          Case{5, true, 8, 4}, Case{-1, true, 8, 4}}) {
        SCOPED_TRACE(c.frame);
        // Starting at -1 makes a size that the service did not write stand out.
        int32_t w = -1, h = -1;
        auto* image = reinterpret_cast<const uint8_t*>(
            static_cast<uintptr_t>(entry200(0, clip.HostHandle, c.frame, &w, &h)));
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        ASSERT_EQ(image == nullptr, c.null);
        for (int32_t row = 0; image != nullptr && row < c.height; ++row) {
            // Compares the whole 40-byte stride, padding included, even for frame 3, whose six
            // pixels fill only 24 bytes.
            for (int32_t b = 0; b < clip.LineBytes; ++b) {
                ASSERT_EQ(image[row * clip.LineBytes + b],
                          standin::FrameSource::SourceByte(c.frame, row, b));
            }
        }
    }
    EXPECT_EQ(services.Log().Count(200), 5u);
}

}  // namespace
