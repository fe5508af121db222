// How long the fatal child waits for something that should have ended the
// process before it reports that nothing did; the test process waits well
// longer, so that a child that hangs is a fault of its own.
#pragma once

#include <windows.h>

namespace fixture {

constexpr DWORD ChildPatienceMs = 20000;

}  // namespace fixture
