#include "parallel/step_inputs.h"

#include <cstring>

#include "base/build_config.h"
#include "base/owners.h"

namespace {

bool Kept = false;
CallGeometry KeptGeometry = {};
int32_t KeptCountA = 0;
int32_t KeptCountB = 0;
int32_t KeptValuesA[ValueStoreCapacity] = {};
int32_t KeptValuesB[ValueStoreCapacity] = {};
bool KeptBlockFlag = false;
int32_t KeptBlockSize = 0;
// Pages sized for the largest block seen so far; a block that outgrows them
// takes new ones, which happens only when the host's DataBlockSize grows.
PageBuffer KeptBlock;

bool SameGeometry(const CallGeometry& a, const CallGeometry& b) {
    return a.width == b.width && a.height == b.height && a.maxWidth == b.maxWidth &&
           a.maxHeight == b.maxHeight && a.frameCount == b.frameCount &&
           a.lineBytes == b.lineBytes && a.hostHandle == b.hostHandle;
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

CallGeometry GeometryOnEntry(const FrameProcInfo& info) {
    return CallGeometry{info.Width,      info.Height,    info.MaxWidth,  info.MaxHeight,
                        info.FrameCount, info.LineBytes, info.HostHandle};
}

bool KeepStepInputs(const FilterTable& table, const CallGeometry& geometry) {
    Kept = false;
    if (!CountFits(table.ValueCountA) || !CountFits(table.ValueCountB)) {
        return false;
    }
    KeptGeometry = geometry;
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

bool SameStepInputs(const FilterTable& table, const CallGeometry& geometry) {
    if (!Kept || !SameGeometry(geometry, KeptGeometry) || table.ValueCountA != KeptCountA ||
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
