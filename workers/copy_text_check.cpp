#include "workers/copy_text_check.h"

#include "base/fatal_codes.h"
#include "base/fatal_error.h"

namespace {

bool TextMatches(const char* text, uint32_t expectedHash) {
    return text != nullptr && text[0] != '\0' && HashText(text) == expectedHash;
}

const char TestBuildText[] =
    "このBrennikはテスト用のビルド(TEST BUILD)で、テスト用の本体としか使えません。\n"
    "プラグインフォルダのtarvex.dllは、テスト用の本体ではありません。\n"
    "お使いの本体用に作られたBrennikを入れてください。";

}  // namespace

const char* WrongBodyText(bool testBuild) {
    return testBuild ? TestBuildText : nullptr;
}

void RequireCopyTexts(const FilterTable& table) {
    if (!TextMatches(table.NameText, ExpectedNameHash)) {
        FatalError(FatalCopyName, WrongBodyText(IsTestBuild));
    }
    if (!TextMatches(table.SecondText, ExpectedSecondHash)) {
        FatalError(FatalCopySecond, nullptr);
    }
}
