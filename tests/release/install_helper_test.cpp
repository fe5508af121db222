// The install helper run by cmd.exe as a user starts it: double-clicked inside
// the plug-in folder, or with the plug-in folder (or a file in it) dropped onto
// it in the folder unpacked from the archive, answering its question on
// standard input; or from a command prompt with switches. It must install
// exactly Brennik.auf and the numbered copies of its archive's worker count,
// checked against tarvex.dll, uninstall exactly Brennik's files, or refuse and
// touch nothing; and say so in Japanese (code page 932) with English beside it.
//
// The program runs under Wine's Japanese locale (set by the build), as the
// users' systems do. Wine's own fc.exe answers "no differences" for any two
// files, so the helper finds the stand-in of fc_standin.cpp first on its PATH,
// which compares for real and logs what it was asked to compare.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "standin/paths.h"
#include "standin/temp_folder.h"
#include "tests/fixture/worker_counts.h"
#include "tests/release/build_paths.h"
#include "tests/release/code_page.h"
#include "tests/release/folder_files.h"
#include "tests/release/run_command.h"

namespace {

// How the helper is started.
enum class Start {
    InPluginFolder,     // the helper lies in the plug-in folder and gets no folder
    InUnpackedArchive,  // double-clicked in the folder unpacked from its archive
    DropFolder,         // the helper lies beside Brennik.auf in the unpacked archive
    DropFile,           // the same, with tarvex.dll dropped instead of its folder
    MissingFolder,      // the same, with a folder that does not exist
    TwoFolders,         // the same, with two folders
};

// What the plug-in folder holds before, besides the user's own files.
enum Layout : unsigned {
    Body = 1,            // tarvex.dll
    OldPlugin = 2,       // a Brennik.auf of an earlier install
    CopyIsFolder = 4,    // a folder named tarvex-3.dll
    DoubledCopy = 8,     // tarvex-2.dll.dll, renamed by hand with hidden extensions
    DoubledBody = 16,    // tarvex.dll.dll instead of tarvex.dll
    UnusedCopy = 32,     // tarvex-4.dll of a build with more workers
    OldCopy = 64,        // tarvex-2.dll made from an older body
    ArchiveFiles = 128,  // every file of an unpacked archive (another build's)
};

// What the plug-in folder must hold after.
enum class Outcome { Installed, Uninstalled, Unchanged };

// Which builds a case is for: a test build asks before it installs.
enum class Builds { All, TestBuildOnly };

struct HelperCase {
    const char* name;
    int workers;  // of the archive the helper comes from
    Start start;
    const char* switches;
    const char* typed;  // what the user types at the helper's questions
    unsigned layout;
    Outcome outcome;
    unsigned long exitCode;
    const char* japanese;          // part of what the helper must say, in Japanese
    const char* english;           // and in English
    bool japaneseFolder = false;   // the plug-in folder's own name is Japanese
    const char* absent = nullptr;  // what the helper must not say
    Builds builds = Builds::All;
};

constexpr unsigned Installed = Body | OldPlugin | OldCopy;

// The plug-in folder's name when it is Japanese ("video" and "plug-ins"): its
// last character is a Japanese one, which some cmd.exe implementations read
// no attributes of.
const char JapaneseParent[] = "brennik ビデオ";
const char JapaneseLastName[] = "プラグイン";

const HelperCase Cases[] = {
    {"DoubleClickChoosesInstall", 3, Start::InPluginFolder, "", "1\r\n", Installed,
     Outcome::Installed, 0, "完了: すべてのコピーが tarvex.dll と同じであることを確認しました。",
     "Done: every copy was checked to be identical to tarvex.dll."},
    {"DoubleClickChoosesUninstall", 3, Start::InPluginFolder, "", "2\r\n", Installed | UnusedCopy,
     Outcome::Uninstalled, 0, "削除しました / deleted: tarvex-4.dll",
     "Done: Brennik was uninstalled from this folder."},
    {"DoubleClickNothingTyped", 4, Start::InPluginFolder, "", "", Installed, Outcome::Unchanged, 4,
     "何もしませんでした。", "Nothing was done."},
    {"DoubleClickSomethingElseTyped", 2, Start::InPluginFolder, "", "3\r\n", Installed,
     Outcome::Unchanged, 4, "何もしませんでした。", "Nothing was done."},
    {"DoubleClickFullWidthOne", 3, Start::InPluginFolder, "", "１\r\n", Installed,
     Outcome::Installed, 0, "確認しました / checked: tarvex-3.dll = tarvex.dll",
     "Done: every copy was checked"},
    {"DoubleClickFullWidthTwoWithSpaces", 2, Start::InPluginFolder, "", "　２ \r\n", Installed,
     Outcome::Uninstalled, 0, "削除しました / deleted: Brennik.auf", "deleted: tarvex-2.dll"},
    {"DropFolderInstallsPluginAndCopies", 2, Start::DropFolder, "", "1\r\n", Body,
     Outcome::Installed, 0, "置きました / copied: Brennik.auf", "made: tarvex-2.dll"},
    {"DropFolderReplacesAnOlderPlugin", 4, Start::DropFolder, "", "1\r\n", Installed,
     Outcome::Installed, 0, "確認しました / checked: tarvex-4.dll = tarvex.dll",
     "Start the host now."},
    {"DropFileTakesItsFolder", 3, Start::DropFile, "", "1\r\n", Body, Outcome::Installed, 0,
     "プラグインフォルダ / plug-in folder", "checked: tarvex-3.dll = tarvex.dll"},
    {"DropFolderUninstalls", 2, Start::DropFolder, "", "2\r\n", Installed | UnusedCopy,
     Outcome::Uninstalled, 0, "tarvex.dll は本体のファイルなので、そのまま残しています。",
     "tarvex.dll, the filter body's own file, is left in place."},
    {"JapaneseFolderDoubleClickInstalls", 3, Start::InPluginFolder, "", "1\r\n", Installed,
     Outcome::Installed, 0, "\\プラグイン\"\r\n", "checked: tarvex-3.dll = tarvex.dll", true},
    {"JapaneseFolderDropInstalls", 4, Start::DropFolder, "", "1\r\n", Body, Outcome::Installed, 0,
     "置きました / copied: Brennik.auf", "made: tarvex-4.dll", true},
    {"JapaneseFolderDropFileInstalls", 2, Start::DropFile, "/install /nopause", "1\r\n", Body,
     Outcome::Installed, 0, "\\プラグイン\"\r\n", "checked: tarvex-2.dll = tarvex.dll", true},
    {"JapaneseFolderUninstalls", 3, Start::DropFolder, "/uninstall /nopause", "",
     Installed | UnusedCopy, Outcome::Uninstalled, 0, "削除しました / deleted: tarvex-4.dll",
     "Done: Brennik was uninstalled from this folder.", true},
    {"InstallSwitch", 3, Start::InPluginFolder, "/install /nopause", "1\r\n", Installed,
     Outcome::Installed, 0, "作りました / made: tarvex-3.dll", "made: tarvex-2.dll"},
    {"InstallSwitchWithFolder", 4, Start::DropFolder, "/install /nopause", "1\r\n", Body | OldCopy,
     Outcome::Installed, 0, "置きました / copied: Brennik.auf", "made: tarvex-4.dll"},
    {"TestBuildAskedAndDeclined", 3, Start::DropFolder, "/install /nopause", "2\r\n", Body,
     Outcome::Unchanged, 4, "それでもインストールするときは 1 を入力して Enter キー",
     "to install it all the same, type 1, then Enter", false, nullptr, Builds::TestBuildOnly},
    {"TestBuildSaysSoBeforeItsMenu", 2, Start::InPluginFolder, "", "", Installed,
     Outcome::Unchanged, 4,
     "テスト用のビルドと承知のうえでインストールするときだけ、1 を選んでください。",
     "Choose 1 only to install it knowing that it is a test build.", false, nullptr,
     Builds::TestBuildOnly},
    {"UninstallSwitch", 4, Start::DropFolder, "/uninstall /nopause", "", Installed,
     Outcome::Uninstalled, 0, "削除しました / deleted: Brennik.auf", "deleted: tarvex-2.dll"},
    {"UninstallWithNothingThere", 3, Start::DropFolder, "/uninstall /nopause", "", Body,
     Outcome::Uninstalled, 0,
     "このフォルダには Brennik のファイルがありませんでした。何も削除していません。",
     "There were no Brennik files in this folder; nothing was deleted.", false, "完了"},
    {"UninstallWithoutBody", 2, Start::DropFolder, "/uninstall /nopause", "", OldPlugin | OldCopy,
     Outcome::Uninstalled, 0, "完了: Brennik をこのフォルダからアンインストールしました。",
     "Done: Brennik was uninstalled from this folder.", false, "tarvex.dll は"},
    {"UnusedCopyIsNamed", 2, Start::InPluginFolder, "/install", "1\r\n", Installed | UnusedCopy,
     Outcome::Installed, 0, "注意: tarvex-4.dll はこのビルドでは使いません。",
     "this build does not use tarvex-4.dll"},
    {"DoubledExtensionIsNamed", 3, Start::InPluginFolder, "/install", "1\r\n",
     Installed | DoubledCopy, Outcome::Installed, 0,
     "\"tarvex-2.dll.dll\" は名前の最後が .dll.dll です。",
     "\"tarvex-2.dll.dll\" ends in .dll.dll"},
    {"CopyThatIsAFolderIsCaught", 3, Start::InPluginFolder, "/install /nopause", "1\r\n",
     Installed | CopyIsFolder, Outcome::Installed, 5,
     "エラー: 作ったコピーが tarvex.dll と同じではありません。",
     "a copy made is not identical to tarvex.dll"},
    {"OwnArchiveRefusesUninstall", 3, Start::InUnpackedArchive, "", "2\r\n", 0, Outcome::Unchanged,
     6, "エラー: このフォルダは配布ファイル（zip）を展開したフォルダで",
     "Error: this folder is a release archive unpacked, not a plug-in folder", false, "削除"},
    {"OwnArchiveRefusesInstallBesideABody", 2, Start::InUnpackedArchive, "", "1\r\n", Body,
     Outcome::Unchanged, 6, "何も変更していません。", "Drop the host's plug-in folder onto", false,
     "作りました"},
    {"OwnArchiveRefusesTheSwitch", 4, Start::InUnpackedArchive, "/uninstall /nopause", "", 0,
     Outcome::Unchanged, 6, "プラグインフォルダを、この install-copies.cmd に",
     "Nothing was changed.", false, "deleted"},
    {"DroppedArchiveFolderIsRefused", 3, Start::DropFolder, "/install /nopause", "1\r\n",
     Body | OldPlugin | ArchiveFiles, Outcome::Unchanged, 6, "展開したフォルダで",
     "not a plug-in folder", false, "made"},
    {"NoBody", 3, Start::DropFolder, "/install", "", OldPlugin | OldCopy, Outcome::Unchanged, 2,
     "tarvex.dll がありません。何も変更していません。", "there is no tarvex.dll"},
    {"NoBodyButDoubledName", 2, Start::InPluginFolder, "", "1\r\n", OldPlugin | DoubledBody,
     Outcome::Unchanged, 2, "\"tarvex.dll.dll\" があります。", "rename it to tarvex.dll"},
    {"NoPluginAnywhere", 3, Start::InPluginFolder, "/install", "", Body, Outcome::Unchanged, 2,
     "Brennik.auf がありません。", "there is no Brennik.auf"},
    {"FolderMissing", 3, Start::MissingFolder, "/install", "", Installed, Outcome::Unchanged, 2,
     "がありません。何も変更していません。", "does not exist. Nothing was changed."},
    {"TwoFolders", 3, Start::TwoFolders, "/install", "", Installed, Outcome::Unchanged, 1,
     "フォルダは 1 つだけ指定できます。", "Usage: install-copies.cmd"},
    {"UnknownSwitch", 4, Start::InPluginFolder, "/remove", "", Installed, Outcome::Unchanged, 1,
     "という指定はありません。", "there is no switch \"/remove\""},
    {"HelpSwitch", 2, Start::InPluginFolder, "/?", "", Installed, Outcome::Unchanged, 0,
     "最後にキーを待たない", "Usage: install-copies.cmd"},
};

// The cases for this build: a build for a real body installs without asking.
std::vector<HelperCase> CasesOfThisBuild() {
    std::vector<HelperCase> cases;
    for (const HelperCase& c : Cases) {
        if (c.builds == Builds::All || BRENNIK_TEST_BUILD) {
            cases.push_back(c);
        }
    }
    return cases;
}

// What a test build says before it installs, in both languages.
const char TestBuildJapanese[] = "注意: これはテスト用のビルド（TEST BUILD）です。";
const char TestBuildEnglish[] =
    "Note: this is a TEST BUILD, made only for the body Brennik is "
    "tested with.";

// Shown in a failure report instead of the case's raw bytes.
void PrintTo(const HelperCase& c, std::ostream* out) {
    *out << c.name;
}

// Every byte value, and long enough that a copy cut short would show.
std::string BodyBytes() {
    std::string bytes(70000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>((i * 31) ^ (i >> 8));
    }
    return bytes;
}

std::string CopyName(int k) {
    return standin::CopyName(k);
}

// The largest worker count of all builds: an uninstall removes every build's copies.
int MostWorkers() {
    return fixture::WorkerCounts().back();
}

// A variable of this process's environment, set for one case (the helper's
// cmd.exe inherits it) and put back afterwards.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        char old[32768];
        const DWORD n = GetEnvironmentVariableA(name, old, sizeof old);
        had_ = n > 0 && n < sizeof old;
        if (had_) {
            old_.assign(old, n);
        }
        SetEnvironmentVariableA(name, value.c_str());
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;
    ~ScopedVariable() { SetEnvironmentVariableA(name_, had_ ? old_.c_str() : nullptr); }

  private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

std::string EnvironmentVariable(const char* name) {
    char value[32768];
    const DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
    return n > 0 && n < sizeof value ? std::string(value, n) : std::string();
}

// The plug-in folder of a case: its last name Japanese, or ASCII with the
// characters that break careless batch files.
std::unique_ptr<standin::TempFolder> PluginFolder(bool japanese) {
    if (japanese) {
        return std::make_unique<standin::TempFolder>(JapaneseParent, JapaneseLastName);
    }
    return std::make_unique<standin::TempFolder>("brennik plug-ins (x86) & !");
}

class InstallHelper : public testing::TestWithParam<HelperCase> {};

TEST_P(InstallHelper, DoesWhatItSaysAndNothingElse) {
    // The helper speaks code page 932; what it writes reaches this test in the
    // bytes a Japanese system gives, only under the Japanese locale.
    ASSERT_EQ(GetACP(), 932u) << "the build runs this test under LC_ALL=ja_JP.UTF-8";
    const HelperCase& c = GetParam();
    const std::string helper = ReadFileBytes(InstallHelperPath(c.workers));
    const std::string plugin = ReadFileBytes(standin::DeliverablePath(c.workers));
    ASSERT_FALSE(helper.empty() || plugin.empty());

    const std::unique_ptr<standin::TempFolder> plugins = PluginFolder(c.japaneseFolder);
    const standin::TempFolder& folder = *plugins;
    // Wine keeps a Japanese file name only where the system has a Japanese
    // locale for its file names (tools/setup.sh makes one).
    ASSERT_EQ(GetFileAttributesA(folder.Path().c_str()),
              static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY))
        << folder.Path() << " could not be made";
    const standin::TempFolder unpacked("Brennik archive & (w)");
    const standin::TempFolder log("brennik fc log");
    const std::string body = BodyBytes();
    if (c.start == Start::InUnpackedArchive || (c.layout & ArchiveFiles)) {
        // Another build's archive when it is dropped, the helper's own when it
        // is double-clicked there.
        const int archive = c.start == Start::InUnpackedArchive ? c.workers : MostWorkers();
        ASSERT_TRUE(CopyFiles(UnpackedArchivePath(archive), folder.Path()));
    }
    if (c.layout & Body) {
        WriteDatedLongAgo(folder.File("tarvex.dll"), body);
    }
    if (c.layout & DoubledBody) {
        WriteDatedLongAgo(folder.File("tarvex.dll.dll"), body);
    }
    if (c.layout & OldPlugin) {
        WriteDatedLongAgo(folder.File("Brennik.auf"), "an older Brennik");
    }
    if (c.layout & CopyIsFolder) {
        folder.MakeFolder("tarvex-3.dll");
    }
    if (c.layout & DoubledCopy) {
        WriteDatedLongAgo(folder.File("tarvex-2.dll.dll"), body);
    }
    if (c.layout & UnusedCopy) {
        WriteDatedLongAgo(folder.File("tarvex-4.dll"), "copy of an older body");
    }
    if (c.layout & OldCopy) {
        WriteDatedLongAgo(folder.File("tarvex-2.dll"), "copy of an older body");
    }
    WriteDatedLongAgo(folder.File(CopyName(MostWorkers() + 1)), "not a copy any build loads");
    WriteDatedLongAgo(folder.File("notes.txt"), "the user's own file");

    std::string line = "cmd.exe /s /c \"\"";
    if (c.start == Start::InPluginFolder || c.start == Start::InUnpackedArchive) {
        if (c.start == Start::InPluginFolder) {
            WriteDatedLongAgo(folder.File("install-copies.cmd"), helper);
        }
        line += folder.Path() + "\\install-copies.cmd\" " + c.switches;
    } else {
        WriteDatedLongAgo(unpacked.File("install-copies.cmd"), helper);
        WriteDatedLongAgo(unpacked.File("Brennik.auf"), plugin);
        line += unpacked.Path() + "\\install-copies.cmd\" " + c.switches;
        if (c.start == Start::DropFolder || c.start == Start::TwoFolders) {
            line += " \"" + folder.Path() + "\"";
        }
        if (c.start == Start::DropFile) {
            line += " \"" + folder.Path() + "\\tarvex.dll\"";
        }
        if (c.start == Start::MissingFolder || c.start == Start::TwoFolders) {
            line += " \"" + folder.Path() + " gone\"";
        }
    }
    line += "\"";
    const std::map<std::string, FileState> before = Snapshot(folder.Path());
    const std::map<std::string, FileState> archiveBefore = Snapshot(unpacked.Path());

    const std::string fcLog = log.Path() + "\\fc.log";
    const ScopedVariable path("PATH", FcStandinDirectory() + ";" + EnvironmentVariable("PATH"));
    const ScopedVariable logName("BRENNIK_FC_LOG", fcLog);
    // Started from somewhere else, so that the helper's folder and not the
    // current one is what counts.
    const CommandResult run = RunCommand(line, log.Path(), c.typed);
    ASSERT_TRUE(run.started) << line;
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    EXPECT_NE(run.output.find(c.japanese), std::string::npos) << c.japanese << "\n" << run.output;
    EXPECT_NE(run.output.find(c.english), std::string::npos) << c.english << "\n" << run.output;
    if (c.absent != nullptr) {
        EXPECT_EQ(run.output.find(c.absent), std::string::npos) << c.absent << "\n" << run.output;
    }
    // A test build says what it is, in both languages, before its choice and
    // before /install installs anything; a build for a real body never calls
    // itself one.
    const std::string switches = c.switches;
    const bool chooses = switches.empty() || switches == "/nopause";
    const bool menuShown =
        chooses && c.exitCode != 1 && c.exitCode != 6 && c.start != Start::MissingFolder;
    const bool asked =
        menuShown || c.outcome == Outcome::Installed || c.builds == Builds::TestBuildOnly;
    for (const char* announcement : {TestBuildJapanese, TestBuildEnglish}) {
        const size_t at = run.output.find(announcement);
        if (BRENNIK_TEST_BUILD && asked) {
            EXPECT_NE(at, std::string::npos) << announcement << "\n" << run.output;
            EXPECT_LT(at, run.output.find("/ made:")) << run.output;
        } else {
            EXPECT_EQ(at, std::string::npos) << announcement << "\n" << run.output;
        }
    }

    std::map<std::string, FileState> expected = before;
    std::string compared;
    if (c.outcome == Outcome::Installed) {
        if (c.start != Start::InPluginFolder) {
            expected["Brennik.auf"].bytes = plugin;
        }
        for (int k = 2; k <= c.workers; ++k) {
            if (k == 3 && (c.layout & CopyIsFolder)) {
                break;  // the helper stops at the copy it cannot check
            }
            expected[CopyName(k)].bytes = body;
            compared += folder.Path() + "\\tarvex.dll|" + folder.Path() + "\\" + CopyName(k) + "\n";
        }
    }
    if (c.outcome == Outcome::Uninstalled) {
        expected.erase("Brennik.auf");
        for (int k = 2; k <= MostWorkers(); ++k) {
            expected.erase(CopyName(k));
        }
    }
    std::map<std::string, FileState> after = Snapshot(folder.Path());
    ASSERT_EQ(after.size(), expected.size()) << run.output;
    for (const auto& [name, state] : expected) {
        ASSERT_EQ(after.count(name), 1u) << name << " is gone\n" << run.output;
        if (before.count(name) == 0 || state.bytes != before.at(name).bytes) {
            EXPECT_TRUE(after[name].bytes == state.bytes) << name << " is not what was installed";
        } else {
            EXPECT_TRUE(after[name] == state) << name << " was changed";
        }
    }
    // The unpacked archive is only ever read.
    EXPECT_TRUE(Snapshot(unpacked.Path()) == archiveBefore);
    // Each copy made was compared byte for byte with tarvex.dll, once.
    EXPECT_EQ(ReadFileBytes(fcLog), compared);
}

INSTANTIATE_TEST_SUITE_P(Cases, InstallHelper, testing::ValuesIn(CasesOfThisBuild()),
                         [](const testing::TestParamInfo<HelperCase>& info) {
                             return std::string(info.param.name);
                         });

// The choice names exactly the copies of the helper's own build ("tarvex-2.dll"
// alone for two workers, never "tarvex-2.dll to tarvex-2.dll") and, for the
// uninstall, those of every build.
class InstallHelperMenu : public testing::TestWithParam<int> {};

std::string CopyRange(int last, const char* and_, const char* to) {
    if (last == 2) {
        return CopyName(2);
    }
    return CopyName(2) + (last == 3 ? and_ : to) + CopyName(last);
}

TEST_P(InstallHelperMenu, NamesExactlyTheCopiesOfItsBuild) {
    const int workers = GetParam();
    const standin::TempFolder folder("brennik menu");
    WriteDatedLongAgo(folder.File("install-copies.cmd"), ReadFileBytes(InstallHelperPath(workers)));
    const std::string line =
        "cmd.exe /s /c \"\"" + folder.Path() + "\\install-copies.cmd\" /nopause\"";
    const CommandResult run = RunCommand(line, folder.Path());
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 4u) << run.output;
    const std::string lines[] = {
        "  1  インストール: Brennik.auf を置き、" + CopyRange(workers, " と ", " ～ ") +
            " を作ります\r\n",
        "     Install: put Brennik.auf there and make " + CopyRange(workers, " and ", " to ") +
            "\r\n",
        "  2  アンインストール: Brennik.auf と " + CopyRange(MostWorkers(), " と ", " ～ ") +
            " を削除します（あるものだけ）\r\n",
        "     Uninstall: delete Brennik.auf and " + CopyRange(MostWorkers(), " and ", " to ") +
            " from there (those that are there)\r\n",
    };
    for (const std::string& expected : lines) {
        EXPECT_NE(run.output.find(expected), std::string::npos) << expected << "\n" << run.output;
    }
}

INSTANTIATE_TEST_SUITE_P(Builds, InstallHelperMenu, fixture::AllWorkerCounts(),
                         fixture::WorkersName);

// What the helper does at its end: with /nopause it ends after its last line;
// otherwise it waits for a key with cmd.exe's own prompt, which ends without a
// line break (here the key is the end of the input, so it returns at once).
TEST(InstallHelperEnd, WaitsForAKeyUnlessToldNotTo) {
    const standin::TempFolder folder("brennik pause");
    WriteDatedLongAgo(folder.File("tarvex.dll"), BodyBytes());
    WriteDatedLongAgo(folder.File("Brennik.auf"), "plug-in");
    WriteDatedLongAgo(folder.File("install-copies.cmd"), ReadFileBytes(InstallHelperPath(2)));
    for (const bool pause : {false, true}) {
        const std::string line = "cmd.exe /s /c \"\"" + folder.Path() + "\\install-copies.cmd\" " +
                                 (pause ? "/install" : "/install /nopause") + "\"";
        // The answer is for a test build's question; any other build reads none.
        const CommandResult run = RunCommand(line, folder.Path(), "1\r\n");
        ASSERT_TRUE(run.started);
        EXPECT_EQ(run.exitCode, 0u) << run.output;
        const std::string lastMessage = "Start the host now.\r\n\r\n";
        const size_t at = run.output.rfind(lastMessage);
        ASSERT_NE(at, std::string::npos) << run.output;
        const std::string rest = run.output.substr(at + lastMessage.size());
        if (pause) {
            EXPECT_FALSE(rest.empty()) << "no prompt for a key:\n" << run.output;
            EXPECT_NE(rest.back(), '\n') << run.output;
        } else {
            EXPECT_EQ(rest, "") << run.output;
        }
    }
}

// cmd.exe reads the helper in the console's code page. Up to its switch to code
// page 932 it must be ASCII; after it, where the switch fails (no console, a
// system without code page 932), a second byte of a Japanese character read
// as "^" or "|" would escape or pipe: none may be one.
TEST(InstallHelperText, ReadsSafelyInAnyCodePage) {
    const std::string text = ReadFileBytes(InstallHelperPath(3));
    const size_t switchAt = text.find("chcp 932");
    ASSERT_NE(switchAt, std::string::npos);
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            continue;
        }
        ASSERT_GT(i, switchAt) << "a byte above 127 before the code page switch, at " << i;
        const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
        ASSERT_TRUE(lead && i + 1 < text.size()) << "not code page 932 at " << i;
        const char second = text[++i];
        EXPECT_TRUE(second != '^' && second != '|') << "second byte " << second << " at " << i;
    }
}

// The guides are UTF-8; this file's literals, like the helper, code page 932.
// Both guides list the helper's messages in a table; in the text a user reads
// it is one entry per message: the message on a line of its own (its variable
// parts written "…" or "...", alternatives parted by "／" or " / "), then its
// meaning, indented, after "意味: " or "Meaning: ". Each piece of a message
// must be what the helper really says.
TEST(InstallHelperText, GuidesQuoteWhatItSays) {
    const std::string helper = ReadFileBytes(InstallHelperPath(3));
    const struct {
        const char* guide;
        const char* meaning;
        const char* alternatives;
        const char* variable;
    } guides[] = {{"guide-ja.txt", "    意味: ", "／", "…"},
                  {"guide-en.txt", "    Meaning: ", " / ", "..."}};
    for (const auto& g : guides) {
        const std::string text = Cp932FromUtf8(ReadFileBytes(ReleaseCommonPath(g.guide)));
        ASSERT_FALSE(text.empty()) << g.guide;
        int rows = 0;
        std::string previous;
        size_t at = 0;
        while (at < text.size()) {
            const size_t end = std::min(text.find("\r\n", at), text.size());
            const std::string line = text.substr(at, end - at);
            at = end + 2;
            if (line.compare(0, std::string(g.meaning).size(), g.meaning) != 0) {
                previous = line;
                continue;
            }
            ++rows;
            const std::string cell = previous;
            size_t from = 0;
            const std::string split = g.alternatives;
            const std::string gap = g.variable;
            for (;;) {
                const size_t next = cell.find(split, from);
                const std::string alternative = cell.substr(from, next - from);
                size_t piece = 0;
                for (;;) {
                    const size_t cut = alternative.find(gap, piece);
                    const std::string fixed = alternative.substr(piece, cut - piece);
                    if (!fixed.empty()) {
                        EXPECT_NE(helper.find(fixed), std::string::npos)
                            << g.guide << ": " << fixed;
                    }
                    if (cut == std::string::npos) {
                        break;
                    }
                    piece = cut + gap.size();
                }
                if (next == std::string::npos) {
                    break;
                }
                from = next + split.size();
            }
        }
        EXPECT_GE(rows, 14) << g.guide;
    }
}

// The stand-in compares as fc /b does, so the helper's check is a real one.
TEST(FcStandin, AnswersLikeFcBinary) {
    const standin::TempFolder folder("brennik fc");
    WriteDatedLongAgo(folder.File("a.bin"), BodyBytes());
    WriteDatedLongAgo(folder.File("same.bin"), BodyBytes());
    std::string changed = BodyBytes();
    changed[changed.size() / 2] ^= 1;
    WriteDatedLongAgo(folder.File("changed.bin"), changed);
    WriteDatedLongAgo(folder.File("short.bin"), BodyBytes().substr(1));
    const struct {
        const char* other;
        unsigned long exitCode;
    } comparisons[] = {{"same.bin", 0}, {"changed.bin", 1}, {"short.bin", 1}, {"missing.bin", 2}};
    for (const auto& comparison : comparisons) {
        const std::string line = "\"" + FcStandinDirectory() + "\\fc.exe\" /b \"" + folder.Path() +
                                 "\\a.bin\" \"" + folder.Path() + "\\" + comparison.other + "\"";
        const CommandResult run = RunCommand(line, folder.Path());
        ASSERT_TRUE(run.started) << line;
        EXPECT_EQ(run.exitCode, comparison.exitCode) << comparison.other << ": " << run.output;
    }
}

}  // namespace
