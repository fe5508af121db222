// brennik_demo: plays a clip through the test body alone and through each
// deliverable in the stand-in host, in rounds, beside the machine's own limit;
// proves every output frame identical to the body alone's, byte for byte; and
// leaves a picture that explains a frame, a speedup chart and report.txt (all
// it printed, as printed) in one folder. --help lists the options with their
// defaults.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/measure/machine.h"
#include "bench/measure/picture_source.h"
#include "bench/measure/stopwatch.h"
#include "bench/measure/subjects.h"
#include "bench/measure/warmed_run.h"
#include "demo/bmp_file.h"
#include "demo/demo_body.h"
#include "demo/demo_settings.h"
#include "demo/identity_check.h"
#include "demo/machine_lines.h"
#include "demo/report.h"
#include "demo/results_table.h"
#include "demo/side_by_side.h"
#include "demo/speedup_chart.h"
#include "demo/timed_rounds.h"
#include "demo/user_path.h"

namespace {

// The two ways the body is played for the proof: the visible mode the pictures
// show, and the full mix, in which every bit of every byte depends on the
// frame number and the settings.
struct IdentityPass {
    // Points at a string literal, so nothing has to free it.
    const char* mode;
    demo::Identity id;
};

// Two spaces and then the text padded to 26, so a column is 28 characters wide. Longer text is not
// cut to the column, only to the 63 characters the buffer holds.
std::string Cell(const char* text) {
    char cell[64];
    std::snprintf(cell, sizeof cell, "  %-26s", text);
    return cell;
}

// For a line of nothing but spaces the search gives npos, and npos + 1 wraps to 0, so the whole
// line is erased.
std::string Trimmed(std::string line) {
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

// Needs at least one pass, and passes that ran without a problem: each must hold one result per
// subject after the first. Subject 0 is the body alone, so subject i has its result at index i -
// 1.
void PrintIdentity(const std::vector<measure::Subject>& subjects,
                   const std::vector<IdentityPass>& passes, demo::Report& report) {
    report.Say(
        "\nIdentity, byte for byte: the body alone and each deliverable loaded side by side,\n"
        "every frame played through all of them, and all %u bytes of pixels of each\n"
        "deliverable's output frame compared with the body alone's output of that frame;\n"
        "once with the body in its visible mode, once with its full mix\n\n",
        static_cast<unsigned>(passes.front().id.bytesPerFrame));
    // Padded to 11 characters, the width that the %-11s of the rows below gives each label.
    std::string head = "subject    ";
    for (const IdentityPass& p : passes) {
        head += Cell(p.mode);
    }
    report.Say("%s\n", Trimmed(head).c_str());
    int32_t compared = 0;
    bool all = true;
    for (size_t i = 1; i < subjects.size(); ++i) {
        char label[16];
        std::snprintf(label, sizeof label, "%-11s", subjects[i].label.c_str());
        std::string line = label;
        for (const IdentityPass& p : passes) {
            // "60 of 60 frames identical" is 25 characters and fits the 26 of a cell, which keeps
            // the columns aligned under their heads.
            char cell[64];
            std::snprintf(cell, sizeof cell, "%d of %d frames identical",
                          p.id.deliverables[i - 1].identicalFrames, p.id.framesPerSubject);
            line += Cell(cell);
        }
        report.Say("%s\n", Trimmed(line).c_str());
    }
    // The totals run over both passes: with 60 frames and three deliverables each pass adds 180,
    // so 360 are reported. The details of a difference come after the table so that they do not
    // break its rows.
    for (const IdentityPass& p : passes) {
        compared += p.id.FramesCompared();
        all = all && p.id.AllIdentical();
        for (size_t i = 1; i < subjects.size(); ++i) {
            const std::string& d = p.id.deliverables[i - 1].firstDifference;
            if (!d.empty()) {
                report.Say("%s, %s: first difference at %s\n", subjects[i].label.c_str(), p.mode,
                           d.c_str());
            }
        }
    }
    report.Say("%d frames compared in full: %s\n", compared,
               all ? "all identical" : "NOT ALL IDENTICAL");
    for (const IdentityPass& p : passes) {
        // The cast matches the argument to %llx whatever type uint64_t is on the platform.
        report.Say("checksum of the body alone's %d frames, %s: %016llx\n", p.id.framesPerSubject,
                   p.mode, static_cast<unsigned long long>(p.id.referenceChecksum));
    }
}

// Expects the result of the visible pass, since the text describes that mode and names its shown
// frame. snprintf cuts a line at 319 characters instead of writing past its buffer.
std::vector<std::string> Caption(const demo::Settings& s, const demo::Identity& id,
                                 const std::string& deliverable) {
    char line[3][320];
    std::snprintf(line[0], sizeof line[0],
                  "What the test body does to a frame: it blurs each row (every byte becomes "
                  "(left + 2 x centre + right) / 4 of its colour), then mixes the frame number "
                  "into every byte with %d extra round%s per byte (workload %d).",
                  s.workload, s.workload == 1 ? "" : "s", s.workload);
    std::snprintf(line[1], sizeof line[1],
                  "The demo runs it in its visible mode: the mix decides only the two lowest bits "
                  "of each byte, so the output shows the softened picture and still differs in "
                  "every frame.");
    // The verdict covers every deliverable of the pass, not just the one named: a single differing
    // frame in any of them turns it to NOT identical.
    std::snprintf(line[2], sizeof line[2],
                  "Frame %d of %d. The body alone's output and %s's are %s: compared byte for "
                  "byte, in this frame and in every frame of the clip.",
                  id.shownFrame, s.frames, deliverable.c_str(),
                  id.AllIdentical() ? "identical" : "NOT identical");
    return {line[0], line[1], line[2]};
}

// Needs the pass that kept a frame, because the pictures come from its shownBody and
// shownDeliverable buffers. A picture that fails does not stop the next ones; written receives the
// names that succeeded, and the result is false if one failed.
bool WritePictures(const demo::Settings& s, const std::vector<measure::Subject>& subjects,
                   const demo::Identity& id, std::vector<std::string>& written) {
    measure::PictureSource source(s.clip);
    const uint8_t* frame = source.Frame(id.shownFrame);
    // The last subject, because CheckIdentity keeps the shown frame of its last driver. Taking
    // another label here would put the wrong name on the picture.
    const std::string deliverable = subjects.back().label;
    char prefix[32];
    // Zero-padded to four digits: frame 30 gives "frame-0030-".
    std::snprintf(prefix, sizeof prefix, "frame-%04d-", id.shownFrame);
    const struct {
        std::string name;
        const uint8_t* pixels;
    } singles[] = {
        {std::string(prefix) + "source.bmp", frame},
        {std::string(prefix) + "body-alone.bmp", id.shownBody.data()},
        {std::string(prefix) + deliverable + ".bmp", id.shownDeliverable.data()},
    };
    bool ok = true;
    for (const auto& single : singles) {
        // The row length in memory is passed beside the width, as the two need not agree.
        if (demo::WriteBmp(s.outWindows + "\\" + single.name, single.pixels, s.clip.Width,
                           s.clip.Height, s.clip.LineBytes)) {
            written.push_back(single.name);
        } else {
            ok = false;
        }
    }
    const std::vector<demo::Panel> panels = {
        {frame, "source frame " + std::to_string(id.shownFrame)},
        {id.shownBody.data(), "the body alone (tarvex.dll on the host's thread)"},
        {id.shownDeliverable.data(), deliverable + " (" + std::to_string(subjects.back().workers) +
                                         " workers, each with its own body copy)"},
    };
    if (demo::WriteSideBySide(s.outWindows + "\\side-by-side.bmp", s.clip, panels,
                              Caption(s, id, deliverable))) {
        written.push_back("side-by-side.bmp");
    } else {
        ok = false;
    }
    return ok;
}

// The text in lines of at most 88 characters, broken at spaces.
std::vector<std::string> Wrapped(const std::string& text) {
    constexpr size_t Width = 88;
    std::vector<std::string> lines;
    size_t from = 0;
    while (text.size() - from > Width) {
        size_t at = text.rfind(' ', from + Width);
        if (at == std::string::npos || at <= from) {
            at = text.find(' ', from + Width);
            if (at == std::string::npos) {
                break;
            }
        }
        lines.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    lines.push_back(text.substr(from));
    return lines;
}

// "2 min 5 s", or "41.3 s" under a minute.
std::string Duration(double seconds) {
    char text[32];
    if (seconds < 60) {
        std::snprintf(text, sizeof text, "%.1f s", seconds);
    } else {
        // Rounded before it is split, so the seconds part stays below 60: 119.6 becomes 120 and
        // prints "2 min 0 s", where splitting first could give "1 min 60 s".
        const int whole = static_cast<int>(seconds + 0.5);
        std::snprintf(text, sizeof text, "%d min %d s", whole / 60, whole % 60);
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    // Plain line ends, also when the output goes to a file or a pipe: the
    // terminal then gets the very bytes report.txt holds.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    demo::Settings s;
    switch (demo::ParseSettings(argc, argv, s)) {
        case demo::Parsed::Help:
            return 0;
        case demo::Parsed::Wrong:
            return 2;
        case demo::Parsed::Run:
            break;
    }
    const measure::Stopwatch whole;
    demo::MakeFolder(s.outWindows);
    demo::Report report(s.outWindows + "\\report.txt");
    const demo::Processors processors = demo::ProcessorsOfThisProcess();
    const int cores = processors.usable;
    for (const std::string& line : demo::MachineLines(processors)) {
        report.Say("%s\n", line.c_str());
    }
    report.Say("\n");
    if (!report.Opened()) {
        report.Say("cannot run the demo: cannot write report.txt in %s\n", s.out.c_str());
        return 1;
    }
    const std::string wine = measure::WineVersion();
    const std::vector<measure::Subject> subjects = measure::Subjects();
    report.Say(
        "Brennik demo: %d frames of %d x %d, test body workload %d, %d rounds, %d processors%s%s\n",
        s.frames, s.clip.Width, s.clip.Height, s.workload, s.rounds, cores,
        wine.empty() ? "" : ", Wine ", wine.c_str());
    std::string deliverables;
    for (const measure::Subject& subject : subjects) {
        if (subject.plugin) {
            deliverables += (deliverables.empty() ? "" : ", ") + subject.label;
        }
    }
    std::string hostWork;
    for (size_t h = 0; h < s.hostWork.size(); ++h) {
        const char* before = h == 0 ? "" : h + 1 == s.hostWork.size() ? " and " : ", ";
        hostWork += before + std::string(s.hostWork[h].title);
    }
    char timing[1024];
    std::snprintf(timing, sizeof timing,
                  "timing: %d rounds; in each, the body alone, %s, then as many plain threads as "
                  "each has workers play frames 1 .. %d of the clip from its start (frame 0 "
                  "untimed), each after %d frames to warm up; each deliverable and its plain "
                  "threads once for each of: %s",
                  s.rounds, deliverables.c_str(), s.frames, measure::WarmupFrames,
                  hostWork.c_str());
    for (const std::string& line : Wrapped(timing)) {
        report.Say("%s\n", line.c_str());
    }
    const demo::Rounds rounds = demo::RunRounds(s, subjects, report);
    if (!rounds.problem.empty()) {
        report.Say("cannot run the demo: %s\n", rounds.problem.c_str());
        return 1;
    }
    std::vector<IdentityPass> passes;
    for (const bool visible : {true, false}) {
        const char* mode = visible ? "visible mode" : "full mix";
        report.Progress(
            "identity, %s: every frame through the body alone and every deliverable at once\n",
            mode);
        passes.push_back(
            {mode, demo::CheckIdentity(s, subjects, demo::DemoBody(s.workload, visible),
                                       visible ? s.frames / 2 : -1, report)});
        if (!passes.back().id.problem.empty()) {
            report.Say("cannot run the demo: %s\n", passes.back().id.problem.c_str());
            return 1;
        }
    }
    const demo::Identity& id = passes.front().id;
    const bool identical = passes[0].id.AllIdentical() && passes[1].id.AllIdentical();

    demo::PrintResults(s, subjects, rounds, report);
    bool resultsOne = true;
    bool checksumsMatch = true;
    for (const demo::SubjectRounds& r : rounds.subjects) {
        resultsOne = resultsOne && r.resultsOne;
        checksumsMatch = checksumsMatch && r.checksumsMatch;
    }
    report.Say("%s\n", resultsOne ? "every processing call returned 1"
                                  : "A PROCESSING CALL RETURNED SOMETHING ELSE THAN 1");
    report.Say(
        "checked plays (round 1, with the host as in each timed play): every deliverable's\n"
        "frame checksums %s the body alone's\n",
        checksumsMatch ? "equal" : "DO NOT ALL EQUAL");
    PrintIdentity(subjects, passes, report);

    std::vector<std::string> written;
    bool picturesOk = WritePictures(s, subjects, id, written);
    char subtitle[160];
    std::snprintf(subtitle, sizeof subtitle,
                  "%d frames of %d x %d, workload %d, median of %d rounds, %d processors", s.frames,
                  s.clip.Width, s.clip.Height, s.workload, s.rounds, cores);
    if (demo::WriteSpeedupChart(s.outWindows + "\\speedup.svg",
                                demo::ChartPointsOf(s, subjects, rounds), cores,
                                {"Brennik: speedup over the body alone", subtitle})) {
        written.push_back("speedup.svg");
    } else {
        picturesOk = false;
    }
    written.push_back("report.txt (this report)");
    report.Say("\npictures, chart and report in %s:\n", s.out.c_str());
    for (const std::string& w : written) {
        report.Say("  %s\n", w.c_str());
    }
    if (!picturesOk) {
        report.Say("some could not be written there\n");
    }
    report.Say("the demo took %s (the build not counted)\n", Duration(whole.Seconds()).c_str());
    const bool ok = identical && checksumsMatch && resultsOne && picturesOk;
    report.Say("%s\n", ok ? "demo: every output frame identical to the body alone's, every "
                            "picture written"
                          : "demo: FAILED, see above");
    if (!report.Close()) {
        std::printf("demo: FAILED: report.txt could not be written in full in %s\n", s.out.c_str());
        return 1;
    }
    return ok ? 0 : 1;
}
