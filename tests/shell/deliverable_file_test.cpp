// The deliverable files as the host's loader reads them: one undecorated
// export at ordinal 1, the internal name the host knows the plug-in by, and
// nothing to import that a user's system does not already have.
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "standin/paths.h"
#include "tests/shell/pe_file.h"

namespace {

// A plug-in copied alone into the host's directory must load, so it may only
// need DLLs that every Windows has; the compiler's run-time DLLs do not count.
bool IsSystemDll(const std::string& name) {
    for (const char* dll :
         {"kernel32.dll", "user32.dll", "msvcrt.dll", "shlwapi.dll", "advapi32.dll"}) {
        if (_stricmp(name.c_str(), dll) == 0) {
            return true;
        }
    }
    return false;
}

class DeliverableFile : public testing::TestWithParam<int> {};

TEST_P(DeliverableFile, ExportsOnlyGetFilterTableAtOrdinalOne) {
    const shelltest::PeFile pe = shelltest::ReadPeFile(standin::DeliverablePath(GetParam()));
    ASSERT_TRUE(pe.valid) << pe.problem;
    EXPECT_EQ(pe.internalName, "Brennik.auf");
    ASSERT_EQ(pe.exports.size(), 1u);
    EXPECT_EQ(pe.exports[0].name, "GetFilterTable");
    EXPECT_EQ(pe.exports[0].ordinal, 1u);
}

TEST_P(DeliverableFile, ImportsOnlySystemDlls) {
    const shelltest::PeFile pe = shelltest::ReadPeFile(standin::DeliverablePath(GetParam()));
    ASSERT_TRUE(pe.valid) << pe.problem;
    // Without imports it could not show its message box: an empty list means
    // the directory was not read.
    ASSERT_FALSE(pe.imports.empty());
    for (const std::string& dll : pe.imports) {
        EXPECT_TRUE(IsSystemDll(dll)) << dll;
    }
}

INSTANTIATE_TEST_SUITE_P(Workers, DeliverableFile, testing::Values(2, 3, 4),
                         testing::PrintToStringParamName());

}  // namespace
