/*
 * Builds the Japanese message texts for fatal conditions. FatalMessage and FatalMessageWithText
 * set a bracketed number after a fixed introduction, while LoaderMessageText and CopyDiffersText
 * name a DLL and its full path. The loader text ends with the system's wording from
 * SystemErrorText.
 */
#include "standin/fatal_texts.h"

#include <cstdio>

namespace standin {
namespace {

std::string Bracket(int code) {
    return "[ 011 - " + std::to_string(code) + " ] ";
}

}  // namespace

std::string FatalMessage(int code) {
    return "想定外のエラーを検出しました。\n処理を続行できないので強制終了します。\n\n" +
           Bracket(code) + "← この数字を作者に知らせてください。\n\n";
}

std::string FatalMessageWithText(int code, const std::string& text) {
    return "エラーを検出しました。\n処理を続行できないので強制終了します。\n\n" + Bracket(code) +
           text + "\n\n";
}

std::string LoaderMessageText(const std::string& name, const std::string& path, DWORD error) {
    return "フィルタ本体のDLLを読込めません。\n対象のDLLのファイル名 = " + name +
           "\n対象のDLLのフルパス = " + path + "\nエラーコード = " + SystemErrorText(error);
}

std::string CopyDiffersText(const std::string& name, const std::string& path) {
    return "フィルタ本体のDLLの複製がtarvex.dllと一致しません。\n対象のDLLのファイル名 = " + name +
           "\n対象のDLLのフルパス = " + path + "\n複製をtarvex.dllから作り直してください。";
}

std::string SystemErrorText(DWORD error) {
    char text[1024] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, text, sizeof text - 1, nullptr);
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08lx", static_cast<unsigned long>(error));
    // With no system text the number itself fills the parentheses, read as signed: 0xE0000001
    // would give e0000001(-536870911).
    if (length == 0) {
        return std::string(hex) + "(" + std::to_string(static_cast<long>(error)) + ")";
    }
    std::string s(text, length);
    // System messages usually end in CR LF; dropping one such pair keeps the closing parenthesis
    // on the message's own line.
    if (s.size() >= 2 && s.compare(s.size() - 2, 2, "\r\n") == 0) {
        s.resize(s.size() - 2);
    }
    return std::string(hex) + "(" + s + ")";
}

}  // namespace standin
