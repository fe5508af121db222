// A model of a host application's frame cache, the bookkeeping behind the
// stand-in's frame service: it holds exactly as many frames as the largest
// frame-cache request (service 176) the host accepted, at least one. A frame
// asked for again while it is held is served from the cache at the same
// address and becomes the most recent; a frame that needs room drops the least
// recently used one, and the dropped frame's memory is overwritten at once, so
// a body that still reads it reads garbage, never the right bytes by luck.
//
// Not thread-safe: the frame source that owns it guards it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>

namespace standin {

class FrameCache {
  public:
    FrameCache() = default;
    FrameCache(const FrameCache&) = delete;
    FrameCache& operator=(const FrameCache&) = delete;

    // The host accepted a request for this many frames: the cache grows to
    // it, and never shrinks.
    void Accept(int32_t frames);
    int32_t Capacity() const { return capacity_; }

    // The memory holding frame, now the most recent, or null when the frame
    // is not held.
    uint8_t* Find(int32_t frame);
    // Memory of `bytes` bytes for frame, not held yet, now the most recent:
    // the least recently used frames are dropped until there is room. The
    // caller fills it.
    uint8_t* Insert(int32_t frame, size_t bytes);

    // Drops one frame (if held) or every frame, as a host does when the
    // frames' content changes.
    void Drop(int32_t frame);
    void DropAll();

    // The frames held, the most recent first.
    std::vector<int32_t> Frames() const;

    // The byte a dropped frame's memory holds at offset `at` after its
    // `drop`-th drop: never a frame's content for long, and unlike from one
    // drop to the next.
    static uint8_t GarbageByte(uint32_t drop, size_t at);

  private:
    struct Block {
        std::unique_ptr<uint8_t[]> bytes;
        size_t size = 0;
    };
    struct Held {
        int32_t frame;
        Block* block;
    };

    int32_t capacity_ = 1;
    std::list<Held> recency_;  // the most recent first
    std::map<int32_t, std::list<Held>::iterator> byFrame_;
    // Every block ever made lives as long as the cache: a dropped frame's
    // address stays readable memory (holding garbage, or another frame).
    std::vector<std::unique_ptr<Block>> blocks_;
    std::vector<Block*> free_;
    uint32_t drops_ = 0;

    void Release(std::list<Held>::iterator held);
    Block* BlockOf(size_t bytes);
};

}  // namespace standin
