#include "workers/copy_file_check.h"

#include <cstdio>
#include <cstring>

#include "base/body_loader.h"
#include "base/fatal_codes.h"
#include "base/fatal_error.h"
#include "base/owners.h"

namespace {

const char CopyDiffersMessage[] =
    "フィルタ本体のDLLの複製がtarvex.dllと一致しません。\n対象のDLLのファイル名 = %s\n"
    "対象のDLLのフルパス = %s\n複製をtarvex.dllから作り直してください。";

// Both files are read through blocks of this size on the host's stack.
constexpr DWORD CompareBlockBytes = 4096;

void OpenForReading(KernelHandle& file, const char* path) {
    // Shared for every kind of access: the main body's file is open as a
    // loaded module, and the host may hold either file open too.
    file.Reset(CreateFileA(path, GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Reads exactly `bytes` bytes, however many calls that takes.
bool ReadBlock(const KernelHandle& file, char* block, DWORD bytes) {
    DWORD done = 0;
    while (done < bytes) {
        DWORD got = 0;
        if (!ReadFile(file.get(), block + done, bytes - done, &got, nullptr) || got == 0) {
            return false;
        }
        done += got;
    }
    return true;
}

}  // namespace

FileComparison CompareFiles(const char* bodyPath, const char* copyPath) {
    KernelHandle copy;
    OpenForReading(copy, copyPath);
    if (!copy.valid()) {
        return FileComparison::CopyMissing;
    }
    KernelHandle body;
    OpenForReading(body, bodyPath);
    LARGE_INTEGER bodySize = {};
    LARGE_INTEGER copySize = {};
    if (!body.valid() || !GetFileSizeEx(body.get(), &bodySize) ||
        !GetFileSizeEx(copy.get(), &copySize) || bodySize.QuadPart != copySize.QuadPart) {
        return FileComparison::Different;
    }
    char bodyBlock[CompareBlockBytes];
    char copyBlock[CompareBlockBytes];
    for (LONGLONG left = bodySize.QuadPart; left > 0;) {
        const DWORD bytes = left < CompareBlockBytes ? static_cast<DWORD>(left) : CompareBlockBytes;
        if (!ReadBlock(body, bodyBlock, bytes) || !ReadBlock(copy, copyBlock, bytes) ||
            memcmp(bodyBlock, copyBlock, bytes) != 0) {
            return FileComparison::Different;
        }
        left -= bytes;
    }
    return FileComparison::Same;
}

void RequireCopyIsMainBody(const char* copyName) {
    char bodyPath[MessageBufferSize];
    char copyPath[MessageBufferSize];
    PathInPluginDir(MainBodyName, bodyPath);
    PathInPluginDir(copyName, copyPath);
    if (CompareFiles(bodyPath, copyPath) != FileComparison::Different) {
        return;
    }
    char message[MessageBufferSize];
    snprintf(message, sizeof message, CopyDiffersMessage, copyName, copyPath);
    message[sizeof message - 1] = '\0';
    FatalError(FatalCopyDiffers, message);
}
