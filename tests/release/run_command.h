// Runs a command line to its end with no console input, and collects what it
// wrote to its standard output and error.
#pragma once

#include <string>

struct CommandResult {
    bool started = false;
    unsigned long exitCode = 0;
    std::string output;
};

// `directory` is the command's current directory.
CommandResult RunCommand(const std::string& commandLine, const std::string& directory);
