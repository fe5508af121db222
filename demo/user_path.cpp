#include "demo/user_path.h"

#include <windows.h>

namespace demo {

std::string WindowsPathOf(const std::string& userPath) {
    if (userPath.empty() || userPath[0] != '/') {
        return userPath;
    }
    // Wine's kernel32 exports its Unix-to-DOS mapping; Windows has no such
    // export, and there a path starting with "/" is left to the system.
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
    char narrow[MAX_PATH * 2];
    const int n = WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow, sizeof narrow, nullptr, nullptr);
    HeapFree(GetProcessHeap(), 0, wide);
    return n > 0 ? std::string(narrow) : std::string();
}

bool MakeFolder(const std::string& windowsPath) {
    // Each level in turn, from the top; a level that exists already is fine.
    for (size_t end = windowsPath.find_first_of("\\/", 1); end != std::string::npos;
         end = windowsPath.find_first_of("\\/", end + 1)) {
        CreateDirectoryA(windowsPath.substr(0, end).c_str(), nullptr);
    }
    CreateDirectoryA(windowsPath.c_str(), nullptr);
    const DWORD attributes = GetFileAttributesA(windowsPath.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace demo
