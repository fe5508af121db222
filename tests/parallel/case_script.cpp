#include "tests/parallel/case_script.h"

#include <algorithm>

namespace parallel_test {

Action Process(int32_t frame) {
    Action a;
    a.kind = Action::Kind::Process;
    a.frame = frame;
    return a;
}

Action SetValueA(int index, int32_t value) {
    Action a;
    a.kind = Action::Kind::SetValueA;
    a.index = index;
    a.value = value;
    return a;
}

Action SetValueB(int index, int32_t value) {
    Action a;
    a.kind = Action::Kind::SetValueB;
    a.index = index;
    a.value = value;
    return a;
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
            return 1;
        default:
            return 0;
    }
}

namespace {

// The hook's state as far as the paths depend on it.
class HookModel {
  public:
    HookModel(const Case& c, int workers) : workers_(workers), blocksFail_(c.blocksFail) {
        source_.SetFormat(c.format);
        for (const auto& [frame, o] : c.overrides) {
            source_.SetOverride(frame, o);
        }
        format_ = c.format;
    }

    void SetFormat(const standin::ClipFormat& f) {
        format_ = f;
        source_.SetFormat(f);
    }
    void Clear() { cache_.clear(); }

    Path Process(int32_t f) {
        if (!sized_) {
            const int64_t bytes = (static_cast<int64_t>(format_.MaxHeight) + 8) * format_.LineBytes;
            blockBytes_ = (bytes <= 0 || bytes > UINT32_MAX || blocksFail_) ? 0 : bytes;
            sized_ = true;
        }
        auto hit =
            std::find_if(cache_.begin(), cache_.end(), [f](const Kept& k) { return k.frame == f; });
        // Rows cut at another length would come out wrong: only the row
        // length the frames were computed at is served.
        if (hit != cache_.end() && hit->lineBytes == format_.LineBytes && Fits(hit->height)) {
            return Path::Hit;
        }
        cache_.clear();
        const bool available = source_.Available(f);
        if (static_cast<int64_t>(f) + workers_ - 1 >= format_.FrameCount || blockBytes_ == 0) {
            return available ? Path::Direct : Path::NoFrame;
        }
        if (!available) {
            return Path::NoFrame;
        }
        for (int k = 1; k < workers_; ++k) {
            if (!source_.Available(f + k) || !Fits(source_.HeightOf(f + k))) {
                return Path::Fallback;
            }
        }
        for (int k = 1; k < workers_; ++k) {
            cache_.push_back({f + k, source_.HeightOf(f + k), format_.LineBytes});
        }
        return Path::Step;
    }

  private:
    int workers_;
    bool blocksFail_;
    standin::FrameSource source_;
    standin::ClipFormat format_;
    bool sized_ = false;
    int64_t blockBytes_ = 0;
    struct Kept {
        int32_t frame;
        int32_t height;
        int32_t lineBytes;
    };
    std::vector<Kept> cache_;

    // An image starts four rows into its block.
    bool Fits(int32_t rows) const {
        return (static_cast<int64_t>(rows) + 4) * format_.LineBytes <= blockBytes_;
    }
};

}  // namespace

std::vector<Path> ExpectedPaths(const Case& c, int workers) {
    HookModel model(c, workers);
    std::vector<Path> paths;
    for (const Action& a : c.script) {
        switch (a.kind) {
            case Action::Kind::Process:
            case Action::Kind::RawProcess:
                paths.push_back(model.Process(a.frame));
                break;
            case Action::Kind::Update:
                model.Clear();
                break;
            case Action::Kind::Format:
                model.SetFormat(a.format);
                break;
            default:
                break;
        }
    }
    return paths;
}

}  // namespace parallel_test
