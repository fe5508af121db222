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

// What the latest step kept; host's thread only.
struct KeptInputs {
    bool valid = false;       // something is kept and may match
    FrameProcInfo info = {};  // the call's record as it came in
    int32_t countA = 0;       // ValueCountA, and its entries
    int32_t valuesA[ValueStoreCapacity] = {};
    int32_t countB = 0;  // ValueCountB, and its entries
    int32_t valuesB[ValueStoreCapacity] = {};
    bool blockFlag = false;  // the block was handed to the workers
    int32_t blockSize = 0;   // its DataBlockSize then
    // Pages sized for the largest block seen so far; a block that outgrows
    // them takes new ones, which happens only when DataBlockSize grows.
    PageBuffer block;
};
KeptInputs Kept;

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
    Kept.blockFlag = HasBlock(table);
    Kept.blockSize = Kept.blockFlag ? table.DataBlockSize : 0;
    if (!Kept.blockFlag) {
        return true;
    }
    const uint32_t bytes = static_cast<uint32_t>(table.DataBlockSize);
    if (Kept.block.get() == nullptr || Kept.block.size() < bytes) {
        Kept.block.Commit(bytes);
        if (Kept.block.get() == nullptr) {
            return false;
        }
    }
    memcpy(Kept.block.get(), table.DataBlock, bytes);
    return true;
}

}  // namespace

bool KeepStepInputs(const FilterTable& table, const FrameProcInfo& entryInfo) {
    Kept.valid = false;
    if (!CountFits(table.ValueCountA) || !CountFits(table.ValueCountB)) {
        return false;
    }
    Kept.info = entryInfo;
    Kept.countA = table.ValueCountA;
    Kept.countB = table.ValueCountB;
    if (Kept.countA > 0) {
        memcpy(Kept.valuesA, table.ValuesA, ValueBytes(Kept.countA));
    }
    if (Kept.countB > 0) {
        memcpy(Kept.valuesB, table.ValuesB, ValueBytes(Kept.countB));
    }
    Kept.valid = KeepBlock(table);
    return Kept.valid;
}

bool SameStepInputs(const FilterTable& table, const FrameProcInfo& entryInfo) {
    if (!Kept.valid || !SameInfo(entryInfo, Kept.info) || table.ValueCountA != Kept.countA ||
        table.ValueCountB != Kept.countB || HasBlock(table) != Kept.blockFlag) {
        return false;
    }
    if (Kept.countA > 0 && memcmp(Kept.valuesA, table.ValuesA, ValueBytes(Kept.countA)) != 0) {
        return false;
    }
    if (Kept.countB > 0 && memcmp(Kept.valuesB, table.ValuesB, ValueBytes(Kept.countB)) != 0) {
        return false;
    }
    return !Kept.blockFlag ||
           (table.DataBlockSize == Kept.blockSize &&
            memcmp(Kept.block.get(), table.DataBlock, static_cast<size_t>(Kept.blockSize)) == 0);
}
