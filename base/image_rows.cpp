#include "base/image_rows.h"

#include <cpuid.h>
#include <emmintrin.h>

#include <cstring>

namespace {

constexpr size_t StoreBytes = 16;  // one streaming store; its address must be a multiple
constexpr size_t RoundBytes = 64;  // four of them: one cache line a round

// Asked at every copy: one instruction beside a copy of a megabyte, and
// nothing to keep between the threads.
bool ProcessorHasSse2() {
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (edx & bit_SSE2) != 0;
}

}  // namespace

// A frame is megabytes, and what a worker's copy of its source writes is read
// next by another thread, from memory as like as not. A plain copy first
// reads every line it overwrites; streaming stores do not.
__attribute__((target("sse2"))) void StreamBytes(uint8_t* destination, const uint8_t* source,
                                                 size_t bytes) {
    const size_t misalignment = reinterpret_cast<uintptr_t>(destination) % StoreBytes;
    size_t head = misalignment == 0 ? 0 : StoreBytes - misalignment;
    if (head > bytes) {
        head = bytes;
    }
    memcpy(destination, source, head);
    size_t done = head;
    for (; bytes - done >= RoundBytes; done += RoundBytes) {
        const auto* from = reinterpret_cast<const __m128i*>(source + done);
        auto* to = reinterpret_cast<__m128i*>(destination + done);
        const __m128i a = _mm_loadu_si128(from);
        const __m128i b = _mm_loadu_si128(from + 1);
        const __m128i c = _mm_loadu_si128(from + 2);
        const __m128i d = _mm_loadu_si128(from + 3);
        _mm_stream_si128(to, a);
        _mm_stream_si128(to + 1, b);
        _mm_stream_si128(to + 2, c);
        _mm_stream_si128(to + 3, d);
    }
    // Streaming stores are weakly ordered: they must all be in memory before
    // the event that tells another thread the image is there.
    _mm_sfence();
    memcpy(destination + done, source + done, bytes - done);
}

void CopyImage(uint8_t* destination, const uint8_t* source, int32_t rows, int32_t lineBytes) {
    if (rows <= 0 || lineBytes <= 0) {
        return;
    }
    const size_t bytes = static_cast<size_t>(rows) * static_cast<size_t>(lineBytes);
    if (bytes >= StreamingCopyBytes && ProcessorHasSse2()) {
        StreamBytes(destination, source, bytes);
    } else {
        memcpy(destination, source, bytes);
    }
}

void CopyImageForTheHost(uint8_t* destination, const uint8_t* source, int32_t rows,
                         int32_t lineBytes) {
    if (rows <= 0 || lineBytes <= 0) {
        return;
    }
    memcpy(destination, source, static_cast<size_t>(rows) * static_cast<size_t>(lineBytes));
}
