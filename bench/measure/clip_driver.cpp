/*
 * Sets a module up for timing, then measures its processing calls one at a time. The constructor
 * writes the settings into the module's table, calls init and fills the fields of info_ that the
 * calls share; Process renews the rest, makes the call and reads the outcome back from the same
 * record. When Problem is not empty the constructor stopped early, before init and with info_
 * still zeroed, so check it before using Process or SetWorkload.
 */
#include "bench/measure/clip_driver.h"

#include <algorithm>
#include <cstring>

#include "bench/measure/stopwatch.h"
#include "standin/clip_order.h"
#include "standin/frame_info.h"
#include "testbody/tarvex_controls.h"

namespace measure {
namespace {

standin::HostOptions QuietHost(bool plugin) {
    standin::HostOptions o;
    o.source = plugin ? standin::SourceMode::Poison : standin::SourceMode::CopySource;
    o.keepPixels = false;
    return o;
}

// For MaxHeight 1080 and LineBytes 7680 this gives 1088 * 7680 = 8355840 bytes.
size_t BufferBytes(const standin::ClipFormat& f) {
    // As the stand-in host sizes its own: MaxHeight + 8 rows.
    return static_cast<size_t>(f.MaxHeight + 8) * static_cast<size_t>(f.LineBytes);
}

}  // namespace

ClipDriver::ClipDriver(const Subject& subject, PictureSource& source, const BodySettings& settings)
    : subject_(subject),
      source_(source),
      host_(subject.path, source.Format(), QuietHost(subject.plugin)),
      image_(BufferBytes(source.Format())),
      work_(BufferBytes(source.Format())) {
    if (!host_.Loaded()) {
        problem_ =
            "cannot load " + subject.path + " (error " + std::to_string(host_.LoadError()) + ")";
        return;
    }
    FilterTable* table = host_.Table();
    // ValuesA and the workload slot are checked once here; SetWorkload later writes to them
    // unchecked.
    if (table->ValuesA == nullptr || table->ValueCountA <= tarvex::ValueWorkload ||
        table->ProcessCallback == nullptr) {
        problem_ = subject.path + " is not the test body or a plug-in around it";
        return;
    }
    // Done before init, so that a frame asked for during init is already answered.
    source_.ServeThrough(host_.Services());
    table->ValuesA[tarvex::ValueWorkload] = settings.workload;
    // A body without the visible value still runs, as that mode leaves the cost the same; a
    // missing light filter is an error when asked for, since the blur would be timed instead.
    if (table->ValueCountA > tarvex::ValueVisible) {
        table->ValuesA[tarvex::ValueVisible] = settings.visible ? 1 : 0;
    }
    if (table->ValueCountA > tarvex::ValueLightFilter) {
        table->ValuesA[tarvex::ValueLightFilter] = settings.light ? 1 : 0;
    } else if (settings.light) {
        problem_ = subject.path + " has no light filter (too few values)";
        return;
    }
    if (settings.plainMix) {
        // Brennik hands both on to the numbered copies at every call.
        for (int32_t i = 0; table->ValuesB != nullptr && i < table->ValueCountB; ++i) {
            table->ValuesB[i] = 0;
        }
        if (table->DataBlock != nullptr && table->DataBlockSize > 0) {
            std::memset(table->DataBlock, 0, static_cast<size_t>(table->DataBlockSize));
        }
    }
    host_.Init();
    initialised_ = true;

    const standin::ClipFormat& f = source.Format();
    // The known fields are set last, so neither the clearing nor FillOpaque can overwrite them.
    std::memset(&info_, 0, sizeof info_);
    standin::FillOpaque(info_);
    info_.MaxWidth = f.MaxWidth;
    info_.MaxHeight = f.MaxHeight;
    info_.FrameCount = f.FrameCount;
    info_.HostHandle = f.HostHandle;
    info_.LineBytes = f.LineBytes;
    info_.Image = image_.Data();
}

ClipDriver::~ClipDriver() {
    if (initialised_) {
        host_.Exit();
    }
}

size_t ClipDriver::ImageBytes() const {
    const standin::ClipFormat& f = source_.Format();
    return static_cast<size_t>(f.Height) * static_cast<size_t>(f.LineBytes);
}

void ClipDriver::SetWorkload(int32_t workload) {
    host_.Table()->ValuesA[tarvex::ValueWorkload] = workload;
    host_.Update(0);
}

CallResult ClipDriver::Process(int32_t frame, bool checksum) {
    const standin::ClipFormat& f = source_.Format();
    FilterTable* table = host_.Table();
    // The call may change the image pointer and size in info_, so they are set afresh; otherwise
    // one call's output would become the next one's input buffer.
    info_.Image = image_.Data();
    info_.WorkImage = work_.Data();
    info_.Width = f.Width;
    info_.Height = f.Height;
    info_.Frame = frame;

    CallResult out;
    const uint32_t servedBefore = source_.ServedCount();
    // The clock starts before the copy, so the body alone pays for its source frame inside the
    // timing, as a plug-in does when it requests one during the call.
    const double start = NowSeconds();
    if (!subject_.plugin) {
        // A host hands a plain filter its source frame in Image.
        const uint8_t* frameRows = source_.Frame(frame);
        // Outside the clip there is no source frame: the call is still made, on whatever Image
        // held before.
        if (frameRows != nullptr) {
            std::memcpy(info_.Image, frameRows, ImageBytes());
        }
    }
    out.result = table->ProcessCallback(table, &info_);
    out.seconds = NowSeconds() - start;
    out.width = info_.Width;
    out.height = info_.Height;
    out.framesServed = source_.ServedCount() - servedBefore;
    // The log would otherwise grow by every frame request of a long clip.
    host_.Log().Clear();
    if (checksum) {
        out.checksum = ChecksumOfOutput();
    }
    return out;
}

uint64_t ClipDriver::ChecksumOfOutput() {
    const int32_t lineBytes = source_.Format().LineBytes;
    if (info_.Image == nullptr || info_.Width <= 0 || info_.Height <= 0 || lineBytes <= 0) {
        return standin::Checksum(nullptr, 0);
    }
    // Row padding is left out so that it cannot alter the checksum: Width 1918 with LineBytes 7680
    // takes 7672 bytes and skips 8.
    const size_t rowBytes = static_cast<size_t>(std::min(info_.Width * 4, lineBytes));
    visible_.resize(rowBytes * static_cast<size_t>(info_.Height));
    for (int32_t row = 0; row < info_.Height; ++row) {
        std::memcpy(visible_.data() + row * rowBytes,
                    info_.Image + static_cast<size_t>(row) * lineBytes, rowBytes);
    }
    return standin::Checksum(visible_.data(), visible_.size());
}

// Also true when the run has no calls.
bool ClipRun::AllResults(int32_t r) const {
    return std::all_of(calls.begin(), calls.end(),
                       [r](const CallResult& c) { return c.result == r; });
}

ClipRun RunFrames(ClipDriver& driver, int32_t first, int32_t count,
                  const std::function<void(int32_t done)>& progress) {
    ClipRun run;
    run.calls.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int32_t i = 0; i < count; ++i) {
        run.calls.push_back(driver.Process(first + i));
        run.seconds += run.calls.back().seconds;
        if (progress) {
            progress(i + 1);
        }
    }
    return run;
}

}  // namespace measure
