// The stand-in host: loads a plug-in (".auf") or a filter body DLL, hands it
// the recording service table and drives its callbacks the way the host
// application does, one frame per processing call, on the thread that made it.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/host_records.h"
#include "standin/clip_format.h"
#include "standin/clip_order.h"
#include "standin/frame_info.h"
#include "standin/frame_source.h"
#include "standin/guarded_buffer.h"
#include "standin/module.h"
#include "standin/paths.h"
#include "standin/process_stats.h"
#include "standin/service_log.h"
#include "standin/service_signatures.h"
#include "standin/service_table.h"

namespace standin {

enum class SourceMode {
    Auto,        // Poison for a ".auf", CopySource for anything else
    CopySource,  // copy the frame's source into Image first (a body driven alone)
    Poison,      // leave a poison pattern in Image (Brennik fetches the frame itself)
};

// The host's calls of the filter's callbacks, as bits: which of them get the
// host's copy of the filter's table (HostOptions::copyTableCalls).
enum HostCall : unsigned {
    CallInit = 1u << 0,
    CallExit = 1u << 1,
    CallUpdate = 1u << 2,
    CallProcess = 1u << 3,  // nested processing calls too
};

struct HostOptions {
    SourceMode source = SourceMode::Auto;
    // Runs after the module is loaded and before GetFilterTable is called
    // (the fatal-error child patches the module's imports here).
    std::function<void(HMODULE)> beforeGetTable;
    // Keep the output bytes in every ProcessResult (the checksum is always kept).
    bool keepPixels = true;
    // The calls (HostCall bits) made with the host's copy of the filter's table
    // (Host::CopyTable) instead of the table GetFilterTable returned, as a host
    // that keeps a table of its own for some calls does; 0: every call gets
    // the module's table.
    unsigned copyTableCalls = 0;
};

struct ProcessResult {
    int32_t frame = 0;
    bool called = false;  // false: no table or no ProcessCallback
    int32_t result = 0;
    int32_t width = 0;  // as the call left the FrameProcInfo
    int32_t height = 0;
    std::vector<uint8_t> pixels;  // width * 4 visible bytes of each of height rows
    uint64_t checksum = 0;        // of those bytes, kept even without pixels
    bool exchanged = false;       // Image named the host's WorkImage buffer after the call
    bool foreignImage = false;    // Image named neither host buffer after the call
    bool unreadable = false;      // ... and the output range was not readable memory
    FrameProcInfo info{};         // the record as the call left it
};

class Host {
  public:
    Host(const std::string& modulePath, const ClipFormat& format,
         const HostOptions& options = HostOptions{});
    ~Host();  // frees the module; does not call Exit
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The module is loaded and GetFilterTable returned a table.
    bool Loaded() const { return table_ != nullptr; }
    bool ModuleLoaded() const { return module_.Loaded(); }
    DWORD LoadError() const { return module_.Error(); }
    bool HasGetFilterTable() const { return hasGetFilterTable_; }
    HMODULE ModuleHandle() const { return module_.Get(); }
    // The table GetFilterTable returned (null without one).
    FilterTable* Table() const { return table_; }
    const std::string& ModulePath() const { return path_; }

    // The host's copy of the filter's table, made once, right after
    // GetFilterTable returned: its 140 bytes as they were then (the callbacks,
    // texts, counts and Flags the module had put there), with HostServices
    // naming this host's service table. It names the module's own ValuesA,
    // ValuesB and DataBlock (the same arrays and block, not copies of them),
    // so the values stay in one place whichever table a call gets; nothing
    // else is carried between the two tables afterwards in either direction.
    // Null without a table.
    FilterTable* CopyTable() { return table_ != nullptr ? &copy_ : nullptr; }
    // Which calls get the copy (HostCall bits), from the next call on.
    void SetCopyTableCalls(unsigned calls) { options_.copyTableCalls = calls; }
    // The table the host hands to that call, and whose callback it calls.
    FilterTable* TableFor(HostCall call);

    // Each answers nullopt when there is no table or the callback is null.
    // Init puts this host's service table into the table's HostServices first.
    std::optional<int32_t> Init();
    std::optional<int32_t> Exit();
    std::optional<int32_t> Update(int32_t argument);

    // One processing call. The FrameProcInfo carries the clip's geometry, the
    // host handle, the frame and the opaque pattern (FillOpaque); Image and
    // WorkImage name two host buffers of (max(MaxHeight, frame height) + 8)
    // rows, each followed by a no-access page. WorkImage holds PoisonWorkByte.
    // CopySource: Image holds the frame's source and Width/Height its size.
    // Poison: Image holds PoisonImageByte and Width/Height are the clip's.
    // The output is read from whatever Image names when the call returns.
    ProcessResult Process(int32_t frame);
    std::vector<ProcessResult> RunClip(const std::vector<int32_t>& frames);

    // A nested processing call, as a host that renders a preview from inside
    // a service may make: once, at the next call of the service at `offset`
    // made on this host's thread (calls from other threads do not count),
    // before that service answers, the host makes a processing call for
    // `frame` on its thread, like Process but in image buffers of its own (the
    // outer call's stay as they are), and keeps its outcome.
    void NestProcessingCall(int offset, int32_t frame);
    // The outcomes of the nested calls made so far, in the order they ran.
    const std::vector<ProcessResult>& NestedResults() const { return nested_; }

    ServiceTable& Services() { return services_; }
    ServiceLog& Log() { return services_.Log(); }
    FrameSource& Frames() { return services_.Frames(); }
    HostServiceTable* ServiceTablePointer() const { return services_.Table(); }

    ClipFormat Format() const { return format_; }
    void SetFormat(const ClipFormat& format);
    // From the next processing call on, the FrameProcInfo's byte at `offset`
    // (one of the opaque ranges, IsOpaqueOffset) is `value` instead of the
    // pattern, as a host's own bytes there may change from call to call.
    void SetOpaqueByte(int offset, uint8_t value);
    void SetSourceMode(SourceMode mode);
    SourceMode EffectiveSourceMode() const { return mode_; }

    // The thread that created the host and is expected to drive it.
    uint32_t ThreadId() const { return threadId_; }

    // The two image buffers of the processing calls (valid until the next call
    // that needs larger ones), both of BufferBytes; nested calls use others.
    uint8_t* ImageBuffer() const { return calls_.image.Data(); }
    uint8_t* WorkBuffer() const { return calls_.work.Data(); }
    size_t BufferBytes() const { return calls_.image.Size(); }

  private:
    // The Image and WorkImage buffers of one level of processing calls.
    struct Buffers {
        GuardedBuffer image;
        GuardedBuffer work;
    };

    std::string path_;
    ClipFormat format_;
    HostOptions options_;
    SourceMode mode_;
    uint32_t threadId_;
    ServiceTable services_;
    Module module_;
    bool hasGetFilterTable_ = false;
    FilterTable* table_ = nullptr;
    FilterTable copy_{};
    Buffers calls_;
    Buffers nestedCalls_;
    std::vector<ProcessResult> nested_;
    std::map<int, uint8_t> opaque_;  // SetOpaqueByte's bytes, by offset

    ProcessResult ProcessIn(Buffers& buffers, int32_t frame);
    void EnsureBuffers(Buffers& buffers, int32_t rows, int32_t frameRows) const;
    void ReadOutput(const Buffers& buffers, ProcessResult& out) const;
};

}  // namespace standin
