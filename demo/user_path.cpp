#include "demo/user_path.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

namespace demo {
namespace {

std::wstring Wide(const std::string& utf8) {
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

std::string Utf8(const wchar_t* wide) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 0) {
        return "";
    }
    std::string utf8(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), n, nullptr, nullptr);
    utf8.pop_back();  // the closing zero
    return utf8;
}

}  // namespace

std::string Utf8Argument(int index) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr) {
        return "";
    }
    const std::string argument = index < count ? Utf8(arguments[index]) : "";
    LocalFree(arguments);
    return argument;
}

std::string Utf8FromAnsi(const std::string& ansi) {
    const int n = MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(n > 0 ? n : 1), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, wide.data(), n);
    return Utf8(wide.c_str());
}

std::string WindowsPathOf(const std::string& userPath) {
    if (userPath.empty() || userPath[0] != '/') {
        return userPath;
    }
    // Wine's kernel32 exports its Unix-to-DOS mapping, which takes the path
    // in the Unix locale's own letters (UTF-8); Windows has no such export,
    // and there a path starting with "/" is left to the system.
    using ToDosFn = WCHAR*(__cdecl*)(const char*);
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    const auto toDos = kernel != nullptr ? reinterpret_cast<ToDosFn>(reinterpret_cast<void*>(
                                               GetProcAddress(kernel, "wine_get_dos_file_name")))
                                         : nullptr;
    if (toDos == nullptr) {
        return userPath;
    }
    WCHAR* wide = toDos(userPath.c_str());
    if (wide == nullptr) {
        return "";
    }
    const std::string path = Utf8(wide);
    HeapFree(GetProcessHeap(), 0, wide);
    return path;
}

bool MakeFolder(const std::string& windowsPath) {
    const std::wstring path = Wide(windowsPath);
    // Each level in turn, from the top; a level that exists already is fine.
    for (size_t end = path.find_first_of(L"\\/", 1); end != std::wstring::npos;
         end = path.find_first_of(L"\\/", end + 1)) {
        CreateDirectoryW(path.substr(0, end).c_str(), nullptr);
    }
    CreateDirectoryW(path.c_str(), nullptr);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

FILE* OpenFile(const std::string& windowsPath, const char* mode) {
    return _wfopen(Wide(windowsPath).c_str(), Wide(mode).c_str());
}

}  // namespace demo
