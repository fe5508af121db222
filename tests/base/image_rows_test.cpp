// Copying frame images: every byte of the image arrives, none around it is
// touched, whatever the alignment of either address, on both sides of the
// size from which the copy streams; and the copy streams from that size on,
// not below it.
#include "base/image_rows.h"

#include <cpuid.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <tuple>
#include <vector>

#include "standin/import_patch.h"

namespace {

constexpr size_t Guard = 64;  // bytes checked on each side of the destination
constexpr uint8_t GuardByte = 0xEE;

// A source of bytes no two neighbouring rounds repeat, so a round copied to
// the wrong place or twice shows.
std::vector<uint8_t> Pattern(size_t bytes) {
    std::vector<uint8_t> v(bytes);
    uint32_t x = 2463534242u;
    for (uint8_t& b : v) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<uint8_t>(x);
    }
    return v;
}

struct Placement {
    size_t destinationOffset;  // from a 16-byte boundary
    size_t sourceOffset;
    size_t bytes;
};

// Copies `bytes` to a destination placed `destinationOffset` past a 16-byte
// boundary and checks the image and the bytes on both sides of it.
template <typename Copy>
void ExpectExactCopy(const Placement& p, Copy copy) {
    const std::vector<uint8_t> source = Pattern(p.bytes + p.sourceOffset + 16);
    std::vector<uint8_t> room(p.bytes + 2 * Guard + 32, GuardByte);
    uint8_t* aligned = room.data() + Guard;
    aligned += (16 - reinterpret_cast<uintptr_t>(aligned) % 16) % 16;
    uint8_t* const destination = aligned + p.destinationOffset;
    copy(destination, source.data() + p.sourceOffset, p.bytes);

    EXPECT_EQ(memcmp(destination, source.data() + p.sourceOffset, p.bytes), 0)
        << "the image differs";
    for (uint8_t* b = room.data(); b < destination; ++b) {
        ASSERT_EQ(*b, GuardByte) << "written " << destination - b << " bytes before the image";
    }
    for (uint8_t* b = destination + p.bytes; b < room.data() + room.size(); ++b) {
        ASSERT_EQ(*b, GuardByte) << "written " << b - destination - p.bytes
                                 << " bytes after the image";
    }
}

TEST(StreamBytes, EveryAlignmentAndLengthCopiesExactly) {
    const size_t lengths[] = {0, 1, 15, 16, 17, 63, 64, 65, 79, 80, 1000, 4096 + 3};
    for (size_t destinationOffset = 0; destinationOffset < 16; ++destinationOffset) {
        for (size_t sourceOffset : {size_t{0}, size_t{1}, size_t{8}, size_t{15}}) {
            for (size_t bytes : lengths) {
                SCOPED_TRACE(testing::Message()
                             << "destination +" << destinationOffset << ", source +" << sourceOffset
                             << ", " << bytes << " bytes");
                ExpectExactCopy({destinationOffset, sourceOffset, bytes}, StreamBytes);
            }
        }
    }
}

// Which way CopyImage went, seen from outside the product: the plain copy is
// one call of the C run time's memcpy for the whole image, through this
// program's import of it; the streaming copy stores the image itself and
// leaves memcpy at most the unaligned ends, under one round of 64 bytes. The
// watch puts a counting function into that import while it lives.
class MemcpyWatch {
  public:
    MemcpyWatch() {
        largest_ = 0;
        previous_ = reinterpret_cast<MemcpyFn>(standin::PatchImport(
            GetModuleHandleA(nullptr), "msvcrt.dll", "memcpy", reinterpret_cast<void*>(&Counting)));
    }
    ~MemcpyWatch() {
        if (previous_ != nullptr) {
            standin::PatchImport(GetModuleHandleA(nullptr), "msvcrt.dll", "memcpy",
                                 reinterpret_cast<void*>(previous_));
        }
    }
    MemcpyWatch(const MemcpyWatch&) = delete;
    MemcpyWatch& operator=(const MemcpyWatch&) = delete;

    bool Watching() const { return previous_ != nullptr; }
    // The most bytes one memcpy call copied while the watch lived.
    static size_t Largest() { return largest_; }

  private:
    using MemcpyFn = void*(__cdecl*)(void*, const void*, size_t);
    static inline MemcpyFn previous_ = nullptr;
    static inline size_t largest_ = 0;

    static void* __cdecl Counting(void* to, const void* from, size_t bytes) {
        largest_ = std::max(largest_, bytes);
        return previous_(to, from, bytes);
    }
};

bool ProcessorHasSse2() {
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (edx & bit_SSE2) != 0;
}

TEST(CopyImage, ImagesAroundTheStreamingSizeCopyExactlyAndStreamFromItOn) {
    struct Image {
        int32_t rows;
        int32_t lineBytes;
        size_t destinationOffset;
    };
    constexpr int32_t Threshold = static_cast<int32_t>(StreamingCopyBytes);
    // The frames that cross threads in a 1080p clip are past it.
    static_assert(size_t{1080} * 7744 >= StreamingCopyBytes);
    const Image images[] = {
        {1, 7744, 0},           // one 1080p row
        {1, Threshold - 4, 4},  // just below, plain copy
        {1, Threshold, 0},      // the first streamed size
        {1, Threshold + 4, 4},  // just above
        {135, 7744, 0},         // 1080p rows just below
        {136, 7744, 8},         // ... and just above
        {1080, 7744, 0},        // a 1080p frame
        {1080, 7744, 8},        // an unaligned host buffer
        {577, 1925, 3},         // odd rows and lengths
    };
    const bool sse2 = ProcessorHasSse2();
    for (const Image& image : images) {
        const size_t bytes = static_cast<size_t>(image.rows) * image.lineBytes;
        const bool streams = bytes >= StreamingCopyBytes && sse2;
        SCOPED_TRACE(testing::Message()
                     << image.rows << " rows of " << image.lineBytes << " bytes, destination +"
                     << image.destinationOffset << (streams ? ", streamed" : ", plain copy"));
        size_t largest = 0;
        ExpectExactCopy({image.destinationOffset, 0, bytes},
                        [&](uint8_t* to, const uint8_t* from, size_t) {
                            const MemcpyWatch watch;
                            ASSERT_TRUE(watch.Watching()) << "no memcpy import to watch";
                            CopyImage(to, from, image.rows, image.lineBytes);
                            largest = MemcpyWatch::Largest();
                        });
        if (streams) {
            EXPECT_LT(largest, size_t{64}) << "memcpy copied the image: not streamed";
        } else {
            EXPECT_EQ(largest, bytes) << "the image did not go to memcpy whole: streamed";
        }
    }
}

// A frame served to the host goes through the caches whatever its size: one
// memcpy of the whole image, which the host reads right after.
TEST(CopyImageForTheHost, CopiesExactlyThroughTheCaches) {
    for (const auto& [rows, lineBytes, offset] :
         {std::tuple{1, 7744, size_t{0}}, {1080, 7744, size_t{8}}, {577, 1925, size_t{3}}}) {
        SCOPED_TRACE(testing::Message() << rows << " rows of " << lineBytes << " bytes");
        const size_t bytes = static_cast<size_t>(rows) * lineBytes;
        size_t largest = 0;
        ExpectExactCopy({offset, 0, bytes}, [&](uint8_t* to, const uint8_t* from, size_t) {
            const MemcpyWatch watch;
            ASSERT_TRUE(watch.Watching()) << "no memcpy import to watch";
            CopyImageForTheHost(to, from, rows, lineBytes);
            largest = MemcpyWatch::Largest();
        });
        EXPECT_EQ(largest, bytes);
    }
}

TEST(CopyImage, AnEmptyImageWritesNothing) {
    for (const auto& [rows, lineBytes] : {std::pair{0, 7744}, {-1, 7744}, {1080, 0}, {1080, -4}}) {
        SCOPED_TRACE(testing::Message() << rows << " rows of " << lineBytes << " bytes");
        for (const auto copy : {&CopyImage, &CopyImageForTheHost}) {
            ExpectExactCopy({0, 0, 0}, [&](uint8_t* to, const uint8_t* from, size_t) {
                copy(to, from, rows, lineBytes);
            });
        }
    }
}

}  // namespace
