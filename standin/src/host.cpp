/*
 * Loads a filter module and plays the host for it: the constructor finds GetFilterTable, fills in
 * the table's host fields and copies the table, and the callback methods then call through the
 * table or that copy. Process hands the filter a pair of poisoned buffers, with the source frame
 * copied in when the mode asks for it, and ReadOutput turns what comes back into a checksum. A
 * missing module, export, table or callback ends in an empty answer, not an error.
 */
#include "standin/host.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace standin {
namespace {

// Ignores case. The cast to unsigned char is needed because tolower is undefined for the negative
// values a plain char can have in non-ASCII paths.
bool EndsWithAuf(const std::string& path) {
    if (path.size() < 4) {
        return false;
    }
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return tail == ".auf";
}

// Walks the span one memory region at a time, since one VirtualQuery describes only the region
// holding p. Guard pages count as unreadable because touching one raises an exception. An empty
// span passes.
bool RangeReadable(const uint8_t* p, size_t bytes) {
    const uint8_t* end = p + bytes;
    while (p < end) {
        MEMORY_BASIC_INFORMATION mbi;
        if (VirtualQuery(p, &mbi, sizeof mbi) == 0 || mbi.State != MEM_COMMIT ||
            (mbi.Protect & (PAGE_NOACCESS | PAGE_GUARD)) != 0) {
            return false;
        }
        p = static_cast<const uint8_t*>(mbi.BaseAddress) + mbi.RegionSize;
    }
    return true;
}

}  // namespace

Host::Host(const std::string& modulePath, const ClipFormat& format, const HostOptions& options)
    : path_(modulePath),
      format_(format),
      options_(options),
      mode_(options.source),
      threadId_(GetCurrentThreadId()),
      module_(modulePath) {
    SetSourceMode(options.source);
    services_.Frames().SetFormat(format);
    if (!module_.Loaded()) {
        return;
    }
    if (options_.beforeGetTable) {
        options_.beforeGetTable(module_.Get());
    }
    auto get = reinterpret_cast<GetFilterTableFn>(module_.Proc("GetFilterTable"));
    hasGetFilterTable_ = get != nullptr;
    if (get == nullptr) {
        return;
    }
    table_ = get();
    if (table_ != nullptr) {
        // As a host does: the filter finds its own module (its settings file,
        // its resources) through the handle the host loaded it by.
        table_->ModuleHandle = module_.Get();
        table_->HostServices = services_.Table();
        // Taken after both host fields are set, so the copy carries them too. It is a snapshot:
        // later writes by the filter to its own table don't reach it, though both share whatever
        // their pointers lead to.
        copy_ = *table_;
        services_.SetFilterTable(table_, &copy_);
    }
}

FilterTable* Host::TableFor(HostCall call) {
    if (table_ == nullptr) {
        return nullptr;
    }
    return (options_.copyTableCalls & call) != 0 ? &copy_ : table_;
}

Host::~Host() = default;

void Host::SetFormat(const ClipFormat& format) {
    format_ = format;
    services_.Frames().SetFormat(format);
}

void Host::SetSourceMode(SourceMode mode) {
    mode_ = mode != SourceMode::Auto
                ? mode
                : (EndsWithAuf(path_) ? SourceMode::Poison : SourceMode::CopySource);
}

std::optional<int32_t> Host::Init() {
    FilterTable* table = TableFor(CallInit);
    if (table == nullptr) {
        return std::nullopt;
    }
    table->HostServices = services_.Table();
    if (table->InitCallback == nullptr) {
        return std::nullopt;
    }
    return table->InitCallback(table);
}

std::optional<int32_t> Host::Exit() {
    FilterTable* table = TableFor(CallExit);
    if (table == nullptr || table->ExitCallback == nullptr) {
        return std::nullopt;
    }
    return table->ExitCallback(table);
}

std::optional<int32_t> Host::Update(int32_t argument) {
    FilterTable* table = TableFor(CallUpdate);
    if (table == nullptr || table->UpdateCallback == nullptr) {
        return std::nullopt;
    }
    return table->UpdateCallback(table, argument);
}

// Sizes for the rows plus 8 spare: 1080 rows of 7680 bytes take 1088 x 7680 = 8,355,840 bytes. The
// arithmetic is 64-bit because the product can pass 32 bits. Buffers grow but don't shrink, and
// both are replaced together, so testing image's size is enough for work as well.
void Host::EnsureBuffers(Buffers& buffers, int32_t rows, int32_t frameRows) const {
    // Tests give absurd MaxHeight x LineBytes formats on purpose; the calls only
    // ever write the frame's own rows, so such a format gets buffers for those.
    constexpr uint64_t LargestBuffer = 256u << 20;
    uint64_t wanted = (static_cast<uint64_t>(std::max(rows, 0)) + 8) *
                      static_cast<uint64_t>(std::max(format_.LineBytes, 0));
    if (wanted > LargestBuffer) {
        wanted = (static_cast<uint64_t>(std::max(frameRows, 0)) + 8) *
                 static_cast<uint64_t>(std::max(format_.LineBytes, 0));
    }
    const size_t bytes = static_cast<size_t>(wanted);
    if (buffers.image.Size() < bytes) {
        buffers.image = GuardedBuffer(bytes);
        buffers.work = GuardedBuffer(bytes);
    }
}

ProcessResult Host::Process(int32_t frame) {
    return ProcessIn(calls_, frame);
}

// The nested call gets its own buffers, since the outer call is still using calls_ when it runs.
// It fires once, at the next service call for this offset made on the thread that built the Host.
void Host::NestProcessingCall(int offset, int32_t frame) {
    services_.InterjectOnce(offset, threadId_,
                            [this, frame] { nested_.push_back(ProcessIn(nestedCalls_, frame)); });
}

ProcessResult Host::ProcessIn(Buffers& buffers, int32_t frame) {
    ProcessResult out;
    out.frame = frame;
    FilterTable* table = TableFor(CallProcess);
    if (table == nullptr || table->ProcessCallback == nullptr) {
        return out;
    }
    FrameSource& frames = services_.Frames();
    const int32_t frameWidth = frames.WidthOf(frame);
    const int32_t frameHeight = frames.HeightOf(frame);
    EnsureBuffers(buffers, std::max(format_.MaxHeight, frameHeight), frameHeight);
    std::memset(buffers.work.Data(), PoisonWorkByte, buffers.work.Size());

    FrameProcInfo info = MakeFrameInfo(format_, frame, buffers.image.Data(), buffers.work.Data());
    for (const auto& [offset, value] : opaque_) {
        reinterpret_cast<uint8_t*>(&info)[offset] = value;
    }

    // The whole buffer is poisoned first, so bytes the frame doesn't cover, or all of them when no
    // source is copied, can be recognised if the filter passes them on as picture.
    std::memset(buffers.image.Data(), PoisonImageByte, buffers.image.Size());
    if (mode_ == SourceMode::CopySource) {
        // The host's own copy, not a service call: it stays out of the log
        // and out of the frame cache.
        info.Width = frameWidth;
        info.Height = frameHeight;
        frames.CopyFrame(frame, buffers.image.Data());
    }

    out.called = true;
    out.result = table->ProcessCallback(table, &info);
    // Copied after the call, so it holds the pointers and sizes as the filter left them; a filter
    // that swapped Image and WorkImage is recognised by Image now pointing at work.
    out.info = info;
    out.width = info.Width;
    out.height = info.Height;
    out.exchanged = info.Image == buffers.work.Data();
    ReadOutput(buffers, out);
    return out;
}

void Host::SetOpaqueByte(int offset, uint8_t value) {
    if (IsOpaqueOffset(offset)) {
        opaque_[offset] = value;
    }
}

void Host::ReadOutput(const Buffers& buffers, ProcessResult& out) const {
    const FrameProcInfo& info = out.info;
    const uint8_t* image = info.Image;
    const int32_t lineBytes = format_.LineBytes;
    const uint8_t* const own = buffers.image.Data();
    const uint8_t* const work = buffers.work.Data();
    if (image == nullptr || out.width <= 0 || out.height <= 0 || lineBytes <= 0) {
        out.checksum = Checksum(nullptr, 0);
        out.foreignImage = image != nullptr && image != own && image != work;
        return;
    }
    const size_t rowBytes = static_cast<size_t>(std::min(out.width * 4, lineBytes));
    // The last row counts without its padding. For 100 x 50 pixels and 512-byte lines, rowBytes is
    // 400 and span is 49 x 512 + 400 = 25,488.
    const size_t span = static_cast<size_t>(out.height - 1) * lineBytes + rowBytes;
    out.foreignImage = image != own && image != work;
    const bool readable = out.foreignImage
                              ? RangeReadable(image, span)
                              : span <= (image == own ? buffers.image.Size() : buffers.work.Size());
    if (!readable) {
        out.unreadable = true;
        out.checksum = Checksum(nullptr, 0);
        return;
    }
    // Rows are packed without padding, so stray bytes between rows don't change the checksum.
    std::vector<uint8_t> pixels(rowBytes * static_cast<size_t>(out.height));
    for (int32_t row = 0; row < out.height; ++row) {
        std::memcpy(pixels.data() + row * rowBytes, image + static_cast<size_t>(row) * lineBytes,
                    rowBytes);
    }
    out.checksum = Checksum(pixels.data(), pixels.size());
    if (options_.keepPixels) {
        out.pixels = std::move(pixels);
    }
}

std::vector<ProcessResult> Host::RunClip(const std::vector<int32_t>& frames) {
    std::vector<ProcessResult> results;
    results.reserve(frames.size());
    for (int32_t f : frames) {
        results.push_back(Process(f));
    }
    return results;
}

}  // namespace standin
