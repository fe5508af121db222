// Where the release tests find what only the release makes (the install
// helper, the archives' files, the stand-ins for fc.exe and findstr.exe the
// helper runs), in the build tree the running test program belongs to. Every
// other path of the build tree: standin/paths.h.
#pragma once

#include <string>

// The install helper as it goes into the release archive with `workers`
// workers (the build writes the worker count into it).
std::string InstallHelperPath(int workers);

// The folder of the release archive with `workers` workers, as it unpacks.
std::string UnpackedArchivePath(int workers);

// The directory holding the stand-ins for fc.exe and findstr.exe.
std::string StandinCommandsDirectory();

// The text beside the archives that says which one to take.
std::string ChoiceTextPath();

// A guide's Markdown with this build's parts, from which the build made the
// text that ships ("guide-ja", "guide-en").
std::string GuideMarkdownPath(const std::string& name);

// A file that every release archive holds, as the build made it.
std::string ReleaseCommonPath(const std::string& name);
