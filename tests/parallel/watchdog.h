// Ends the process with a message when a test runs past its time, so that a
// hang shows as a failure with a reason instead of stopping CI.
#pragma once

#include <windows.h>

#include <string>

namespace parallel_test {

class Watchdog {
  public:
    Watchdog(DWORD milliseconds, std::string what);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

  private:
    DWORD milliseconds_;
    std::string what_;
    HANDLE done_ = nullptr;
    HANDLE thread_ = nullptr;
    static DWORD WINAPI Watch(void* self);
};

}  // namespace parallel_test
