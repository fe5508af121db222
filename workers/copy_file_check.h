// Confirms that a numbered body copy is the very file the main body was loaded
// from. A user who updates tarvex.dll and forgets the copies would otherwise
// get frames from two versions of the body mixed in one clip, without a word:
// the copy's two texts do not change with every build of a body.
#pragma once

#include <windows.h>

enum class FileComparison {
    Same,
    Different,    // another size, other bytes, or a read that failed part-way
    CopyMissing,  // the copy cannot be opened: the loader reports why
};

// Host's thread, at init. Compares the two files, sizes first, then their contents block by block.
FileComparison CompareFiles(const char* bodyPath, const char* copyPath);

// Host's thread, at init, before the copy `copyName` in the plug-in's directory is loaded: ends the
// process through FatalCopyDiffers, naming the copy, when it is not byte for
// byte the main body's file. A copy that cannot be opened is left to the loader.
void RequireCopyIsMainBody(const char* copyName);
