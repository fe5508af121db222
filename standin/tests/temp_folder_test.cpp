// The one owner of the tests' temporary folders: a fresh folder for every
// owner, named as the test asks, and nothing of it left when the owner goes,
// however deep and long its paths grew.
#include "standin/temp_folder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "standin/paths.h"

namespace {

// Creates temporary folders inside inner scopes, keeps their paths in strings that outlive the
// owners, and checks after each scope that nothing is left on disk. The helpers ask Windows for
// file attributes, so the checks do not rest on the folder class itself. Covered are equal labels,
// a fixed last name under a labelled parent, and deep trees.
bool IsFolder(const std::string& path) {
    // An exact comparison, not a bit test: a folder carrying further attributes would not pass.
    return GetFileAttributesA(path.c_str()) == FILE_ATTRIBUTE_DIRECTORY;
}

bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string LastName(const std::string& path) {
    // Without a backslash find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is
    // returned.
    return path.substr(path.find_last_of('\\') + 1);
}

TEST(TempFolder, EveryOwnerGetsAFreshFolderNamedAfterItsLabel) {
    std::string first;
    std::string second;
    {
        const standin::TempFolder a("brennik (x86) & !");
        const standin::TempFolder b("brennik (x86) & !");
        first = a.Path();
        second = b.Path();
        EXPECT_NE(first, second);
        EXPECT_TRUE(IsFolder(first)) << first;
        EXPECT_TRUE(IsFolder(second)) << second;
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(LastName(first).rfind("brennik (x86) & !-", 0), 0u) << first;
    }
    EXPECT_FALSE(Exists(first)) << first;
    EXPECT_FALSE(Exists(second)) << second;
}

TEST(TempFolder, LastNameIsTheFoldersOwnAndGoesWithTheFolderMadeForTheLabel) {
    std::string path;
    std::string parent;
    {
        const standin::TempFolder folder("brennik parent", "plug-ins");
        path = folder.Path();
        parent = path.substr(0, path.find_last_of('\\'));
        EXPECT_EQ(LastName(path), "plug-ins");
        EXPECT_EQ(LastName(parent).rfind("brennik parent-", 0), 0u) << parent;
        EXPECT_TRUE(IsFolder(path)) << path;
        EXPECT_NE(folder.Copy(standin::BuildPath("standin-fixtures/standin_fixture.dll")), "");
    }
    EXPECT_FALSE(Exists(path)) << path;
    EXPECT_FALSE(Exists(parent)) << parent;
}

// Folders nested far beyond MAX_PATH, with a read-only file at the bottom.
TEST(TempFolder, RemovesEverythingInItAtAnyDepthAndLength) {
    std::string bottom;
    std::string top;
    {
        const standin::TempFolder folder;
        top = folder.Path();
        std::string relative;
        // Each level adds 150 letters and a separator, so 3 * MAX_PATH = 780 characters are
        // reached after six levels at most.
        for (char letter = 'a'; folder.File(relative).size() < 3 * MAX_PATH; ++letter) {
            relative += (relative.empty() ? "" : "\\") + std::string(150, letter);
            ASSERT_NE(folder.MakeFolder(relative), "") << relative.size();
        }
        bottom = folder.Copy(standin::BuildPath("standin-fixtures/standin_fixture.dll"),
                             relative + "\\fixture.dll");
        ASSERT_NE(bottom, "");
        ASSERT_GT(bottom.size(), static_cast<size_t>(3 * MAX_PATH));
        const std::wstring wide(bottom.begin(), bottom.end());
        // Windows refuses to delete a read-only file, so cleanup has to deal with the attribute
        // before the folders above can go.
        ASSERT_NE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY), 0);
        ASSERT_EQ(folder.Copy(standin::BuildPath("standin-fixtures/absent.dll")), "");
    }
    EXPECT_FALSE(Exists(top)) << top;
}

}  // namespace
