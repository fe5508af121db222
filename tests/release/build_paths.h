// Where the release tests find what the build made: every path is taken
// relative to the directory of the running test program, so the tests work in
// any build tree.
#pragma once

#include <string>

// The directory of the running program, with a trailing backslash.
std::string ProgramDirectory();

// The built deliverable with `workers` workers.
std::string DeliverablePath(int workers);

// The install helper as it goes into the release archive with `workers`
// workers (the build writes the worker count into it).
std::string InstallHelperPath(int workers);

// The folder of the release archive with `workers` workers, as it unpacks.
std::string UnpackedArchivePath(int workers);

// The test body, tarvex.dll.
std::string TestBodyPath();

// The stand-in host's command.
std::string StandinHostPath();

// The directory holding the stand-in for fc.exe.
std::string FcStandinDirectory();

// The text beside the archives that says which one to take.
std::string ChoiceTextPath();

// A file that every release archive holds, as the build made it.
std::string ReleaseCommonPath(const std::string& name);
