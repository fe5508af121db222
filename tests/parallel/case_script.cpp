#include "tests/parallel/case_script.h"

#include <algorithm>
#include <map>
#include <optional>

#include "testbody/tarvex_controls.h"

namespace fixture {

Action Process(int32_t frame) {
    Action a;
    a.kind = Action::Kind::Process;
    a.frame = frame;
    return a;
}

namespace {

// An action on one indexed place (a value, a byte) with the value it gets.
Action AtIndex(Action::Kind kind, int index, int32_t value) {
    Action a;
    a.kind = kind;
    a.index = index;
    a.value = value;
    return a;
}

}  // namespace

Action SetValueA(int index, int32_t value) {
    return AtIndex(Action::Kind::SetValueA, index, value);
}

Action SetValueB(int index, int32_t value) {
    return AtIndex(Action::Kind::SetValueB, index, value);
}

Action Update(int32_t argument) {
    Action a;
    a.kind = Action::Kind::Update;
    a.value = argument;
    return a;
}

Action Format(const standin::ClipFormat& format) {
    Action a;
    a.kind = Action::Kind::Format;
    a.format = format;
    return a;
}

Action RawProcess(int32_t frame) {
    Action a = Process(frame);
    a.kind = Action::Kind::RawProcess;
    return a;
}

Action SetBlockByte(int index, uint8_t value) {
    return AtIndex(Action::Kind::SetBlockByte, index, value);
}

Action EditClip() {
    Action a;
    a.kind = Action::Kind::EditClip;
    return a;
}

Action SetOpaqueByte(int offset, uint8_t value) {
    return AtIndex(Action::Kind::SetOpaqueByte, offset, value);
}

void AppendFrames(Case& c, const std::vector<int32_t>& frames) {
    for (int32_t f : frames) {
        c.script.push_back(Process(f));
    }
}

const char* PathName(Path p) {
    switch (p) {
        case Path::Hit:
            return "hit";
        case Path::Step:
            return "step";
        case Path::Direct:
            return "direct";
        case Path::Fallback:
            return "fallback";
        case Path::NoFrame:
            return "no frame";
    }
    return "?";
}

int BodyCallsOf(Path p, int workers) {
    switch (p) {
        case Path::Step:
            return workers;
        case Path::Direct:
        case Path::Fallback:
        case Path::NoFrame:
            return 1;
        default:
            return 0;
    }
}

namespace {

// What the bodies can see of the host besides the frame number, as far as the
// case sets it: the body's own starting values stand for themselves, so only
// the values the case sets are tracked.
struct Inputs {
    standin::ClipFormat format;
    std::map<int, int32_t> valuesA;
    std::map<int, int32_t> valuesB;
    std::map<int, int32_t> block;
    std::map<int, int32_t> opaque;  // FrameProcInfo bytes the case set, by offset

    bool operator==(const Inputs& o) const {
        const standin::ClipFormat& f = format;
        const standin::ClipFormat& g = o.format;
        return f.Width == g.Width && f.Height == g.Height && f.MaxWidth == g.MaxWidth &&
               f.MaxHeight == g.MaxHeight && f.LineBytes == g.LineBytes &&
               f.FrameCount == g.FrameCount && f.HostHandle == g.HostHandle &&
               valuesA == o.valuesA && valuesB == o.valuesB && block == o.block &&
               opaque == o.opaque;
    }
};

// The hook's state as far as the paths depend on it.
class HookModel {
  public:
    HookModel(const Case& c, int workers)
        : workers_(workers), blocksFail_(c.blocksFail), blockSeen_(c.dataBlockFlag) {
        for (const auto& [index, value] : c.valuesA) {
            if (index == tarvex::ValueSizePerFrame) {
                sizeStep_ = value;
            }
        }
        source_.SetFormat(c.format);
        for (const auto& [frame, o] : c.overrides) {
            source_.SetOverride(frame, o);
        }
        now_.format = c.format;
        for (const auto& [index, value] : c.valuesA) {
            now_.valuesA[index] = value;
        }
    }

    void Apply(const Action& a) {
        switch (a.kind) {
            case Action::Kind::Update:
                cache_.clear();
                break;
            case Action::Kind::Format:
                now_.format = a.format;
                source_.SetFormat(a.format);
                break;
            case Action::Kind::SetValueA:
                now_.valuesA[a.index] = a.value;
                break;
            case Action::Kind::SetValueB:
                now_.valuesB[a.index] = a.value;
                break;
            case Action::Kind::SetBlockByte:
                // Without its flag the block reaches no worker and is not compared.
                if (blockSeen_) {
                    now_.block[a.index] = a.value;
                }
                break;
            case Action::Kind::SetOpaqueByte:
                // Compared whether or not a body reads it: every byte a copy
                // carries counts.
                now_.opaque[a.index] = a.value;
                break;
            default:
                break;
        }
    }

    // The frames the latest Process asked of the frame service.
    const std::vector<int32_t>& Fetched() const { return fetched_; }

    Path Process(int32_t f) {
        fetched_.clear();
        const standin::ClipFormat& format = now_.format;
        if (!sized_) {
            const int64_t bytes = (static_cast<int64_t>(format.MaxHeight) + 8) * format.LineBytes;
            blockBytes_ = (bytes <= 0 || bytes > UINT32_MAX || blocksFail_) ? 0 : bytes;
            sized_ = true;
        }
        const bool repeated = previous_.has_value() && *previous_ == f;
        // A miss computes ahead only where the host moves forward: the first
        // call, or one at most a step after the call before.
        const bool forward = !previous_.has_value() ||
                             (f > *previous_ && static_cast<int64_t>(f) - *previous_ <= workers_);
        previous_ = f;
        auto hit =
            std::find_if(cache_.begin(), cache_.end(), [f](const Kept& k) { return k.frame == f; });
        if (!repeated && hit != cache_.end() && kept_ == now_ && Fits(hit->height)) {
            return Path::Hit;
        }
        cache_.clear();
        const bool available = source_.Available(f);
        fetched_.push_back(f);
        if (!forward || static_cast<int64_t>(f) + workers_ - 1 >= format.FrameCount ||
            blockBytes_ == 0) {
            return available ? Path::Direct : Path::NoFrame;
        }
        if (!available) {
            return Path::NoFrame;
        }
        for (int k = 1; k < workers_; ++k) {
            fetched_.push_back(f + k);
            if (!source_.Available(f + k) || !Fits(source_.HeightOf(f + k))) {
                return Path::Fallback;
            }
        }
        for (int k = 1; k < workers_; ++k) {
            cache_.push_back({f + k, HeightLeft(f + k, source_.HeightOf(f + k))});
        }
        kept_ = now_;
        return Path::Step;
    }

  private:
    int workers_;
    bool blocksFail_;
    bool blockSeen_;
    standin::FrameSource source_;
    Inputs now_;
    Inputs kept_;
    std::optional<int32_t> previous_;
    bool sized_ = false;
    int64_t blockBytes_ = 0;
    int32_t sizeStep_ = 0;  // the case's ValueSizePerFrame
    struct Kept {
        int32_t frame;
        int32_t height;
    };
    std::vector<Kept> cache_;
    std::vector<int32_t> fetched_;

    // An image starts four rows into its block.
    // The Height the body leaves for a frame of `rows` rows (ValueSizePerFrame).
    int32_t HeightLeft(int32_t frame, int32_t rows) const {
        if (sizeStep_ == 0 || rows <= 0) {
            return rows;
        }
        return frame % 3 == 2 ? rows + sizeStep_ : std::max(1, rows - frame % 3);
    }

    bool Fits(int32_t rows) const {
        return (static_cast<int64_t>(rows) + 4) * now_.format.LineBytes <= blockBytes_;
    }
};

}  // namespace

std::vector<Path> ExpectedPaths(const Case& c, int workers,
                                std::vector<std::vector<int32_t>>* fetches) {
    HookModel model(c, workers);
    std::vector<Path> paths;
    for (const Action& a : c.script) {
        switch (a.kind) {
            case Action::Kind::Process:
            case Action::Kind::RawProcess:
                paths.push_back(model.Process(a.frame));
                if (fetches != nullptr) {
                    fetches->push_back(model.Fetched());
                }
                break;
            default:
                model.Apply(a);
                break;
        }
    }
    return paths;
}

}  // namespace fixture
