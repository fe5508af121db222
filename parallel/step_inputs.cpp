#include "parallel/step_inputs.h"

#include <cstddef>
#include <cstring>

#include "base/build_config.h"
#include "base/owners.h"

namespace {

// The bytes of FrameProcInfo a step's copies carried that may differ from one
// frame to the next by design, and so are not compared: Image, WorkImage,
// Width and Height (one run), and Frame.
struct ByteRange {
    size_t begin;
    size_t end;
};
constexpr ByteRange ComparedInfoBytes[] = {
    {0, offsetof(FrameProcInfo, Image)},
    {offsetof(FrameProcInfo, MaxWidth), offsetof(FrameProcInfo, Frame)},
    {offsetof(FrameProcInfo, FrameCount), sizeof(FrameProcInfo)},
};
static_assert(offsetof(FrameProcInfo, WorkImage) == offsetof(FrameProcInfo, Image) + 4 &&
                  offsetof(FrameProcInfo, Width) == offsetof(FrameProcInfo, WorkImage) + 4 &&
                  offsetof(FrameProcInfo, Height) == offsetof(FrameProcInfo, Width) + 4 &&
                  offsetof(FrameProcInfo, MaxWidth) == offsetof(FrameProcInfo, Height) + 4,
              "Image to Height lie in one run");
static_assert(offsetof(FrameProcInfo, FrameCount) == offsetof(FrameProcInfo, Frame) + 4);

bool Kept = false;
FrameProcInfo KeptInfo = {};
int32_t KeptCountA = 0;
int32_t KeptCountB = 0;
int32_t KeptValuesA[ValueStoreCapacity] = {};
int32_t KeptValuesB[ValueStoreCapacity] = {};
bool KeptBlockFlag = false;
int32_t KeptBlockSize = 0;
// Pages sized for the largest block seen so far; a block that outgrows them
// takes new ones, which happens only when the host's DataBlockSize grows.
PageBuffer KeptBlock;

bool SameInfo(const FrameProcInfo& a, const FrameProcInfo& b) {
    const auto* left = reinterpret_cast<const uint8_t*>(&a);
    const auto* right = reinterpret_cast<const uint8_t*>(&b);
    for (const ByteRange& range : ComparedInfoBytes) {
        if (memcmp(left + range.begin, right + range.begin, range.end - range.begin) != 0) {
            return false;
        }
    }
    return true;
}

bool CountFits(int32_t count) {
    return count >= 0 && count <= ValueStoreCapacity;
}

size_t ValueBytes(int32_t count) {
    return static_cast<size_t>(count) * sizeof(int32_t);
}

// The block counts only when the flag hands it to the workers.
bool HasBlock(const FilterTable& table) {
    return (table.Flags & FlagDataBlock) != 0 && table.DataBlockSize > 0 &&
           table.DataBlock != nullptr;
}

bool KeepBlock(const FilterTable& table) {
    KeptBlockFlag = HasBlock(table);
    KeptBlockSize = KeptBlockFlag ? table.DataBlockSize : 0;
    if (!KeptBlockFlag) {
        return true;
    }
    const uint32_t bytes = static_cast<uint32_t>(table.DataBlockSize);
    if (KeptBlock.get() == nullptr || KeptBlock.size() < bytes) {
        KeptBlock.Reserve(bytes);
        if (KeptBlock.get() == nullptr) {
            return false;
        }
    }
    memcpy(KeptBlock.get(), table.DataBlock, bytes);
    return true;
}

}  // namespace

bool KeepStepInputs(const FilterTable& table, const FrameProcInfo& entryInfo) {
    Kept = false;
    if (!CountFits(table.ValueCountA) || !CountFits(table.ValueCountB)) {
        return false;
    }
    KeptInfo = entryInfo;
    KeptCountA = table.ValueCountA;
    KeptCountB = table.ValueCountB;
    if (KeptCountA > 0) {
        memcpy(KeptValuesA, table.ValuesA, ValueBytes(KeptCountA));
    }
    if (KeptCountB > 0) {
        memcpy(KeptValuesB, table.ValuesB, ValueBytes(KeptCountB));
    }
    Kept = KeepBlock(table);
    return Kept;
}

bool SameStepInputs(const FilterTable& table, const FrameProcInfo& entryInfo) {
    if (!Kept || !SameInfo(entryInfo, KeptInfo) || table.ValueCountA != KeptCountA ||
        table.ValueCountB != KeptCountB || HasBlock(table) != KeptBlockFlag) {
        return false;
    }
    if (KeptCountA > 0 && memcmp(KeptValuesA, table.ValuesA, ValueBytes(KeptCountA)) != 0) {
        return false;
    }
    if (KeptCountB > 0 && memcmp(KeptValuesB, table.ValuesB, ValueBytes(KeptCountB)) != 0) {
        return false;
    }
    return !KeptBlockFlag ||
           (table.DataBlockSize == KeptBlockSize &&
            memcmp(KeptBlock.get(), table.DataBlock, static_cast<size_t>(KeptBlockSize)) == 0);
}

void ForgetStepInputs() {
    Kept = false;
}
