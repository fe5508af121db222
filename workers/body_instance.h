// What a worker runs the body on: a private FilterTable, the module behind it,
// and private copies of the host's values. Worker 0 runs the main body through
// a copy of the host's table; worker k runs its own numbered copy of the body,
// loaded at the first init and kept until the plug-in is freed, as the main
// body is, so that a later init finds each copy as the body alone finds
// itself.
//
// Every callback of a copy runs with what the body alone would see in the
// host's table at that moment. The copy's private table holds, taken from the
// host's table on the host's thread before each callback: Flags, both value
// counts, the values (in this instance's stores), the data block's bytes (in
// the copy's own block, at most its own size), and the main body's module
// handle (a settings file or a resource found through it is the body's own,
// while a copy's file has another name). It also holds the worker's own
// service table, and 0 in the word at +100, which names the host's window:
// only the main body may drive that. The copy's own table, the one its
// GetFilterTable returned and its code may read as a global, gets the same
// fields, and has them back as they were when the plug-in is freed.
#pragma once

#include <cstdint>

#include "base/build_config.h"
#include "base/host_records.h"
#include "base/owners.h"

class BodyInstance {
  public:
    // Host's thread, at init, after the main body's own init succeeded:
    // worker 0 runs the main body through a copy of the host's table, with the
    // body's own processing callback in it. `services` is the table its body
    // will call.
    void SetUpMainBody(HostServiceTable* services);
    // Host's thread, at init: worker `slot` (1 .. WorkerCount - 1) checks,
    // loads and checks its numbered copy, once for the plug-in's life; the
    // copy's own table gets `services` too. A later init finds it loaded.
    void LoadCopy(int slot, HostServiceTable* services);
    // Host's thread: runs the body copy whose own table is `own` (what
    // LoadCopy does once it has loaded and checked the copy), its own table
    // getting `services` too.
    void TakeCopyTable(FilterTable* own, HostServiceTable* services);
    // Host's thread, before every command (and before a copy's exit): what the
    // body alone would now find in the host's table.
    void TakeInputs(const FilterTable& hostTable);
    // Host's thread, after a service the worker's body called has returned
    // (the worker waits for the answer): the values and the data block again,
    // which the host may have changed from inside its service, as the body
    // alone would read them after its call. Nothing else of the table the
    // body is working with changes under it.
    void TakeValuesAgain(const FilterTable& hostTable);

    // The worker's thread, for the init, update and processing commands; the
    // inputs are those taken before. A copy whose init answers 0 has refused
    // to start: it takes no frames until an init of its succeeds.
    int32_t RunInit();
    int32_t RunUpdate(int32_t argument);
    // Copies a frame's source into info's Image (info's Height rows of LineBytes).
    static void TakeSource(const FrameProcInfo& info, const uint8_t* source);
    int32_t RunProcess(FrameProcInfo* info);
    // Host's thread, from the exit hook once the worker's thread has stopped:
    // the exit callback of a copy that started runs here.
    void RunExit();

    // Whether the body is ready for frames: the main body once it is set up,
    // a copy once its init has succeeded (and until its exit).
    bool Started() const { return started_; }
    // Host's thread, when the main body's init fails or the workers end
    // without an exit of the copy (it never started).
    void Stop() { started_ = false; }

    // At the plug-in's unload (the loader's lock is held): the copy's own
    // table gets back what Brennik wrote into it, and the copy is freed once
    // the lock is released.
    void ReleaseAtUnload();

    // Any thread: whether a word a body passed names one of this instance's
    // own FilterTables (the copy its callbacks receive, or a copy module's own
    // record), which the host does not know.
    bool IsPrivateTable(uint32_t word) const;

    // The table the body's callbacks receive.
    const FilterTable& Table() const { return tableCopy_; }

  private:
    // The fields of a copy's own table that Brennik writes, as the copy had them.
    struct OwnFields {
        uint32_t flags;
        int32_t valueCountA;
        int32_t valueCountB;
        int32_t* valuesA;
        int32_t* valuesB;
        HostServiceTable* hostServices;
        void* moduleHandle;
    };
    // The callbacks of a copy's own table as last seen: a change the copy's
    // code makes there is taken into the table its callbacks receive.
    struct OwnCallbacks {
        ProcessCallbackFn process;
        InitCallbackFn init;
        ExitCallbackFn exit;
        UpdateCallbackFn update;
    };

    bool IsCopy() const { return ownTable_ != nullptr; }
    void TakeValues(const FilterTable& hostTable);
    void TakeBlock(const FilterTable& hostTable);
    void FollowOwnCallbacks();

    // First, so that the instance's address is the table its body receives.
    FilterTable tableCopy_ = {};
    ModuleOwner copyModule_;
    FilterTable* ownTable_ = nullptr;  // a copy's own table, as its GetFilterTable gave it
    OwnFields ownFields_ = {};
    OwnCallbacks ownCallbacks_ = {};
    bool started_ = false;
    int32_t valuesAStore_[ValueStoreCapacity] = {};
    int32_t valuesBStore_[ValueStoreCapacity] = {};
};
