// What the stand-in's own fixture body does, for its tests to predict.
#pragma once

#include <cstdint>

struct FilterTable;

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

// ValuesA[1]: K > 0 (at most MaxFramesAhead) makes processing fetch its
// sources from the host as a body that reads several frames does: it asks
// for a frame cache of K frames (176, whatever the answer), fetches frames
// Frame to Frame + K - 1 through the frame service (200) one after the other,
// takes the width and height the service wrote for frame Frame (where it
// wrote one) as the output's size, and only then reads them: output row r is
// frame Frame + r % K's row r, Processed, in place in Image; a row of a frame
// the service answered null for is MissingByte.
constexpr int32_t MaxFramesAhead = 8;
constexpr uint8_t MissingByte = 0x00;

// Exported as FixtureTableSeen: the table the last call of each callback was
// given (null before the first).
enum Callback : int32_t { SeenInit = 0, SeenProcess = 1, SeenExit = 2 };
using TableSeenFn = const FilterTable*(__cdecl*)(int32_t callback);

}  // namespace fixture
