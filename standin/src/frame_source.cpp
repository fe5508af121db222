/*
 * Synthesizes frame images whose bytes depend only on frame, row, column and edition, so they can
 * be recomputed anywhere for comparison. Fetch lends an image from the host cache or from a ring
 * of buffers, and CopyFrame writes one into the caller's memory; both go through Generate. The
 * methods that read or change settings lock mutex_, while OverrideOf, ImageRows and Generate rely
 * on the caller holding it. GenerateRow and SourceByte use no member state and give the content of
 * edition 0.
 */
#include "standin/frame_source.h"

#include <cstring>

namespace standin {
namespace {

// Both the shifts and the odd multipliers are reversible on 32 bits, so different inputs never
// share a result.
uint32_t Mix(uint32_t v) {
    v ^= v >> 16;
    v *= 0x85EBCA6Bu;
    v ^= v >> 13;
    v *= 0xC2B2AE35u;
    v ^= v >> 16;
    return v;
}

// Mix(0) is 0, so edition 0 keeps the content every test was written for.
uint32_t RowSeed(int32_t frame, int32_t row, uint32_t edition = 0) {
    // The edition enters as one exclusive or, the same for every row; a new edition therefore
    // changes every whole word of a frame.
    return Mix(Mix(static_cast<uint32_t>(frame) + 0x1234567u) ^
               (static_cast<uint32_t>(row) * 0x9E3779B1u)) ^
           Mix(edition * 0x27D4EB2Fu);
}

// Each column has a word of its own and each (frame, row) a seed; a byte is
// their exclusive or, so a frame costs one pass over a precomputed row.
uint32_t ColumnWord(uint32_t column) {
    return Mix(column * 0x9E3779B9u + 0x7F4A7C15u);
}

uint32_t WordAt(uint32_t seed, uint32_t column) {
    return ColumnWord(column) ^ seed;
}

}  // namespace

FrameSource::FrameSource(const ClipFormat& format, FrameKeeping keeping)
    : format_(format), keeping_(keeping) {}

void FrameSource::SetFormat(const ClipFormat& format) {
    std::lock_guard<std::mutex> lock(mutex_);
    format_ = format;
    // Cached images were laid out with the old LineBytes and row count, so none may survive the
    // change.
    cache_.DropAll();
}

ClipFormat FrameSource::Format() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return format_;
}

void FrameSource::SetOverride(int32_t frame, const FrameOverride& o) {
    std::lock_guard<std::mutex> lock(mutex_);
    overrides_[frame] = o;
    // The new override may change the row count, which sizes the cached image; other frames are
    // unaffected.
    cache_.Drop(frame);
}

void FrameSource::ClearOverrides() {
    std::lock_guard<std::mutex> lock(mutex_);
    overrides_.clear();
    cache_.DropAll();
}

void FrameSource::SetMissingFrameSize(const MissingFrameSize& size) {
    std::lock_guard<std::mutex> lock(mutex_);
    missingSize_ = size;
}

void FrameSource::EditClip() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++edition_;
    cache_.DropAll();
}

uint32_t FrameSource::Edition() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return edition_;
}

void FrameSource::SetKeeping(FrameKeeping keeping) {
    std::lock_guard<std::mutex> lock(mutex_);
    keeping_ = keeping;
    cache_.DropAll();
}

FrameKeeping FrameSource::Keeping() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return keeping_;
}

void FrameSource::AcceptCacheRequest(int32_t frames) {
    std::lock_guard<std::mutex> lock(mutex_);
    cache_.Accept(frames);
}

int32_t FrameSource::CacheCapacity() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return cache_.Capacity();
}

std::vector<int32_t> FrameSource::CachedFrames() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return cache_.Frames();
}

// Takes no lock, since mutex_ is not recursive and the callers already hold it. A frame without an
// entry gets a default FrameOverride.
FrameOverride FrameSource::OverrideOf(int32_t frame) const {
    auto it = overrides_.find(frame);
    return it == overrides_.end() ? FrameOverride{} : it->second;
}

int32_t FrameSource::WidthOf(int32_t frame) const {
    std::lock_guard<std::mutex> lock(mutex_);
    FrameOverride o = OverrideOf(frame);
    return o.width != 0 ? o.width : format_.Width;
}

int32_t FrameSource::HeightOf(int32_t frame) const {
    std::lock_guard<std::mutex> lock(mutex_);
    FrameOverride o = OverrideOf(frame);
    return o.height != 0 ? o.height : format_.Height;
}

bool FrameSource::Available(int32_t frame) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return frame >= 0 && frame < format_.FrameCount && !OverrideOf(frame).null;
}

// Answers 0 for a frame that has no image: out of range, overridden as null, or without a positive
// height. Repeats the height choice of HeightOf because calling that here would lock mutex_ a
// second time.
int32_t FrameSource::ImageRows(int32_t frame) const {
    const FrameOverride o = OverrideOf(frame);
    const int32_t rows = o.height != 0 ? o.height : format_.Height;
    if (frame < 0 || frame >= format_.FrameCount || o.null || rows <= 0) {
        return 0;
    }
    return rows;
}

const uint8_t* FrameSource::Fetch(int32_t frame, int32_t* width, int32_t* height) {
    std::lock_guard<std::mutex> lock(mutex_);
    const FrameOverride o = OverrideOf(frame);
    const int32_t rows = ImageRows(frame);
    // An override of 0 means the clip's own value. An overridden width changes only the size
    // reported; rows keep the clip's LineBytes.
    int32_t w = o.width != 0 ? o.width : format_.Width;
    int32_t h = o.height != 0 ? o.height : format_.Height;
    // A frame with an image always reports its size. For a missing one, Untouched leaves the
    // caller's variables alone, Given reports the configured size, and any other kind reports the
    // size chosen above.
    const bool write = rows != 0 || missingSize_.kind != MissingFrameSize::Kind::Untouched;
    if (rows == 0 && missingSize_.kind == MissingFrameSize::Kind::Given) {
        w = missingSize_.width;
        h = missingSize_.height;
    }
    if (width != nullptr && write) {
        *width = w;
    }
    if (height != nullptr && write) {
        *height = h;
    }
    if (rows == 0) {
        return nullptr;
    }
    const size_t bytes = static_cast<size_t>(rows) * static_cast<size_t>(format_.LineBytes);
    if (keeping_ == FrameKeeping::HostCache) {
        if (const uint8_t* kept = cache_.Find(frame)) {
            return kept;
        }
        // Filled before the lock is released, so another thread's Fetch can't find a half-written
        // image.
        uint8_t* fresh = cache_.Insert(frame, bytes);
        Generate(frame, rows, fresh);
        return fresh;
    }
    // A fresh buffer every call: a caller that keeps reading an old address
    // sees it overwritten RingSize calls later instead of getting lucky.
    std::vector<uint8_t>& buffer = ring_[next_];
    next_ = (next_ + 1) % RingSize;
    buffer.resize(bytes);
    Generate(frame, rows, buffer.data());
    return buffer.data();
}

// The caller's dst must hold ImageRows times LineBytes bytes; it stays untouched when the answer
// is false.
bool FrameSource::CopyFrame(int32_t frame, uint8_t* dst) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const int32_t rows = ImageRows(frame);
    if (rows == 0) {
        return false;
    }
    Generate(frame, rows, dst);
    return true;
}

void FrameSource::Generate(int32_t frame, int32_t rows, uint8_t* dst) const {
    const int32_t lineBytes = format_.LineBytes;
    // Rounded up so that a partial last word has a column too: 10 bytes a line give 3 columns, 2
    // whole words and 2 bytes taken from the third.
    const size_t columns = static_cast<size_t>(lineBytes + 3) / 4;
    // Column words depend on the index alone, so a matching length proves the table current. It is
    // rebuilt even though the method is const, one more reason to hold the lock.
    if (columns_.size() != columns) {
        columns_.resize(columns);
        for (size_t c = 0; c < columns; ++c) {
            columns_[c] = ColumnWord(static_cast<uint32_t>(c));
        }
    }
    const int32_t words = lineBytes / 4;
    for (int32_t row = 0; row < rows; ++row) {
        uint8_t* line = dst + static_cast<size_t>(row) * lineBytes;
        const uint32_t seed = RowSeed(frame, row, edition_);
        for (int32_t c = 0; c < words; ++c) {
            const uint32_t v = columns_[c] ^ seed;
            std::memcpy(line + 4 * c, &v, 4);
        }
        if (lineBytes % 4 != 0) {
            const uint32_t v = columns_[words] ^ seed;
            std::memcpy(line + 4 * words, &v, static_cast<size_t>(lineBytes % 4));
        }
    }
}

// Gives the same bytes as Generate at edition 0, without the column table; after EditClip the two
// differ.
void FrameSource::GenerateRow(int32_t frame, int32_t row, uint8_t* dst, int32_t bytes) {
    const uint32_t seed = RowSeed(frame, row);
    const int32_t words = bytes / 4;
    for (int32_t c = 0; c < words; ++c) {
        uint32_t v = WordAt(seed, static_cast<uint32_t>(c));
        std::memcpy(dst + 4 * c, &v, 4);
    }
    if (bytes % 4 != 0) {
        uint32_t v = WordAt(seed, static_cast<uint32_t>(words));
        std::memcpy(dst + 4 * words, &v, static_cast<size_t>(bytes % 4));
    }
}

uint8_t FrameSource::SourceByte(int32_t frame, int32_t row, int32_t byteColumn) {
    uint32_t v = WordAt(RowSeed(frame, row), static_cast<uint32_t>(byteColumn / 4));
    // Picks the byte in little-endian order, matching the memcpy in Generate: byteColumn 5 is word
    // 1 shifted right by 8. Expects byteColumn to be non-negative.
    return static_cast<uint8_t>(v >> (8 * (byteColumn % 4)));
}

}  // namespace standin
