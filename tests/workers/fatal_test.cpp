// Faults that end the process, seen as the user sees them: the message box's
// bytes, caption and style, and the process's exit code.
#include <gtest/gtest.h>

#include <cstdio>

#include "base/fatal_codes.h"
#include "standin/expect_fatal.h"
#include "standin/fatal_texts.h"
#include "standin/paths.h"
#include "testbody/tarvex_controls.h"
#include "tests/child/run_fatal_child.h"
#include "tests/fixture/session.h"
#include "tests/fixture/worker_counts.h"
#include "tests/shell/own_fatal_texts.h"

namespace fixture {
namespace {

using namespace tarvex;
using standin::CopyDiffersText;
using standin::ExpectFatalEnd;
using standin::FatalMessage;
using standin::FatalMessageWithText;
using standin::FatalRun;
using standin::LoaderMessageText;

FatalRun RunPlugin(const std::string& directory, const std::vector<std::string>& steps) {
    return RunFatalChild(directory + "\\Brennik.auf", steps);
}

// Keeps only the first `bytes` bytes of the file.
bool TruncateFile(const std::string& path, long bytes) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    LARGE_INTEGER at;
    at.QuadPart = bytes;
    const bool done = SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    return CloseHandle(file) && done;
}

// How a test changes a copy of the main body's file.
enum class CopyChange {
    DosStubByte,         // one byte of the DOS stub's text: the file still loads
    BytePastFirstBlock,  // one byte at 4096 + 0x50: past the check's first block
    LastByte,            // the file's last byte
    OneByteLonger,       // one more byte at the end
    CutShort,            // only the first half: the file is no module any more
};

bool ChangeFile(const std::string& path, CopyChange change) {
    FILE* file = std::fopen(path.c_str(), "r+b");
    if (file == nullptr) {
        return false;
    }
    bool done = std::fseek(file, 0, SEEK_END) == 0;
    const long size = std::ftell(file);
    done = done && size > 8192;
    if (change == CopyChange::CutShort) {
        std::fclose(file);
        return done && TruncateFile(path, size / 2);
    }
    const long at = change == CopyChange::DosStubByte          ? 0x50
                    : change == CopyChange::BytePastFirstBlock ? 4096 + 0x50
                    : change == CopyChange::LastByte           ? size - 1
                                                               : size;
    int byte = 0;
    if (at < size) {
        done = done && std::fseek(file, at, SEEK_SET) == 0 && (byte = std::fgetc(file)) != EOF;
        byte ^= 0x21;
    }
    done = done && std::fseek(file, at, SEEK_SET) == 0 && std::fputc(byte, file) == byte;
    return std::fclose(file) == 0 && done;
}

class PluginFatal : public testing::TestWithParam<int> {
  protected:
    int N() const { return GetParam(); }
    std::string Rig() const {
        std::string dir = standin::RigPath(N(), "");
        dir.pop_back();
        return dir;
    }
};

// A body that is not the one the plug-in is made for, installed with copies
// of itself: the copies are the main body's file, and the first fails its
// check. A main body without a usable GetFilterTable stops the plug-in before
// init, so the copies meet those faults only when the body's files are
// replaced, all alike, after the main body was loaded. A test build, which
// works with the test body alone, says so for another body's name; a build
// for a real body shows the code alone.
TEST_P(PluginFatal, CopyThatFailsItsCheckEndsTheProcess) {
    struct Case {
        const char* body;
        int code;
        bool replacedAfterLoad;
    };
    for (const Case& c : {Case{"tarvex_emptyname.dll", FatalCopyName, false},
                          Case{"tarvex_wrongname.dll", FatalCopyName, false},
                          Case{"tarvex_nullname.dll", FatalCopyName, false},
                          Case{"tarvex_emptysecond.dll", FatalCopySecond, false},
                          Case{"tarvex_wrongsecond.dll", FatalCopySecond, false},
                          Case{"tarvex_noexport.dll", FatalCopyNoExport, true},
                          Case{"tarvex_nulltable.dll", FatalCopyNullTable, true}}) {
        SCOPED_TRACE(c.body);
        PluginDir dir(N(), c.replacedAfterLoad ? "tarvex.dll" : c.body);
        std::vector<std::string> steps;
        if (c.replacedAfterLoad) {
            steps.push_back(std::string("replace=tarvex.dll:") + c.body);
            for (int k = 2; k <= N(); ++k) {
                steps.push_back("replace=tarvex-" + std::to_string(k) + ".dll:" + c.body);
            }
        }
        steps.push_back("init");
        const FatalRun run = RunPlugin(dir.Path(), steps);
        const bool saysTestBuild = BRENNIK_TEST_BUILD && c.code == FatalCopyName;
        ExpectFatalEnd(run,
                       saysTestBuild ? FatalMessageWithText(c.code, TestBuildWithAnotherBodyText())
                                     : FatalMessage(c.code),
                       "Brennik.auf");
        EXPECT_EQ(run.lastStep, "init");
    }
}

// A copy that is another file than tarvex.dll, by one byte or by its size
// (neither keeps the module from loading): stopped at init, before any frame
// is processed. The box names the copy that differs, so with the last copy
// changed the copies before it passed.
TEST_P(PluginFatal, CopyThatIsNotTheMainBodysFileEndsTheProcess) {
    struct Case {
        const char* what;
        int copy;
        CopyChange change;
    };
    std::vector<Case> cases = {
        {"last copy, one byte changed", N(), CopyChange::DosStubByte},
        {"last copy, one byte changed past the first 4 KiB", N(), CopyChange::BytePastFirstBlock},
        {"last copy, its last byte changed", N(), CopyChange::LastByte},
        {"last copy, one byte longer", N(), CopyChange::OneByteLonger},
        // Checked before it is loaded: the advice is to make the copies again,
        // not the loader's complaint about a file that is no module.
        {"last copy, cut short", N(), CopyChange::CutShort},
    };
    if (N() > 2) {
        cases.push_back({"first copy, one byte changed", 2, CopyChange::DosStubByte});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PluginDir dir(N(), "tarvex.dll");
        const std::string name = standin::CopyName(c.copy);
        const std::string path = dir.Path() + "\\" + name;
        ASSERT_TRUE(ChangeFile(path, c.change));
        const FatalRun run = RunPlugin(dir.Path(), {"init", "process=0"});
        ExpectFatalEnd(run, FatalMessageWithText(FatalCopyDiffers, CopyDiffersText(name, path)),
                       "Brennik.auf");
        EXPECT_EQ(run.lastStep, "init");
    }
}

// Another program (a file manager, an indexer, a virus scanner, the host)
// may hold tarvex.dll or a copy open, sharing it for anything, with the
// right to delete it, while the plug-in compares them: an identical copy
// still passes, and a copy that differs is still found out. (With the right
// to write, the loader itself would refuse the file.)
TEST_P(PluginFatal, CopyCheckSeesFilesOthersHoldOpen) {
    for (const bool copyDiffers : {false, true}) {
        SCOPED_TRACE(copyDiffers ? "a copy that differs, held open" : "identical files, held open");
        PluginDir dir(N(), "tarvex.dll");
        const std::string name = standin::CopyName(N());
        const std::string path = dir.Path() + "\\" + name;
        if (copyDiffers) {
            ASSERT_TRUE(ChangeFile(path, CopyChange::DosStubByte));
        }
        constexpr DWORD everyShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
        std::vector<HANDLE> held;
        for (const std::string& file : {dir.Path() + "\\tarvex.dll", path}) {
            held.push_back(CreateFileA(file.c_str(), GENERIC_READ | DELETE, everyShare, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
            ASSERT_NE(held.back(), INVALID_HANDLE_VALUE) << file;
        }
        const FatalRun run = RunPlugin(dir.Path(), {"init", "process=0"});
        for (HANDLE h : held) {
            CloseHandle(h);
        }
        if (copyDiffers) {
            ExpectFatalEnd(run, FatalMessageWithText(FatalCopyDiffers, CopyDiffersText(name, path)),
                           "Brennik.auf");
        } else {
            EXPECT_TRUE(run.noFatal) << run.error << run.text;
            EXPECT_FALSE(run.boxShown) << run.text;
        }
    }
}

TEST_P(PluginFatal, MissingCopyIsReportedByTheLoader) {
    PluginDir dir(N(), "tarvex.dll", N());
    const std::string name = standin::CopyName(N());
    const std::string path = dir.Path() + "\\" + name;
    ASSERT_EQ(LoadLibraryA(path.c_str()), nullptr);
    const DWORD error = GetLastError();
    const FatalRun run = RunPlugin(dir.Path(), {"init"});
    ExpectFatalEnd(run, FatalMessageWithText(FatalModuleLoad, LoaderMessageText(name, path, error)),
                   "Brennik.auf");
}

// Faults the plug-in turns into a clear end instead of a hang or an overrun.
TEST_P(PluginFatal, MendedFaultsEndTheProcessClearly) {
    struct Case {
        const char* what;
        std::vector<std::string> steps;
        int code;
    };
    const std::string copy = standin::CopyName(N());
    const std::vector<Case> cases = {
        {"ValueCountA 101, processing", {"init", "counta=101", "process=0"}, FatalValueCountA},
        {"ValueCountA -1, processing", {"init", "counta=-1", "process=0"}, FatalValueCountA},
        {"ValueCountB 101, processing", {"init", "countb=101", "process=0"}, FatalValueCountB},
        {"ValueCountA 101, update", {"init", "counta=101", "update=0"}, FatalValueCountA},
        {"ValueCountB 101, update", {"init", "countb=101", "update=0"}, FatalValueCountB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FatalRun run = RunPlugin(Rig(), c.steps);
        ExpectFatalEnd(run, FatalMessage(c.code), "Brennik.auf");
        EXPECT_EQ(run.lastStep, c.steps.back());
    }
}

TEST_P(PluginFatal, ChildRunsTheStepsToTheirEndWithoutAFault) {
    const FatalRun run =
        RunPlugin(Rig(), {"init", "counta=100", "countb=100", "process=0", "update=0", "exit"});
    EXPECT_TRUE(run.noFatal) << run.report;
    EXPECT_EQ(run.boxCount, 0);
    EXPECT_EQ(run.exitCode, standin::ChildNoFatalExit);
}

INSTANTIATE_TEST_SUITE_P(Deliverables, PluginFatal, fixture::AllWorkerCounts(),
                         fixture::WorkersName);

// The workers' own faults, in the child on the plug-in's objects linked into it.
TEST(CoreFatal, WorkerFaultsEndTheProcess) {
    struct Case {
        const char* step;
        int code;
    };
    const std::vector<Case> cases = {
        {"command=1", FatalCommandIsRequest}, {"command=5", FatalCommandIsRequest},
        {"command=7", FatalUnknownCommand},   {"command=8", FatalUnknownCommand},
        {"command=9", FatalUnknownCommand},   {"command=99", FatalUnknownCommand},
        {"command=-1", FatalUnknownCommand},  {"answer=0", FatalCallAnswer},
        {"answer=2", FatalCallAnswer},        {"answer=5", FatalCallAnswer},
        {"message=7", FatalUnknownMessage},   {"message=0", FatalUnknownMessage},
        {"closed-event", FatalWaitFailed},    {"no-event", FatalEventCreate},
        {"no-thread", FatalThreadStart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        const FatalRun run = RunFatalChild({c.step});
        ExpectFatalEnd(run, FatalMessage(c.code), "fatal_child.exe");
    }
}

}  // namespace
}  // namespace fixture
