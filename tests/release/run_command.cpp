/*
 * Runs a child process to completion with temporary files as its standard streams. The input text
 * is written and rewound before the launch, and the output file is read back only after the child
 * exits. With files instead of pipes, the child can write a lot without waiting for the parent to
 * drain it.
 */
#include "tests/release/run_command.h"

#include <windows.h>

#include <vector>

#include "base/owners.h"

namespace {

// A file the system deletes when the last handle to it closes.
HANDLE OpenScratchFile() {
    char dir[MAX_PATH] = {};
    char name[MAX_PATH] = {};
    GetTempPathA(sizeof dir, dir);
    GetTempFileNameA(dir, "brn", 0, name);
    // TRUE makes the handle inheritable, which the child needs to use it as a standard stream.
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    return CreateFileA(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       &inherit, CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

std::string ReadFromStart(HANDLE file) {
    std::string text;
    // An inherited handle shares its file position with the parent's, so after the child writes,
    // reading would otherwise begin at the end.
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) {
        text.append(chunk, got);
    }
    return text;
}

}  // namespace

CommandResult RunCommand(const std::string& commandLine, const std::string& directory,
                         const std::string& text) {
    CommandResult result;
    KernelHandle input(OpenScratchFile());
    KernelHandle output(OpenScratchFile());
    // Every early return leaves started false and exitCode 0, so check started before trusting the
    // code.
    if (!input.valid() || !output.valid()) {
        return result;
    }
    DWORD written = 0;
    if (!WriteFile(input.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
        written != text.size() || SetFilePointer(input.get(), 0, nullptr, FILE_BEGIN) != 0) {
        return result;
    }
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.get();
    startup.hStdOutput = output.get();
    // Sharing one handle puts both streams into one text, in the order written.
    startup.hStdError = output.get();
    PROCESS_INFORMATION process = {};
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                        directory.c_str(), &startup, &process)) {
        return result;
    }
    KernelHandle thread(process.hThread);
    KernelHandle child(process.hProcess);
    WaitForSingleObject(child.get(), INFINITE);
    GetExitCodeProcess(child.get(), &result.exitCode);
    result.started = true;
    result.output = ReadFromStart(output.get());
    return result;
}
