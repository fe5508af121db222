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
// files and its findstr.exe finds nothing, so the helper finds the stand-ins
// of fc_standin.cpp and findstr_standin.cpp first on its PATH, which compare
// and search for real (the first logs what it was asked to compare).
//
// The tests may run as root, whom Wine lets overwrite a read-only file (an
// ordinary user it refuses, as Windows does): the read-only cases hold all the
// same, because the helper reads the attribute itself and refuses before it
// changes anything. A file in use is held open by the test as a running host
// holds a module it loaded, which Wine keeps from being replaced or deleted
// for root too.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "standin/ansi_path.h"
#include "standin/paths.h"
#include "standin/temp_folder.h"
#include "tests/fixture/worker_counts.h"
#include "tests/release/build_paths.h"
#include "tests/release/code_page.h"
#include "tests/release/folder_files.h"
#include "tests/release/helper_messages.h"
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
    Body = 1,             // tarvex.dll
    OldPlugin = 2,        // a Brennik.auf of an earlier install
    CopyIsFolder = 4,     // a folder named tarvex-3.dll
    DoubledCopy = 8,      // tarvex-2.dll.dll, renamed by hand with hidden extensions
    DoubledBody = 16,     // tarvex.dll.dll instead of tarvex.dll
    UnusedCopy = 32,      // tarvex-4.dll of a build with more workers
    OldCopy = 64,         // tarvex-2.dll made from an older body
    ArchiveFiles = 128,   // every file of an unpacked archive: the helper's own where it lies
                          // in the folder, another build's (Brennik.auf too) where it is dropped
    ReadOnlyCopy = 256,   // tarvex-3.dll made from an older body, read-only
    ReadOnlyBody = 512,   // tarvex.dll, read-only
    OtherBrennik = 1024,  // the largest build's Brennik.auf under another name
    OtherPlugin = 2048,   // another plug-in of the host's
    HeldCopy = 4096,      // tarvex-3.dll made from an older body, held by a running host
};

// The names of those files.
const char OtherBrennikName[] = "Brennik_w8.auf";
const char OtherPluginName[] = "other.auf";

// What the plug-in folder must hold after.
enum class Outcome { Installed, Uninstalled, Unchanged };

// Which builds a case is for: a test build asks before it installs.
enum class Builds { All, TestBuildOnly };

// The plug-in folder's name: ASCII with the characters that break careless
// batch files; Japanese, its last character too (some cmd.exe
// implementations read no attributes of such a folder); a Japanese path of
// at least 296 characters; a name with a "%".
enum class FolderName { Plain, Japanese, LongJapanese, Percent };

struct HelperCase {
    const char* name;
    int workers;  // of the archive the helper comes from
    Start start;
    const char* switches;
    const char* typed;  // what the user types at the helper's question
    unsigned layout;
    Outcome outcome;
    unsigned long exitCode;
    const char* japanese;  // part of what the helper must say, in Japanese
    const char* english;   // and in English
    FolderName folder = FolderName::Plain;
    const char* absent = nullptr;  // what the helper must not say
    Builds builds = Builds::All;
    bool refusedEarly = false;      // refused before it says what it needs a yes for
    const char* processors = "64";  // the computer's logical processors
    bool putBack = false;           // the copies were written and checked, then everything put back
};

constexpr unsigned Installed = Body | OldPlugin | OldCopy;

const char JapaneseParent[] = "brennik ビデオ";
const char JapaneseLastName[] = "プラグイン";
// A Japanese name, "plug-in" ten times; with a digit after it, a folder's.
const char LongName[] =
    "プラグインプラグインプラグインプラグインプラグインプラグインプラグインプラグインプラグインプラ"
    "グイン";
constexpr size_t LongPathCharacters = 296;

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
    // A quote typed at the question broke the lines that read the answer.
    {"DoubleClickQuoteTyped", 2, Start::InPluginFolder, "", "\"\r\n", Installed, Outcome::Unchanged,
     4, "何もしませんでした。", "Nothing was done.", FolderName::Plain, "構文"},
    {"DoubleClickQuoteAndAmpersandTyped", 3, Start::InPluginFolder, "", "\"&2\r\n", Installed,
     Outcome::Unchanged, 4, "何もしませんでした。", "Nothing was done.", FolderName::Plain, "構文"},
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
     Outcome::Installed, 0, "\\プラグイン\"\r\n", "checked: tarvex-3.dll = tarvex.dll",
     FolderName::Japanese},
    {"JapaneseFolderDropInstalls", 4, Start::DropFolder, "", "1\r\n", Body, Outcome::Installed, 0,
     "置きました / copied: Brennik.auf", "made: tarvex-4.dll", FolderName::Japanese},
    {"JapaneseFolderDropFileInstalls", 2, Start::DropFile, "/install /nopause", "1\r\n", Body,
     Outcome::Installed, 0, "\\プラグイン\"\r\n", "checked: tarvex-2.dll = tarvex.dll",
     FolderName::Japanese},
    {"JapaneseFolderUninstalls", 3, Start::DropFolder, "/uninstall /nopause", "",
     Installed | UnusedCopy, Outcome::Uninstalled, 0, "削除しました / deleted: tarvex-4.dll",
     "Done: Brennik was uninstalled from this folder.", FolderName::Japanese},
    {"InstallSwitch", 3, Start::InPluginFolder, "/install /nopause", "1\r\n", Installed,
     Outcome::Installed, 0, "作りました / made: tarvex-3.dll", "made: tarvex-2.dll"},
    {"InstallSwitchWithFolder", 4, Start::DropFolder, "/install /nopause", "1\r\n", Body | OldCopy,
     Outcome::Installed, 0, "置きました / copied: Brennik.auf", "made: tarvex-4.dll"},
    {"TestBuildAskedAndDeclined", 3, Start::DropFolder, "/install /nopause", "2\r\n",
     Body | OtherPlugin, Outcome::Unchanged, 4,
     "それでもインストールするときは 1 を入力して Enter キー",
     "to install it all the same, type 1, then Enter", FolderName::Plain, nullptr,
     Builds::TestBuildOnly},
    {"TestBuildSaysSoBeforeItsMenu", 2, Start::InPluginFolder, "", "", Installed,
     Outcome::Unchanged, 4,
     "テスト用のビルドと承知のうえでインストールするときだけ、1 を選んでください。",
     "Choose 1 only to install it knowing that it is a test build.", FolderName::Plain, nullptr,
     Builds::TestBuildOnly},
    {"UninstallSwitch", 4, Start::DropFolder, "/uninstall /nopause", "", Installed,
     Outcome::Uninstalled, 0, "削除しました / deleted: Brennik.auf", "deleted: tarvex-2.dll"},
    {"UninstallWithNothingThere", 3, Start::DropFolder, "/uninstall /nopause", "", Body,
     Outcome::Uninstalled, 0,
     "このフォルダには Brennik のファイルがありませんでした。何も削除していません。",
     "There were no Brennik files in this folder; nothing was deleted.", FolderName::Plain, "完了"},
    {"UninstallWithoutBody", 2, Start::DropFolder, "/uninstall /nopause", "", OldPlugin | OldCopy,
     Outcome::Uninstalled, 0, "完了: Brennik をこのフォルダからアンインストールしました。",
     "Done: Brennik was uninstalled from this folder.", FolderName::Plain, "tarvex.dll は"},
    {"UnusedCopyIsNamed", 2, Start::InPluginFolder, "/install", "1\r\n", Installed | UnusedCopy,
     Outcome::Installed, 0, "注意: tarvex-4.dll はこのビルドでは使いません。",
     "this build does not use tarvex-4.dll"},
    {"DoubledExtensionIsNamed", 3, Start::InPluginFolder, "/install", "1\r\n",
     Installed | DoubledCopy, Outcome::Installed, 0,
     "\"tarvex-2.dll.dll\" は名前の最後が .dll.dll です。",
     "\"tarvex-2.dll.dll\" ends in .dll.dll"},
    // Found before anything is written: no copy is half made.
    {"CopyThatIsAFolderStopsBeforeAnyChange", 3, Start::InPluginFolder, "/install /nopause",
     "1\r\n", Installed | CopyIsFolder, Outcome::Unchanged, 3, "フォルダです / a folder: \"",
     "Error: a folder has the name of a file to be made. Nothing was changed.", FolderName::Plain,
     "作りました", Builds::All, true},
    {"UninstallLeavesAFolderOfACopysName", 3, Start::DropFolder, "/uninstall /nopause", "",
     Installed | CopyIsFolder, Outcome::Uninstalled, 0,
     "注意: \"tarvex-3.dll\" はフォルダなので、そのままにしました。",
     "Note: \"tarvex-3.dll\" is a folder; it was left alone."},
    // The whole archive copied into the plug-in folder, or tarvex.dll put into
    // the unpacked archive: a plug-in folder all the same.
    {"WholeArchiveInThePluginFolderDoubleClickInstalls", 3, Start::InPluginFolder, "", "1\r\n",
     Body | ArchiveFiles, Outcome::Installed, 0,
     "注意: このフォルダには配布ファイルの guide-ja.txt なども入っています。",
     "not use them; they may be deleted."},
    {"WholeArchiveInThePluginFolderDoubleClickUninstalls", 4, Start::InPluginFolder, "", "2\r\n",
     Body | ArchiveFiles | OldCopy, Outcome::Uninstalled, 0, "削除しました / deleted: Brennik.auf",
     "Done: Brennik was uninstalled from this folder."},
    {"WholeArchiveInThePluginFolderDropInstalls", 3, Start::DropFolder, "/install /nopause",
     "1\r\n", Body | ArchiveFiles, Outcome::Installed, 0, "置きました / copied: Brennik.auf",
     "they may be deleted."},
    {"BodyInTheUnpackedArchiveInstalls", 2, Start::InUnpackedArchive, "", "1\r\n", Body,
     Outcome::Installed, 0, "確認しました / checked: tarvex-2.dll = tarvex.dll",
     "Choose 1 only if this is the host's plug-in folder."},
    {"OwnArchiveRefusesUninstall", 3, Start::InUnpackedArchive, "", "2\r\n", 0, Outcome::Unchanged,
     6, "エラー: このフォルダは配布ファイル（zip）を展開したフォルダで", "and no tarvex.dll",
     FolderName::Plain, "削除", Builds::All, true},
    {"OwnArchiveRefusesTheSwitch", 4, Start::InUnpackedArchive, "/uninstall /nopause", "", 0,
     Outcome::Unchanged, 6, "プラグインフォルダを、この install-copies.cmd に",
     "Nothing was changed.", FolderName::Plain, "deleted", Builds::All, true},
    {"DroppedArchiveFolderWithoutBodyIsRefused", 3, Start::DropFolder, "/install /nopause", "1\r\n",
     ArchiveFiles, Outcome::Unchanged, 6, "展開したフォルダで", "not a plug-in folder",
     FolderName::Plain, "made", Builds::All, true},
    // A file that cannot be replaced leaves everything as it was: found before
    // any change when it is read-only, put back after one when it is in use.
    {"ReadOnlyCopyStopsBeforeAnyChange", 4, Start::DropFolder, "/install /nopause", "1\r\n",
     Installed | ReadOnlyCopy, Outcome::Unchanged, 3, "読み取り専用です / read-only: \"",
     "Error: the read-only file above cannot be replaced. Nothing was changed.", FolderName::Plain,
     "置きました", Builds::All, true},
    {"ReadOnlyCopyNamedAtTheMenu", 3, Start::InPluginFolder, "", "1\r\n", Installed | ReadOnlyCopy,
     Outcome::Unchanged, 3, "\\tarvex-3.dll\" \r\n", "clear \"Read-only\", then run this",
     FolderName::Japanese},
    {"ReadOnlyBodyGivesCopiesThatAreNot", 3, Start::DropFolder, "/install /nopause", "1\r\n",
     Body | ReadOnlyBody, Outcome::Installed, 0,
     "確認しました / checked: tarvex-3.dll = tarvex.dll", "Start the host now."},
    {"CopyInUsePutsEverythingBack", 4, Start::DropFolder, "/install /nopause", "1\r\n",
     Installed | HeldCopy | OtherBrennik, Outcome::Unchanged, 3,
     "\\tarvex-3.dll\" を変更できませんでした（使用中か、書き込む", "Nothing was changed.",
     FolderName::Plain, "Start the host", Builds::All, false, "64", true},
    {"UninstallOfACopyInUsePutsEverythingBack", 3, Start::DropFolder, "/uninstall /nopause", "",
     Installed | HeldCopy | OtherBrennik, Outcome::Unchanged, 3,
     "\\tarvex-3.dll\" を変更できませんでした", "Close the host, then run this again",
     FolderName::Plain, "完了"},
    // Every Brennik file under another name: one Brennik per folder.
    {"InstallDeletesABrennikUnderAnotherName", 4, Start::DropFolder, "/install /nopause", "1\r\n",
     Installed | OtherBrennik | OtherPlugin, Outcome::Installed, 0,
     "削除しました（別の名前の Brennik のファイル） / deleted (a Brennik file under another name): "
     "Brennik_w8.auf",
     "Start the host now."},
    {"MenuNamesABrennikUnderAnotherName", 2, Start::InPluginFolder, "", "",
     Installed | OtherBrennik, Outcome::Unchanged, 4,
     "注意: \"Brennik_w8.auf\" は別の名前の Brennik のファイルです。インストールすると削除します",
     "Installing deletes it (one"},
    {"UninstallDeletesEveryBrennikFile", 3, Start::DropFolder, "/uninstall /nopause", "",
     Installed | OtherBrennik | OtherPlugin, Outcome::Uninstalled, 0,
     "deleted (a Brennik file under another name): Brennik_w8.auf",
     "Done: Brennik was uninstalled from this folder."},
    // A folder with no plug-in but Brennik's is most likely none of the host's.
    {"BodyDroppedFromAnotherFolderAsks", 3, Start::DropFile, "/install /nopause", "2\r\n", Body,
     Outcome::Unchanged, 4,
     "注意: このフォルダには、Brennik のほかにプラグイン（.auf）がありません。",
     "it may not be the host's"},
    {"BodyDroppedFromAnotherFolderMenuSaysSo", 2, Start::DropFile, "", "", Body, Outcome::Unchanged,
     4, "ここがホストのプラグインフォルダであるときだけ、1 を選んでください。",
     "Choose 1 only if this is the host's plug-in folder."},
    {"FolderWithOtherPluginsIsNotQuestioned", 3, Start::DropFolder, "/install /nopause", "1\r\n",
     Body | OtherPlugin, Outcome::Installed, 0, "置きました / copied: Brennik.auf",
     "Start the host now.", FolderName::Plain, "Brennik のほかにプラグイン"},
    // Paths at the edge: refused with a message of their own, nothing changed.
    {"LongJapanesePathIsRefused", 3, Start::DropFolder, "/install /nopause", "1\r\n", Body,
     Outcome::Unchanged, 2,
     "エラー: プラグインフォルダのパスが長すぎます（使えるのは 230 文字まで）。",
     "Error: the plug-in folder's path is too long (at most 230 characters).",
     FolderName::LongJapanese, "plug-in folder: \"\"", Builds::All, true},
    // cmd.exe under Wine drops a lone "%" from the command line before the
    // helper runs (Windows passes it on, and the helper keeps it): the folder
    // is then not found, and the message says why it may be.
    {"PercentInFolderNameIsExplained", 3, Start::DropFolder, "/install /nopause", "1\r\n", Body,
     Outcome::Unchanged, 2, "フォルダ名に「%」があると、コマンドプロンプトがそれを落とす",
     "The command prompt may drop a \"%\" from a folder name", FolderName::Percent, "made",
     Builds::All, true},
    {"FewerProcessorsThanWorkersSaysSo", 4, Start::InPluginFolder, "", "", Installed,
     Outcome::Unchanged, 4, "注意: このパソコンの論理プロセッサは 2 個で、このビルドのワーカー数",
     "The w2 build suits this computer.", FolderName::Plain, nullptr, Builds::All, false, "2"},
    {"AsManyProcessorsAsWorkersSaysNothing", 4, Start::InPluginFolder, "", "", Installed,
     Outcome::Unchanged, 4, "何もしませんでした。", "Nothing was done.", FolderName::Plain,
     "論理プロセッサ", Builds::All, false, "4"},
    {"NoBody", 3, Start::DropFolder, "/install", "", OldPlugin | OldCopy, Outcome::Unchanged, 2,
     "tarvex.dll がありません。何も変更していません。", "there is no tarvex.dll", FolderName::Plain,
     nullptr, Builds::All, true},
    {"NoBodyButDoubledName", 2, Start::InPluginFolder, "", "1\r\n", OldPlugin | DoubledBody,
     Outcome::Unchanged, 2, "\"tarvex.dll.dll\" があります。", "rename it to tarvex.dll"},
    {"NoPluginAnywhere", 3, Start::InPluginFolder, "/install", "", Body, Outcome::Unchanged, 2,
     "Brennik.auf がありません。", "there is no Brennik.auf", FolderName::Plain, nullptr,
     Builds::All, true},
    {"FolderMissing", 3, Start::MissingFolder, "/install", "", Installed, Outcome::Unchanged, 2,
     "がありません。何も変更していません。", "does not exist. Nothing was changed.",
     FolderName::Plain, nullptr, Builds::All, true},
    {"TwoFolders", 3, Start::TwoFolders, "/install", "", Installed, Outcome::Unchanged, 1,
     "フォルダは 1 つだけ指定できます。", "Usage: install-copies.cmd", FolderName::Plain, nullptr,
     Builds::All, true},
    {"UnknownSwitch", 4, Start::InPluginFolder, "/remove", "", Installed, Outcome::Unchanged, 1,
     "という指定はありません。", "there is no switch \"/remove\"", FolderName::Plain, nullptr,
     Builds::All, true},
    {"HelpSwitch", 2, Start::InPluginFolder, "/?", "", Installed, Outcome::Unchanged, 0,
     "最後にキーを待たない", "Usage: install-copies.cmd", FolderName::Plain, nullptr, Builds::All,
     true},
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

// The plug-in folder of a case, named as the case says.
class CaseFolder {
  public:
    explicit CaseFolder(FolderName name) {
        if (name == FolderName::Japanese) {
            made_ = std::make_unique<standin::TempFolder>(JapaneseParent, JapaneseLastName);
            path_ = made_->Path();
        } else if (name == FolderName::LongJapanese) {
            made_ = std::make_unique<standin::TempFolder>(JapaneseParent);
            path_ = made_->Path();
            // Japanese names below it until the path is as long as a user's was.
            std::string relative;
            while (!path_.empty() && WideLength(path_) < LongPathCharacters) {
                relative += (relative.empty() ? "" : "\\") + std::string(LongName) +
                            std::to_string(relative.size() % 10);
                path_ = made_->MakeFolder(relative);
            }
        } else {
            made_ = std::make_unique<standin::TempFolder>(name == FolderName::Percent
                                                              ? "brennik 100% plug-ins"
                                                              : "brennik plug-ins (x86) & !");
            path_ = made_->Path();
        }
    }
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "\\" + name; }

  private:
    static size_t WideLength(const std::string& ansi) {
        return static_cast<size_t>(
            MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0));
    }
    std::unique_ptr<standin::TempFolder> made_;
    std::string path_;
};

class InstallHelper : public testing::TestWithParam<HelperCase> {};

TEST_P(InstallHelper, DoesWhatItSaysAndNothingElse) {
    // The helper speaks code page 932; what it writes reaches this test in the
    // bytes a Japanese system gives, only under the Japanese locale.
    ASSERT_EQ(GetACP(), 932u) << "the build runs this test under LC_ALL=ja_JP.UTF-8";
    const HelperCase& c = GetParam();
    const std::string helper = ReadFileBytes(InstallHelperPath(c.workers));
    const std::string plugin = ReadFileBytes(standin::DeliverablePath(c.workers));
    ASSERT_FALSE(helper.empty() || plugin.empty());

    const CaseFolder folder(c.folder);
    // Wine keeps a Japanese file name only where the system has a Japanese
    // locale for its file names (tools/setup.sh makes one).
    ASSERT_EQ(GetFileAttributesW(standin::WideFromAnsi(folder.Path()).c_str()),
              static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY))
        << folder.Path() << " could not be made";
    const standin::TempFolder unpacked("Brennik archive & (w)");
    const standin::TempFolder log("brennik fc log");
    const std::string body = BodyBytes();
    const bool inFolder = c.start == Start::InPluginFolder || c.start == Start::InUnpackedArchive;
    if (c.start == Start::InUnpackedArchive || (c.layout & ArchiveFiles)) {
        // The helper's own archive where it lies in the folder, another
        // build's where it is dropped.
        const int archive = inFolder ? c.workers : MostWorkers();
        ASSERT_TRUE(CopyFiles(UnpackedArchivePath(archive), folder.Path()));
    }
    const struct {
        unsigned layout;
        const char* name;
        std::string bytes;
    } files[] = {
        {Body | ReadOnlyBody, "tarvex.dll", body},
        {DoubledBody, "tarvex.dll.dll", body},
        {OldPlugin, "Brennik.auf", "an older Brennik"},
        {DoubledCopy, "tarvex-2.dll.dll", body},
        {UnusedCopy, "tarvex-4.dll", "copy of an older body"},
        {OldCopy, "tarvex-2.dll", "copy of an older body"},
        {ReadOnlyCopy | HeldCopy, "tarvex-3.dll", "copy of an older body"},
        {OtherBrennik, OtherBrennikName, ReadFileBytes(standin::DeliverablePath(MostWorkers()))},
        {OtherPlugin, OtherPluginName, "another plug-in of the host's"},
    };
    for (const auto& f : files) {
        if (c.layout & f.layout) {
            WriteDatedLongAgo(folder.File(f.name), f.bytes);
        }
    }
    if (c.layout & ReadOnlyBody) {
        ASSERT_TRUE(MakeReadOnly(folder.File("tarvex.dll")));
    }
    if (c.layout & ReadOnlyCopy) {
        ASSERT_TRUE(MakeReadOnly(folder.File("tarvex-3.dll")));
    }
    if (c.layout & CopyIsFolder) {
        CreateDirectoryW(standin::WideFromAnsi(folder.File("tarvex-3.dll")).c_str(), nullptr);
    }
    WriteDatedLongAgo(folder.File(CopyName(MostWorkers() + 1)), "not a copy any build loads");
    WriteDatedLongAgo(folder.File("notes.txt"), "the user's own file");

    std::string line = "cmd.exe /s /c \"\"";
    if (inFolder) {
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
    ASSERT_EQ(before.count("tarvex.dll"), (c.layout & Body) ? 1u : 0u) << folder.Path();

    const std::string fcLog = log.Path() + "\\fc.log";
    const ScopedVariable path("PATH",
                              StandinCommandsDirectory() + ";" + EnvironmentVariable("PATH"));
    const ScopedVariable logName("BRENNIK_FC_LOG", fcLog);
    const ScopedVariable processors("NUMBER_OF_PROCESSORS", c.processors);
    // Held as a running host holds a module it loaded, for as long as the helper runs.
    std::unique_ptr<HeldFile> held;
    if (c.layout & HeldCopy) {
        held = std::make_unique<HeldFile>(folder.File("tarvex-3.dll"));
        ASSERT_TRUE(held->held());
    }
    // Started from somewhere else, so that the helper's folder and not the
    // current one is what counts.
    const CommandResult run = RunCommand(line, log.Path(), c.typed);
    held.reset();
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
    const bool asked = !c.refusedEarly && (chooses || switches.find("/install") == 0);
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
    if (c.outcome == Outcome::Installed || c.putBack) {
        for (int k = 2; k <= c.workers; ++k) {
            compared += folder.Path() + "\\tarvex.dll|" + folder.Path() + "\\" + CopyName(k) +
                        ".brennik-new\n";
        }
    }
    if (c.outcome == Outcome::Installed) {
        if (!inFolder) {
            expected["Brennik.auf"].bytes = plugin;
        }
        for (int k = 2; k <= c.workers; ++k) {
            expected[CopyName(k)].bytes = body;
            expected[CopyName(k)].readOnly = false;
        }
        expected.erase(OtherBrennikName);
    }
    if (c.outcome == Outcome::Uninstalled) {
        expected.erase("Brennik.auf");
        expected.erase(OtherBrennikName);
        for (int k = 2; k <= MostWorkers(); ++k) {
            expected.erase(CopyName(k));
        }
    }
    std::map<std::string, FileState> after = Snapshot(folder.Path());
    for (const auto& [name, state] : after) {
        EXPECT_EQ(expected.count(name), 1u) << name << " was made\n" << run.output;
    }
    for (const auto& [name, state] : expected) {
        ASSERT_EQ(after.count(name), 1u) << name << " is gone\n" << run.output;
        if (before.count(name) == 0 || state.bytes != before.at(name).bytes) {
            EXPECT_TRUE(after[name].bytes == state.bytes) << name << " is not what was installed";
            // A copy of a read-only tarvex.dll is read-only too: the next
            // install could not replace it.
            EXPECT_EQ(after[name].readOnly, state.readOnly) << name;
        } else {
            EXPECT_TRUE(after[name] == state) << name << " was changed\n" << run.output;
        }
    }
    // The unpacked archive is only ever read.
    EXPECT_TRUE(Snapshot(unpacked.Path()) == archiveBefore);
    // Each copy made was compared byte for byte with tarvex.dll, once, before
    // it went into its place.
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
        "  2  アンインストール: Brennik のファイルと " + CopyRange(MostWorkers(), " と ", " ～ ") +
            " を削除します（あるものだけ）\r\n",
        "     Uninstall: delete the Brennik files and " +
            CopyRange(MostWorkers(), " and ", " to ") + " from there (those that are there)\r\n",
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

// Every message the helper can print stands in both guides' message tables,
// whole (helper_messages.h), and every message of the tables is one the
// helper prints: read from the Markdown the guides' text is made from, this
// build's, and compared in code page 932, as this file's literals are.
TEST(InstallHelperText, GuidesQuoteEveryMessageWhole) {
    const std::vector<release_test::HelperMessage> messages =
        release_test::HelperMessages(ReadFileBytes(InstallHelperPath(3)));
    ASSERT_GE(messages.size(), 40u);
    const struct {
        const char* guide;
        const char* heading;
        const char* gap;
        std::string release_test::HelperMessage::*text;
    } guides[] = {{"guide-ja", "表示", "…", &release_test::HelperMessage::japanese},
                  {"guide-en", "Message", "...", &release_test::HelperMessage::english}};
    for (const auto& g : guides) {
        const std::vector<std::string> table =
            release_test::MessageTable(ReadFileBytes(GuideMarkdownPath(g.guide)), g.heading, g.gap);
        ASSERT_FALSE(table.empty()) << g.guide << " has no table headed " << g.heading;
        std::set<std::string> quoted;
        for (const release_test::HelperMessage& m : messages) {
            const std::string& text = m.*g.text;
            if (text.empty()) {
                continue;
            }
            const bool asText = std::find(table.begin(), table.end(), text) != table.end();
            const bool asLine =
                !m.whole.empty() && std::find(table.begin(), table.end(), m.whole) != table.end();
            EXPECT_TRUE(asText || asLine) << g.guide << " does not quote: " << text;
            quoted.insert(asText ? text : m.whole);
        }
        for (const std::string& cell : table) {
            EXPECT_EQ(quoted.count(cell), 1u)
                << g.guide << " quotes what the helper never says: " << cell;
        }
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
        const std::string line = "\"" + StandinCommandsDirectory() + "\\fc.exe\" /b \"" +
                                 folder.Path() + "\\a.bin\" \"" + folder.Path() + "\\" +
                                 comparison.other + "\"";
        const CommandResult run = RunCommand(line, folder.Path());
        ASSERT_TRUE(run.started) << line;
        EXPECT_EQ(run.exitCode, comparison.exitCode) << comparison.other << ": " << run.output;
    }
}

// The stand-in searches as findstr /m /l /c: does, binary files included, so
// the helper's search for Brennik files under other names is a real one.
TEST(FindstrStandin, AnswersLikeFindstr) {
    const standin::TempFolder folder("brennik findstr");
    WriteDatedLongAgo(folder.File("brennik.auf"), ReadFileBytes(standin::DeliverablePath(2)));
    WriteDatedLongAgo(folder.File("other.auf"), BodyBytes());
    const struct {
        const char* files;
        unsigned long exitCode;
        const char* printed;
    } searches[] = {{"\"brennik.auf\"", 0, "brennik.auf"},
                    {"\"other.auf\"", 1, ""},
                    {"\"other.auf\" \"brennik.auf\"", 0, "brennik.auf"},
                    {"\"missing.auf\"", 2, ""}};
    for (const auto& search : searches) {
        const std::string line = "\"" + StandinCommandsDirectory() +
                                 "\\findstr.exe\" /m /l /c:\"Brennik.auf\" " + search.files;
        const CommandResult run = RunCommand(line, folder.Path());
        ASSERT_TRUE(run.started) << line;
        EXPECT_EQ(run.exitCode, search.exitCode) << search.files << ": " << run.output;
        EXPECT_EQ(run.output.find("other.auf"), std::string::npos) << run.output;
        if (*search.printed != '\0') {
            EXPECT_NE(run.output.find(search.printed), std::string::npos) << run.output;
        }
    }
}

}  // namespace
