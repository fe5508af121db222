// The processing callback: a horizontal 3-tap blur through one scratch row,
// then a per-byte mix of the frame number, the values, the data block and the
// answers of the host services (in visible mode only the lowest bits of each
// byte come from the mix, so the blurred picture shows). Like the
// single-threaded filters it stands in for, it keeps its working state in
// module-wide variables: two threads running the same module at once spoil
// each other's rows.
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "body_internal.h"

namespace tarvex {
namespace {

// Working state of the call in progress.
struct Work {
    int32_t width;
    int32_t rowBytes;
    int32_t workload;
    bool visible;
    bool light;
    uint8_t tint;
    uint8_t frameMix[4];
    uint8_t serviceMix[4];
    uint8_t valuesB[ValueCountB];
    const uint8_t* block;
    int32_t blockSize;
};

Work Current;
uint8_t ScratchRow[MaxProcessedWidth * 4];
// With ValueOwnImage: where processing leaves its result, a buffer of the
// module's own that Image then names, as a body that renders elsewhere does.
// Pages, not a std::vector: the C++ library's allocation would link in its
// exception support, whose unwinder takes a thread-local slot at every load
// of the module and never gives it back (the lives tests load a body some
// thousand times in one process, and the slots run out).
class OwnImageBuffer {
  public:
    OwnImageBuffer() = default;
    OwnImageBuffer(const OwnImageBuffer&) = delete;
    OwnImageBuffer& operator=(const OwnImageBuffer&) = delete;
    ~OwnImageBuffer() { Release(); }
    // A buffer of at least `bytes`, filled with `fill`; null when no pages can be had.
    uint8_t* Filled(size_t bytes, uint8_t fill) {
        if (bytes > size_) {
            Release();
            data_ = static_cast<uint8_t*>(
                VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
            size_ = data_ != nullptr ? bytes : 0;
        }
        if (data_ != nullptr) {
            std::memset(data_, fill, bytes);
        }
        return data_;
    }

  private:
    void Release() {
        if (data_ != nullptr) {
            VirtualFree(data_, 0, MEM_RELEASE);
        }
        data_ = nullptr;
        size_ = 0;
    }
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

OwnImageBuffer OwnImage;

uint32_t HashWord(uint32_t word) {
    uint32_t h = word * 0x9E3779B1u;
    h ^= h >> 15;
    h *= 0x85EBCA77u;
    h ^= h >> 13;
    return h;
}

uint32_t HashFrame(int32_t frame) {
    return HashWord(static_cast<uint32_t>(frame));
}

void SetBytes(uint8_t (&out)[4], uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

// `values`: where the switches are read (the table passed, or the body's own).
void Prepare(const FilterTable* table, const FilterTable* values, const FrameProcInfo* info,
             uint32_t serviceMix) {
    Current.width = std::clamp(info->Width, 0, MaxProcessedWidth);
    Current.rowBytes = std::clamp(Current.width * 4, 0, std::max(info->LineBytes, 0));
    Current.workload = std::max(ValueAt(values, ValueWorkload), 0);
    Current.visible = ValueAt(values, ValueVisible) != 0;
    Current.light = ValueAt(values, ValueLightFilter) != 0;
    Current.tint = static_cast<uint8_t>(ValueAt(values, ValueTint));
    uint32_t frameMix = HashFrame(info->Frame);
    if (ValueAt(values, ValueSeesClipFields) != 0) {
        const uint32_t sizes = static_cast<uint32_t>(info->MaxWidth) ^
                               (static_cast<uint32_t>(info->MaxHeight) << 8) ^
                               (static_cast<uint32_t>(info->FrameCount) << 16);
        frameMix ^= HashWord(sizes) ^ HashWord(info->HostHandle + 0x51u);
    }
    if (ValueAt(values, ValueSeesOpaque) != 0) {
        // Every byte of the record that no field names: 0..3, 36..59, 64..67
        // and 72..103.
        const auto* bytes = reinterpret_cast<const uint8_t*>(info);
        for (int o = 0; o < static_cast<int>(sizeof(FrameProcInfo)); ++o) {
            const bool opaque = o < 4 || (o >= 36 && o < 60) || (o >= 64 && o < 68) || o >= 72;
            if (opaque) {
                frameMix = HashWord(frameMix ^ (static_cast<uint32_t>(bytes[o]) << 8) ^
                                    static_cast<uint32_t>(o));
            }
        }
    }
    SetBytes(Current.frameMix, frameMix);
    SetBytes(Current.serviceMix, serviceMix);
    for (int i = 0; i < ValueCountB; ++i) {
        Current.valuesB[i] =
            i < values->ValueCountB ? static_cast<uint8_t>(values->ValuesB[i] * 5) : 0;
    }
    // The block is the host's data only when the table's flag says so;
    // without it each module's block is its own business and shows nowhere.
    const bool hasBlock = (table->Flags & FlagDataBlock) != 0 && table->DataBlockSize > 0;
    Current.block = hasBlock ? static_cast<const uint8_t*>(table->DataBlock) : nullptr;
    Current.blockSize = hasBlock ? table->DataBlockSize : 0;
}

// Extra rounds on one byte, each depending on the last, so the cost grows
// with the count and none can be folded away.
uint8_t Burn(uint8_t v, int32_t passes) {
    for (int32_t p = 0; p < passes; ++p) {
        v = static_cast<uint8_t>((v ^ (v >> 3)) * 29 + p + 1);
    }
    return v;
}

// ValueLightFilter: the same mix of everything the call saw, on each byte as
// it is, without the blur and without a division per byte.
void ProcessRowLight(const uint8_t* source, uint8_t* target, int32_t y) {
    int32_t b = Current.blockSize > 0 ? (y * 13) % Current.blockSize : 0;
    for (int32_t i = 0; i < Current.rowBytes; ++i) {
        const int32_t c = i & 3;
        uint32_t v = source[i] + Current.valuesB[(i >> 2) & (ValueCountB - 1)] + Current.tint +
                     Current.frameMix[c];
        if (Current.blockSize > 0) {
            v ^= Current.block[b];
            b = b + 1 == Current.blockSize ? 0 : b + 1;
        }
        v ^= Current.serviceMix[c];
        target[i] = Burn(static_cast<uint8_t>(v), Current.workload);
    }
}

void ProcessRow(const uint8_t* source, uint8_t* target, int32_t y) {
    if (Current.light) {
        ProcessRowLight(source, target, y);
        return;
    }
    std::memcpy(ScratchRow, source, static_cast<size_t>(Current.rowBytes));
    const int32_t last = Current.rowBytes / 4 - 1;
    for (int32_t i = 0; i < Current.rowBytes; ++i) {
        const int32_t x = i / 4;
        const int32_t c = i % 4;
        const int left = ScratchRow[(x > 0 ? x - 1 : 0) * 4 + c];
        const int right = ScratchRow[(x < last ? x + 1 : last) * 4 + c];
        const uint32_t blurred = (left + 2 * ScratchRow[i] + right + 2) >> 2;
        uint32_t v =
            blurred + Current.valuesB[(x + c) % ValueCountB] + Current.tint + Current.frameMix[c];
        if (Current.blockSize > 0) {
            v ^= Current.block[(i + y * 13) % Current.blockSize];
        }
        v ^= Current.serviceMix[c];
        const uint8_t mixed = Burn(static_cast<uint8_t>(v), Current.workload);
        target[i] =
            Current.visible
                ? static_cast<uint8_t>((blurred & ~VisibleMixBits) | (mixed & VisibleMixBits))
                : mixed;
    }
}

bool WantsExchange(const FilterTable* table, const FrameProcInfo* info) {
    switch (ValueAt(table, ValueExchange)) {
        case ExchangeEvery:
            return true;
        case ExchangeSomeFrames:
            return info->Frame % ExchangeModulus == 1;
        default:
            return false;
    }
}

int32_t ResultOf(const FilterTable* table, const FrameProcInfo* info) {
    switch (ValueAt(table, ValueResultMode)) {
        case ResultFixed:
            return ValueAt(table, ValueResult);
        case ResultFramePlus:
            return info->Frame + ValueAt(table, ValueResult);
        case ResultFailSomeFrames:
            return info->Frame % FailModulus == FailRemainder
                       ? 0
                       : info->Frame + ValueAt(table, ValueResult);
        default:
            return 1;
    }
}

// The record of the call, in the probe's ring. Its sequence is written last,
// with a barrier: a reader that finds the sequence finds the rest too.
ProbeProcess& BeginRecord(FilterTable* table, const FrameProcInfo* info) {
    const LONG sequence = InterlockedIncrement(reinterpret_cast<LONG*>(&Probe.processCalls));
    ProbeProcess& r = Probe.process[(sequence - 1) % ProbeRingSize];
    ProbeProcess begun{};
    begun.frame = info->Frame;
    begun.threadId = GetCurrentThreadId();
    begun.table = table;
    begun.hostServices = table->HostServices;
    begun.width = info->Width;
    begun.height = info->Height;
    begun.lineBytes = info->LineBytes;
    begun.imageBefore = info->Image;
    begun.valueCountA = table->ValueCountA;
    for (int i = 0; i < ValueCountA; ++i) {
        begun.valuesA[i] = ValueAt(table, i);
    }
    for (int i = 0; i < ValueCountB; ++i) {
        begun.valuesB[i] = i < table->ValueCountB ? table->ValuesB[i] : 0;
    }
    begun.dataBlockSize = table->DataBlockSize;
    const auto* block = static_cast<const uint8_t*>(table->DataBlock);
    for (int i = 0; i < ProbeDataBytes && i < table->DataBlockSize; ++i) {
        begun.dataBlock[i] = block[i];
    }
    r = begun;
    InterlockedExchange(reinterpret_cast<LONG*>(&r.sequence), sequence);
    return r;
}

void Enter() {
    const LONG inside = InterlockedIncrement(reinterpret_cast<LONG*>(&Probe.insideProcess));
    LONG seen = Probe.maxInsideProcess;
    while (inside > seen) {
        const LONG before = InterlockedCompareExchange(
            reinterpret_cast<LONG*>(&Probe.maxInsideProcess), inside, seen);
        if (before == seen) {
            break;
        }
        seen = before;
    }
}

void Leave() {
    InterlockedDecrement(reinterpret_cast<LONG*>(&Probe.insideProcess));
}

// The filter; `tuned`: the code path a body picks at init
// (ValueSetsProcessAtInit), whose output carries a mark of its own.
int32_t Process(FilterTable* table, FrameProcInfo* info, bool tuned) {
    // Counted in before the barrier: two threads sharing this module then
    // show in maxInsideProcess for certain.
    Enter();
    ProbeProcess& record = BeginRecord(table, info);
    const int32_t barrier = ValueAt(table, ValueBarrier);
    if (barrier > 0) {
        record.barrier = WaitAtBarrier(barrier, info->Frame, record.barrierCount);
        InterlockedIncrement(reinterpret_cast<LONG*>(
            record.barrier == BarrierMet ? &Probe.barrierMet : &Probe.barrierTimedOut));
    }

    uint32_t serviceMix = CallServices(table, ProcessingServices(table),
                                       static_cast<uint32_t>(ValueAt(table, ValueProcessServices)),
                                       ProcessServiceBase, static_cast<uint32_t>(info->Frame),
                                       info->HostHandle, record.services);
    serviceMix ^= TemporalMix(table, info);
    serviceMix ^= EveryEntryMix(table, info);
    serviceMix ^= LifecycleMix(table);
    serviceMix ^= tuned ? 0x7E57'7E57u : 0;
    Prepare(table, ValuesTable(table), info, serviceMix);

    const bool vertical = VerticalFilterWanted(table);
    const bool ownImage =
        ValueAt(table, ValueOwnImage) != 0 && info->Height > 0 && info->LineBytes > 0;
    const bool exchange =
        !ownImage && (vertical || WantsExchange(table, info)) && info->WorkImage != nullptr;
    uint8_t* target = exchange ? info->WorkImage : info->Image;
    uint8_t* own = nullptr;
    if (ownImage) {
        // The source stays where it was: Image then names bytes that only
        // this buffer holds.
        own = OwnImage.Filled(
            static_cast<size_t>(info->Height) * static_cast<size_t>(info->LineBytes), 0xC3);
        target = own != nullptr ? own : target;
    }
    for (int32_t y = 0; y < info->Height && info->LineBytes > 0; ++y) {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(info->LineBytes);
        const uint8_t* source =
            exchange && vertical ? BlendedSourceRow(info, y, Current.rowBytes) : info->Image + row;
        ProcessRow(source, target + row, y);
        if (exchange) {
            // The bytes past the visible pixels travel with the row, so both
            // ways leave the same bytes behind.
            std::memcpy(target + row + Current.rowBytes, info->Image + row + Current.rowBytes,
                        static_cast<size_t>(info->LineBytes - Current.rowBytes));
        }
    }
    if (exchange) {
        std::swap(info->Image, info->WorkImage);
    }
    if (own != nullptr) {
        info->Image = own;
    }

    const int32_t sizeStep = ValueAt(table, ValueSizePerFrame);
    if (sizeStep != 0 && info->Width > 0 && info->Height > 0) {
        // A size of the body's own, per frame: one column fewer on odd
        // frames; one or two rows fewer, or on every third frame sizeStep
        // rows more than it wrote, as a body that pads its output reports.
        info->Width = std::max(1, info->Width - info->Frame % 2);
        info->Height = info->Frame % 3 == 2 ? info->Height + sizeStep
                                            : std::max(1, info->Height - info->Frame % 3);
    }
    record.imageAfter = info->Image;
    record.exchanged = exchange ? 1 : 0;
    record.result = ResultOf(table, info);
    Leave();
    return record.result;
}

}  // namespace

int32_t __cdecl ProcessFrame(FilterTable* table, FrameProcInfo* info) {
    return Process(table, info, false);
}

int32_t __cdecl ProcessFrameTuned(FilterTable* table, FrameProcInfo* info) {
    return Process(table, info, true);
}

}  // namespace tarvex
