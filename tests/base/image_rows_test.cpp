// Copying frame images: every byte of the image arrives, none around it is
// touched, whatever the alignment of either address, on both sides of the
// size from which the copy streams.
#include "base/image_rows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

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

TEST(CopyImage, ImagesAroundTheStreamingSizeCopyExactly) {
    struct Image {
        int32_t rows;
        int32_t lineBytes;
        size_t destinationOffset;
    };
    const Image images[] = {
        {1, 7744, 0},                                          // one 1080p row
        {1, static_cast<int32_t>(StreamingCopyBytes) - 4, 4},  // just below, plain copy
        {1, static_cast<int32_t>(StreamingCopyBytes), 0},      // the first streamed size
        {1080, 7744, 0},                                       // a 1080p frame
        {1080, 7744, 8},                                       // an unaligned host buffer
        {577, 1925, 3},                                        // odd rows and lengths
    };
    for (const Image& image : images) {
        SCOPED_TRACE(testing::Message() << image.rows << " rows of " << image.lineBytes
                                        << " bytes, destination +" << image.destinationOffset);
        const size_t bytes = static_cast<size_t>(image.rows) * image.lineBytes;
        ExpectExactCopy({image.destinationOffset, 0, bytes},
                        [&](uint8_t* to, const uint8_t* from, size_t) {
                            CopyImage(to, from, image.rows, image.lineBytes);
                        });
    }
}

TEST(CopyImage, AnEmptyImageWritesNothing) {
    for (const auto& [rows, lineBytes] : {std::pair{0, 7744}, {-1, 7744}, {1080, 0}, {1080, -4}}) {
        SCOPED_TRACE(testing::Message() << rows << " rows of " << lineBytes << " bytes");
        ExpectExactCopy({0, 0, 0}, [&](uint8_t* to, const uint8_t* from, size_t) {
            CopyImage(to, from, rows, lineBytes);
        });
    }
}

}  // namespace
