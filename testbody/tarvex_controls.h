// What a test or the benchmark can set in the test body's ValuesA, and the
// constants it needs to predict what the body does with them. The body reads
// every switch through the FilterTable its callback receives, as a filter
// reads its settings: an index beyond that table's ValueCountA reads as 0,
// and nothing tests for a null array, a null block or a null service table,
// in any callback.
#pragma once

#include <cstdint>

namespace tarvex {

// Sizes of the body's own value arrays and data block.
constexpr int ValueCountA = 32;
constexpr int ValueCountB = 8;  // a power of two: the light filter masks by it
constexpr int DataBlockSize = 64;

enum ValueIndex : int {
    ValueExchange = 0,         // ExchangeMode: where processing leaves its result
    ValueResultMode = 1,       // ResultMode: what processing returns
    ValueResult = 2,           // operand of ResultMode (the fixed result, or the frame offset)
    ValueWorkload = 3,         // extra passes per byte, 0 = light; cost grows linearly
    ValueProcessServices = 4,  // ServiceMask of host services called during processing
    ValueInitServices = 5,     // ServiceMask of host services called during init
    ValueUpdateServices = 6,   // ServiceMask of host services called during update
    ValueBarrier = 7,          // 0 = off; N > 0: wait until N instances hold the same slot
    ValueInitResult = 8,       // 0 = InitResult, otherwise what init returns
    ValueExitResult = 9,       // 0 = ExitResult, otherwise what exit returns
    ValueUpdateResult = 10,    // 0 = UpdateResultBase + argument, otherwise what update returns
    ValueTint = 11,            // added to every processed byte
    ValueVisible = 12,         // 0 = off, otherwise visible mode (see VisibleMixBits)
    ValueExitServices = 13,    // ServiceMask of host services called during exit
    // Non-zero: each output row also blends in the source rows above and below
    // it, written into WorkImage, then Image and WorkImage exchanged; source
    // rows are read after output rows were written, so the two must not share
    // memory.
    ValueVerticalFilter = 14,
    // Cache-key checks: non-zero mixes the call's MaxWidth, MaxHeight,
    // FrameCount and HostHandle into every processed byte, so a body that
    // sees them shows when a frame computed for other ones is served.
    ValueSeesClipFields = 15,
    // 0 = off; R > 0 (at most MaxTemporalRadius): a temporal filter. Each
    // processing call asks the host's frame cache (176) for 2R + 1 frames
    // with (table, MaxWidth, MaxHeight, 2R + 1, 0), then fetches frames
    // Frame - R .. Frame + R, each clamped to 0 .. FrameCount - 1, through
    // the frame service (200) with (table, HostHandle, frame, &w, &h), and
    // only after the last fetch reads every byte of every fetched frame
    // (h rows of LineBytes): each byte of Image gets the sum of that byte
    // of all of them, and a hash of them all is mixed into every processed
    // byte, so one wrong byte of any of them shows in the output.
    ValueTemporalRadius = 16,
    // Non-zero: processing calls every entry of its table's HostServices but
    // 176, 200 and 204, each with its own number of words, as EveryEntryWord
    // says; the results show in the output. A null entry is not called: a
    // marker shows in the output instead.
    ValueEveryEntry = 17,
    // Non-zero: processing writes its result into a buffer of the module's
    // own (the bytes past each row's pixels 0xC3), leaves the source in Image
    // untouched and points Image at that buffer; no exchange.
    ValueOwnImage = 18,
    // Non-zero: every byte of FrameProcInfo that no field names (0..3,
    // 36..59, 64..67, 72..103) is mixed into every processed byte.
    ValueSeesOpaque = 19,
    // S non-zero: processing leaves a Width and Height of its own: Width one
    // less on odd frames; Height one less where Frame % 3 is 1, and S more
    // (rows it did not write) where Frame % 3 is 2.
    ValueSizePerFrame = 20,
    // Habits of filters as they are commonly written:
    // Non-zero: init keeps the table's HostServices, and every service
    // processing calls goes through that kept table, whatever its own
    // table's HostServices names then.
    ValueKeepsServices = 21,
    // Non-zero: init and update each keep a digest of what they saw (every
    // value of both arrays, the data block with its flag, the file name of
    // the module the table's ModuleHandle names, as a filter that finds its
    // settings file through it, and the answers of the services they
    // called), and processing mixes both digests into every byte.
    ValueRemembersLifecycle = 22,
    // Non-zero: processing reads the switches that shape its output (tint,
    // workload, visible mode, ValuesB, ...) from the module's own table, the
    // one its GetFilterTable returned, instead of the table it is passed.
    ValueReadsOwnTable = 23,
    // Non-zero: init puts a processing callback of its own into the table it
    // is passed, a filter picking its code path at init; that callback marks
    // its output.
    ValueSetsProcessAtInit = 24,
    // Non-zero: the body allows one instance of itself per process (a named
    // mutex): init of any other instance answers 0, a refusal to start; exit
    // lets go of it.
    ValueOneInstance = 25,
    // N > 0: init answers 0 in the module numbered N and above, the main
    // body being 1 and tarvex-K.dll K, as a body that runs out of memory in
    // its later copies does.
    ValueInitFailsFrom = 26,
    // Non-zero: processing mixes each byte as it is, without the blur (and
    // without visible mode): about a third of the lightest workload's cost,
    // for a light body; ValueWorkload still adds its passes.
    ValueLightFilter = 27,
    // 28 to 31: free
};

// The widest temporal filter: 2 * MaxTemporalRadius + 1 frames per call.
constexpr int32_t MaxTemporalRadius = 8;

// With ValueVisible set, each processed byte keeps the blurred source in its
// high bits and takes only its lowest two bits from the full mix (frame
// number, values, data block, services, workload): the cost and the
// frame-to-frame difference stay, and a person still sees the picture.
constexpr uint8_t VisibleMixBits = 0x03;

enum ExchangeMode : int32_t {
    ExchangeOff = 0,         // result written in place into Image
    ExchangeEvery = 1,       // result written into WorkImage, then Image and WorkImage exchanged
    ExchangeSomeFrames = 2,  // as ExchangeEvery, but only where Frame % ExchangeModulus == 1
};
constexpr int32_t ExchangeModulus = 3;

enum ResultMode : int32_t {
    ResultOne = 0,        // processing returns 1
    ResultFixed = 1,      // processing returns ValuesA[ValueResult]
    ResultFramePlus = 2,  // processing returns Frame + ValuesA[ValueResult]
    // As ResultFramePlus, but 0 (a failure) where Frame % FailModulus == FailRemainder.
    ResultFailSomeFrames = 3,
};
constexpr int32_t FailModulus = 3;
constexpr int32_t FailRemainder = 2;

// Bits of a ServiceMask, one per host service a body may call from a worker.
enum ServiceBit : uint32_t {
    Service20 = 1u << 0,
    Service92 = 1u << 1,
    Service100 = 1u << 2,
    Service112 = 1u << 3,
    Service128 = 1u << 4,
    Service144 = 1u << 5,
    Service168 = 1u << 6,
    Service176 = 1u << 7,
    Service180 = 1u << 8,
    Service200 = 1u << 9,
    Service204 = 1u << 10,
};
constexpr int ServiceKinds = 11;
// Byte offset in the HostServiceTable of the service behind bit i, and the
// number of 32-bit arguments the body passes to it.
constexpr int ServiceOffsets[ServiceKinds] = {20, 92, 100, 112, 128, 144, 168, 176, 180, 200, 204};
constexpr int ServiceArgCounts[ServiceKinds] = {1, 2, 1, 3, 3, 4, 4, 5, 3, 5, 3};
constexpr uint32_t AllServices = (1u << ServiceKinds) - 1;

// The arguments of every service call are derived from Base + seed, where the
// seed is the frame number during processing, 0 during init and exit and the
// update argument during update. Call with offset s, Base + seed = b:
//   20: (b)              92: (b, b+1)           100: (b)
//  112: (b, b+1, b+2)   128: (b, b+1, b+2)      144: (table, b, b+1, b+2)
//  168: (b, b+1, b+2, b+3)                      176: (table, b, b+1, b+2, b+3)
//  180: (table, HostHandle, b)                  200: (table, HostHandle, seed, &w, &h)
//  204: (body function, b, b+1); the function records its four arguments
//       (expected 0, 1, b, b+1) and returns Callback204Result of them.
// HostHandle is 0 outside processing. The results of 20, 92, 100, 112, 128,
// 144 and 200 (w, h and the first four bytes of the image if non-null) change
// the processed pixels; the others are only recorded in the probe.
constexpr uint32_t ProcessServiceBase = 0x1000;
constexpr uint32_t InitServiceBase = 0x2000;
constexpr uint32_t UpdateServiceBase = 0x3000;
constexpr uint32_t ExitServiceBase = 0x4000;

inline int32_t Callback204Result(uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3) {
    return static_cast<int32_t>(0x20400000u ^ (a0 << 12) ^ (a1 << 8) ^ a2 ^ (a3 << 16));
}

// ValueEveryEntry: the words of the call of entry `offset` for `frame`. Word
// `position` (for 208: of the words after its count) is the body's own
// FilterTable, the first argument of its processing callback, where
// EveryEntryTableAt says so, and EveryEntryWord otherwise; but 144 always
// begins with the table, and 180 with the table and the call's HostHandle.
// Over the frames the table takes every position of every entry, and every
// call of more than one word keeps a word of its frame. 208 is called once
// with each count of EveryEntryCounts208, always followed by 15 words.
constexpr uint32_t EveryEntryBase = 0x0E00'0001u;
// Odd, so that no word can be taken for the address of a table.
constexpr uint32_t EveryEntryWord(int32_t frame, int offset, int position) {
    return EveryEntryBase + (static_cast<uint32_t>(frame) << 11) +
           (static_cast<uint32_t>(offset / 4) << 5) + (static_cast<uint32_t>(position) << 1);
}
// Whether a word of a call of entry `offset` is one EveryEntryWord made for
// it, and for which frame.
constexpr bool IsEveryEntryWord(uint32_t word, int offset) {
    return (word & 1u) != 0 && word >= EveryEntryBase &&
           (((word - EveryEntryBase) >> 5) & 0x3Fu) == static_cast<uint32_t>(offset / 4);
}
constexpr int32_t EveryEntryFrame(uint32_t word) {
    return static_cast<int32_t>((word - EveryEntryBase) >> 11);
}
constexpr bool EveryEntryTableAt(int32_t frame, int offset, int position, int words) {
    const int32_t turn = offset / 4 + position + frame;
    return words == 1 ? turn % 2 == 0 : turn % 3 == 0;
}
constexpr int EveryEntryCounts208[] = {15, 6, 1};
constexpr int EveryEntryWords208 = 15;
// The entries that have tests of their own and are not called.
constexpr bool EveryEntrySkips(int offset) {
    return offset == 176 || offset == 200 || offset == 204;
}

// Lifecycle results when not overridden.
constexpr int32_t InitResult = 0x1A17;
constexpr int32_t ExitResult = 0xE417;
constexpr int32_t UpdateResultBase = 0x0B00;

// Argument counts of AuxCallback1 to AuxCallback7, and what each returns.
constexpr int AuxKinds = 7;
constexpr int AuxArgCounts[AuxKinds] = {6, 4, 2, 7, 4, 4, 5};
inline int32_t AuxResult(int which, const uint32_t* args, int count) {
    uint32_t r = 0xA0000000u | (static_cast<uint32_t>(which) << 24);
    for (int i = 0; i < count; ++i) {
        r ^= args[i] * static_cast<uint32_t>(2 * i + 3);
    }
    return static_cast<int32_t>(r);
}

// Barrier: the slot is Frame / N; the counters live in a file mapping of
// this name format (with the process id) shared by every body module. Each
// instance holds the mapping only while it waits, so the counters start from
// zero again whenever no instance is waiting.
constexpr const char* BarrierMappingFormat = "TarvexBarrier-%lu";
constexpr int BarrierSlots = 1024;
constexpr unsigned BarrierTimeoutMs = 10000;

// Widest row processed; pixels beyond it are left as they are.
constexpr int MaxProcessedWidth = 1 << 16;

}  // namespace tarvex
