// What the stand-in's own fixture body does, for its tests to predict.
#pragma once

#include <cstdint>

namespace fixture {

constexpr int32_t InitResult = 0x1111;
constexpr int32_t ExitResult = 0x2222;
// Processing returns this plus the frame, after one call of service 20 with
// the frame number. Odd frames leave their result in WorkImage and exchange
// the two buffers; even frames work in place.
constexpr int32_t ProcessResultBase = 0x3000;
constexpr int32_t ServiceOffset = 20;
inline uint8_t Processed(uint8_t source) {
    return static_cast<uint8_t>(source ^ 0xFF);
}

// ValuesA[0]
enum Failure : int32_t { FailNone = 0, FailInInit = 1, FailInThread = 2 };
constexpr uint32_t FatalExitCode = 7;
constexpr uint32_t FatalStyle = 0x1010;  // system-modal, error icon

}  // namespace fixture
