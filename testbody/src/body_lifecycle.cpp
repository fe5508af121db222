// Init, exit and update: counted, recorded, and answered with results a test
// can tell apart.
#include <windows.h>

#include "body_internal.h"

namespace tarvex {
namespace {

// Each callback counts its call, resets its own record in Probe, calls the services its mask value
// selects, runs its habits and passes its result through NoteLifecycle before returning it. Record
// clears the whole struct, so it has to run before the services, argument or result are stored. A
// record therefore describes the latest call of its kind only.
void Record(ProbeLifecycle& r, FilterTable* table) {
    r = ProbeLifecycle{};
    r.threadId = GetCurrentThreadId();
    r.table = table;
    r.moduleHandle = table->ModuleHandle;
    r.hostServices = table->HostServices;
    r.valuesA = table->ValuesA;
}

// Zero means no override, so a setting can't force a result of 0 this way.
int32_t Override(int32_t value, int32_t otherwise) {
    return value != 0 ? value : otherwise;
}

}  // namespace

int32_t __cdecl InitBody(FilterTable* table) {
    ++Probe.initCalls;
    ProbeLifecycle& r = Probe.lastInit;
    Record(r, table);
    // The services come before InitHabits because their hash goes into what it remembers; they are
    // called even when init then refuses to start.
    const uint32_t services = CallServices(table, table->HostServices,
                                           static_cast<uint32_t>(ValueAt(table, ValueInitServices)),
                                           InitServiceBase, 0, 0, r.services);
    const bool started = InitHabits(table, services);
    r.result = NoteLifecycle(JournalInit, table,
                             started ? Override(ValueAt(table, ValueInitResult), InitResult) : 0);
    return r.result;
}

int32_t __cdecl ExitBody(FilterTable* table) {
    ++Probe.exitCalls;
    ProbeLifecycle& r = Probe.lastExit;
    Record(r, table);
    // Without an earlier init, lastInit holds no thread id to look up.
    if (Probe.initCalls > 0) {
        const HANDLE initThread = OpenThread(SYNCHRONIZE, FALSE, Probe.lastInit.threadId);
        // The zero timeout only polls: a thread still running, such as this one if it also ran
        // init, gives 0. An id that can't be opened counts as ended.
        r.initThreadEnded =
            initThread == nullptr || WaitForSingleObject(initThread, 0) == WAIT_OBJECT_0 ? 1 : 0;
        if (initThread != nullptr) {
            CloseHandle(initThread);
        }
    }
    CallServices(table, table->HostServices,
                 static_cast<uint32_t>(ValueAt(table, ValueExitServices)), ExitServiceBase, 0, 0,
                 r.services);
    ExitHabits();
    r.result =
        NoteLifecycle(JournalExit, table, Override(ValueAt(table, ValueExitResult), ExitResult));
    return r.result;
}

int32_t __cdecl UpdateBody(FilterTable* table, int32_t argument) {
    ++Probe.updateCalls;
    ProbeLifecycle& r = Probe.lastUpdate;
    Record(r, table);
    r.argument = argument;
    // The argument seeds the service calls as well as the remembered digest, so updates with
    // different arguments can be told apart.
    const uint32_t services = CallServices(
        table, table->HostServices, static_cast<uint32_t>(ValueAt(table, ValueUpdateServices)),
        UpdateServiceBase, static_cast<uint32_t>(argument), 0, r.services);
    UpdateHabits(table, argument, services);
    // With no override, argument 3 answers UpdateResultBase + 3.
    r.result =
        NoteLifecycle(JournalUpdate, table,
                      Override(ValueAt(table, ValueUpdateResult), UpdateResultBase + argument));
    return r.result;
}

}  // namespace tarvex
