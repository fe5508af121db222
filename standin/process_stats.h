// Counts of what the process holds, for leak tests: compare before and after.
#pragma once

#include <cstddef>
#include <cstdint>

namespace standin {

// Sum of the committed regions of type MEM_PRIVATE over the whole address space.
size_t CommittedPrivateBytes();
// Open handles of this process: GetProcessHandleCount, or where that answers
// 0 (Wine) a count of the handle values that GetHandleInformation accepts.
uint32_t OpenHandleCount();
// Threads of this process in a Toolhelp snapshot.
uint32_t ThreadCount();

}  // namespace standin
