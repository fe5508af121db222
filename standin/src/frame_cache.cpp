/*
 * Keeps pixel blocks by frame in least-recently-used order and overwrites a block as soon as its
 * frame leaves. recency_ holds the order, newest first, and byFrame_ points into it, so the two
 * must change together. Insert evicts through Release, which puts blocks on free_, and BlockOf
 * hands them out again. blocks_ owns the memory throughout, so a pointer to a dropped frame reads
 * garbage, not freed memory.
 */
#include "standin/frame_cache.h"

#include <algorithm>

namespace standin {

void FrameCache::Accept(int32_t frames) {
    capacity_ = std::max(capacity_, frames);
}

uint8_t* FrameCache::Find(int32_t frame) {
    auto it = byFrame_.find(frame);
    if (it == byFrame_.end()) {
        return nullptr;
    }
    // splice moves the list node itself, so the iterator stored in byFrame_ stays valid and needs
    // no update.
    recency_.splice(recency_.begin(), recency_, it->second);
    return it->second->block->bytes.get();
}

uint8_t* FrameCache::Insert(int32_t frame, size_t bytes) {
    Drop(frame);
    // Makes room for one more. With a capacity of 0 everything is evicted, yet the new frame is
    // still stored.
    while (!recency_.empty() && recency_.size() >= static_cast<size_t>(capacity_)) {
        Release(std::prev(recency_.end()));
    }
    Block* block = BlockOf(bytes);
    recency_.push_front(Held{frame, block});
    byFrame_[frame] = recency_.begin();
    return block->bytes.get();
}

void FrameCache::Drop(int32_t frame) {
    auto it = byFrame_.find(frame);
    if (it != byFrame_.end()) {
        Release(it->second);
    }
}

void FrameCache::DropAll() {
    while (!recency_.empty()) {
        Release(recency_.begin());
    }
}

std::vector<int32_t> FrameCache::Frames() const {
    std::vector<int32_t> frames;
    for (const Held& h : recency_) {
        frames.push_back(h.frame);
    }
    return frames;
}

uint8_t FrameCache::GarbageByte(uint32_t drop, size_t at) {
    // The pattern varies with both position and drop count: drop 1 at offset 0 gives 0xDB ^ 0x65 =
    // 0xBE.
    return static_cast<uint8_t>(0xDB ^ (at * 0x3D) ^ (at >> 8) ^ (drop * 0x65));
}

void FrameCache::Release(std::list<Held>::iterator held) {
    Block* block = held->block;
    ++drops_;
    for (size_t i = 0; i < block->size; ++i) {
        block->bytes[i] = GarbageByte(drops_, i);
    }
    // The map entry goes first, because its key is read from the list node that the next line
    // destroys.
    byFrame_.erase(held->frame);
    recency_.erase(held);
    free_.push_back(block);
}

FrameCache::Block* FrameCache::BlockOf(size_t bytes) {
    // The smallest free block that fits; a block is never resized, since
    // that would free memory a body may still be reading.
    auto best = free_.end();
    for (auto it = free_.begin(); it != free_.end(); ++it) {
        if ((*it)->size >= bytes && (best == free_.end() || (*it)->size < (*best)->size)) {
            best = it;
        }
    }
    if (best != free_.end()) {
        Block* block = *best;
        free_.erase(best);
        return block;
    }
    auto block = std::make_unique<Block>();
    block->bytes = std::make_unique<uint8_t[]>(std::max<size_t>(bytes, 1));
    block->size = bytes;
    blocks_.push_back(std::move(block));
    return blocks_.back().get();
}

}  // namespace standin
