// Where the release tests find what only the release makes (the install
// helper, the archives' files, the stand-ins the helper runs): every path is
// taken relative to the directory of the running test program, so the tests
// work in any build tree. The deliverables and the bodies: standin/paths.h.
#pragma once

#include <string>

// The install helper as it goes into the release archive with `workers`
// workers (the build writes the worker count into it).
std::string InstallHelperPath(int workers);

// The folder of the release archive with `workers` workers, as it unpacks.
std::string UnpackedArchivePath(int workers);

// The stand-in host's command.
std::string StandinHostPath();

// The directory holding the stand-in for fc.exe.
std::string FcStandinDirectory();

// The text beside the archives that says which one to take.
std::string ChoiceTextPath();

// A file that every release archive holds, as the build made it.
std::string ReleaseCommonPath(const std::string& name);
