/*
 * A second thread waits on an event with the time limit as its timeout, and the destructor sets
 * that event, so whichever comes first decides whether the process ends with code 3.
 */
#include "tests/parallel/watchdog.h"

#include <cstdio>

namespace parallel_test {

Watchdog::Watchdog(DWORD milliseconds, std::string what)
    : milliseconds_(milliseconds), what_(std::move(what)) {
    done_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, &Watchdog::Watch, this, 0, nullptr);
}

Watchdog::~Watchdog() {
    SetEvent(done_);
    // The thread reads this object's members, so it must have ended before they and the handles go
    // away.
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    CloseHandle(done_);
}

DWORD WINAPI Watchdog::Watch(void* self) {
    auto* dog = static_cast<Watchdog*>(self);
    if (WaitForSingleObject(dog->done_, dog->milliseconds_) == WAIT_TIMEOUT) {
        std::fprintf(stderr, "FAILED: %s did not finish within %lu s; ending the test process\n",
                     dog->what_.c_str(), dog->milliseconds_ / 1000);
        std::fflush(stderr);
        TerminateProcess(GetCurrentProcess(), 3);
    }
    return 0;
}

}  // namespace parallel_test
