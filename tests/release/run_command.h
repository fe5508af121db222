// Runs a command line to its end with no console, its standard input read
// from a given text, and collects what it wrote to its standard output and
// error.
#pragma once

#include <string>

struct CommandResult {
    bool started = false;
    unsigned long exitCode = 0;
    std::string output;
};

// `directory` is the command's current directory; `input` is what the command
// reads from its standard input, after which it reads the end of the input.
CommandResult RunCommand(const std::string& commandLine, const std::string& directory,
                         const std::string& input = "");
