#include "base/fatal_error.h"

#include <shlwapi.h>
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "base/fatal_codes.h"
#include "base/plugin_state.h"

// Shown in every box's brackets. docs/error-box.png is a picture of a box:
// remake it with tools/error-box-picture.sh when this or a box's text changes.
const char VersionTag[] = "011";

namespace {

const char FallbackCaption[] = "Quellmark";
// One OK button, the stop icon, and modal for the whole host (0x2010, as users'
// hosts have always been given it, whatever the name of its modal bit), plus
// foreground and topmost (0x52010 in all): the box has no owner and may be
// raised on a worker thread, so it would open behind the host's window and
// leave the host looking frozen.
constexpr UINT FatalBoxStyle = MB_OK | MB_ICONHAND | MB_TASKMODAL | MB_SETFOREGROUND | MB_TOPMOST;
static_assert(FatalBoxStyle == 0x52010);
const char MessageWithoutText[] =
    "想定外のエラーを検出しました。\n処理を続行できないので強制終了します。\n\n"
    "[ %s - %d ] ← この数字を作者に知らせてください。\n\n";
const char MessageWithText[] =
    "エラーを検出しました。\n処理を続行できないので強制終了します。\n\n[ %s - %d ] %s\n\n";

// Brennik's own conditions that the user can mend, raised where no text of
// the place's own is at hand: their box says what happened and what to do, as
// the loader's does, instead of asking to report the code.
struct OwnText {
    int32_t code;
    const char* text;
};
const OwnText OwnTexts[] = {
    {FatalBodyTaken,
     "同じフォルダにある別のBrennikのファイルが、すでにtarvex.dllを使っています。\n"
     "Brennikのファイル(.auf)は、プラグインフォルダに一つだけ置いてください。\n"
     "install-copies.cmdでインストールし直すと、ほかのBrennikのファイルは削除されます。"},
};

const char* OwnTextOf(int32_t code) {
    for (const OwnText& own : OwnTexts) {
        if (own.code == code) {
            return own.text;
        }
    }
    return nullptr;
}

}  // namespace

void FatalError(int32_t code, const char* text) {
    char path[MessageBufferSize];
    const char* caption = FallbackCaption;
    const DWORD length = GetModuleFileNameA(Plugin.module, path, sizeof path);
    // A cut path names no file, so it is treated like an unreadable one.
    if (length != 0 && length < sizeof path) {
        caption = PathFindFileNameA(path);
    }

    if (text == nullptr) {
        text = OwnTextOf(code);
    }
    char message[MessageBufferSize];
    if (text != nullptr) {
        snprintf(message, sizeof message, MessageWithText, VersionTag, static_cast<int>(code),
                 text);
    } else {
        snprintf(message, sizeof message, MessageWithoutText, VersionTag, static_cast<int>(code));
    }
    message[sizeof message - 1] = '\0';

    MessageBoxA(nullptr, message, caption, FatalBoxStyle);
    ExitProcess(0);
}

void FormatSystemError(uint32_t error, char* destination, size_t size) {
    if (size == 0) {
        return;
    }
    char text[SystemTextBufferSize];
    text[sizeof text - 1] = '\0';
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, text, sizeof text - 1, nullptr);
    if (length != 0) {
        text[length < sizeof text ? length : sizeof text - 1] = '\0';
        TrimTrailingCrLf(text);
        snprintf(destination, size, "%08x(%s)", static_cast<unsigned>(error), text);
    } else {
        snprintf(destination, size, "%08x(%d)", static_cast<unsigned>(error),
                 static_cast<int>(error));
    }
    destination[size - 1] = '\0';
}

void TrimTrailingCrLf(char* text) {
    const size_t length = strlen(text);
    if (length >= 2 && text[length - 2] == '\r' && text[length - 1] == '\n') {
        text[length - 2] = '\0';
    }
}
