// The texts of the boxes for Brennik's own conditions that a user can mend,
// written here as the user reads them (code page 932 through the build's
// execution character set), independently of the plug-in's own copy: the box
// for a second Brennik file beside the first, and a test build's box for a
// body that is not the test body.
#pragma once

#include <string>

namespace fixture {

inline std::string SecondBrennikText() {
    return "同じフォルダにある別のBrennikのファイルが、すでにtarvex.dllを使っています。\n"
           "Brennikのファイル(.auf)は、プラグインフォルダに一つだけ置いてください。\n"
           "install-copies.cmdでインストールし直すと、ほかのBrennikのファイルは削除されます。";
}

inline std::string TestBuildWithAnotherBodyText() {
    return "このBrennikはテスト用のビルド(TEST BUILD)で、テスト用の本体としか使えません。\n"
           "プラグインフォルダのtarvex.dllは、テスト用の本体ではありません。\n"
           "お使いの本体用に作られたBrennikを入れてください。";
}

}  // namespace fixture
