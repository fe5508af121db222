// Each deliverable's version resource, read back the way the file's properties
// page reads it: the user tells the builds apart by these fields.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "standin/paths.h"
#include "tests/fixture/worker_counts.h"
#include "tests/release/build_paths.h"
#include "tests/release/folder_files.h"

namespace {

class VersionResource : public testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        const std::string path = standin::DeliverablePath(GetParam());
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
        ASSERT_NE(size, 0u) << path << ": no version resource, error " << GetLastError();
        data_.resize(size);
        ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, data_.data())) << path;
    }

    // The value at `key`, or null when the resource has none.
    const void* Query(const std::string& key, UINT* length) {
        void* value = nullptr;
        if (!VerQueryValueA(data_.data(), key.c_str(), &value, length)) {
            return nullptr;
        }
        return value;
    }

    std::string Text(const char* field) {
        UINT length = 0;
        const void* value = Query(std::string("\\StringFileInfo\\040904b0\\") + field, &length);
        return value != nullptr ? std::string(static_cast<const char*>(value)) : "<missing>";
    }

  private:
    std::vector<char> data_;
};

TEST_P(VersionResource, FixedPartIsTheProjectVersionOfADll) {
    UINT length = 0;
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(Query("\\", &length));
    ASSERT_NE(fixed, nullptr);
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    const DWORD high = MAKELONG(BRENNIK_VERSION_MINOR, BRENNIK_VERSION_MAJOR);
    const DWORD low = MAKELONG(0, BRENNIK_VERSION_PATCH);
    EXPECT_EQ(fixed->dwFileVersionMS, high);
    EXPECT_EQ(fixed->dwFileVersionLS, low);
    EXPECT_EQ(fixed->dwProductVersionMS, high);
    EXPECT_EQ(fixed->dwProductVersionLS, low);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));
    EXPECT_EQ(fixed->dwFileFlags, 0u);
}

TEST_P(VersionResource, TextsAreInTheOneDeclaredLanguage) {
    UINT length = 0;
    const auto* pair = static_cast<const WORD*>(Query("\\VarFileInfo\\Translation", &length));
    ASSERT_NE(pair, nullptr);
    ASSERT_EQ(length, 2 * sizeof(WORD));
    EXPECT_EQ(pair[0], 0x0409);
    EXPECT_EQ(pair[1], 1200);
}

TEST_P(VersionResource, TextsNameTheProduct) {
    const std::string n = std::to_string(GetParam());
    struct Field {
        const char* name;
        std::string expected;
    };
    const Field fields[] = {
        {"ProductName", "Brennik"},
        {"InternalName", "Brennik.auf"},
        {"OriginalFilename", "Brennik.auf"},
        {"CompanyName", "The Brennik developers"},
        {"FileVersion", BRENNIK_PROJECT_VERSION},
        {"ProductVersion", BRENNIK_PROJECT_VERSION},
    };
    for (const Field& field : fields) {
        EXPECT_EQ(Text(field.name), field.expected) << field.name;
    }
    const std::string copyright = Text("LegalCopyright");
    EXPECT_NE(copyright.find("The Brennik developers"), std::string::npos) << copyright;
    EXPECT_NE(copyright.find("MIT"), std::string::npos) << copyright;
}

// The description is what a user picks a build by: the body it is made for (or
// that it is a test build, good for nothing else) and its worker count.
TEST_P(VersionResource, DescriptionNamesTheBodyAndTheWorkerCount) {
    const std::string n = std::to_string(GetParam());
    const std::string description = Text("FileDescription");
    const std::string workers =
        "runs the filter body on " + n + " frames at once (" + n + " workers)";
    const char* const body = BRENNIK_TEST_BUILD
                                 ? "Brennik TEST BUILD, for the test body only, not for a real "
                                   "tarvex.dll"
                                 : "Brennik for " BRENNIK_BODY_NAME_TEXT
                                   " (" BRENNIK_BODY_SECOND_TEXT ")";
    EXPECT_EQ(description, std::string(body) + ": " + workers);
}

INSTANTIATE_TEST_SUITE_P(Deliverables, VersionResource, fixture::AllWorkerCounts(),
                         fixture::WorkersName);

// Both guides list every build's description as the properties page shows
// it, each as a list item "- wN: ..." wrapped at spaces to the guide's width;
// joined again, it must be what the build's file really says.
class GuideQuote : public VersionResource {};

// The list item that starts with `first` in `text`, its lines joined by spaces.
std::string ListItem(const std::string& text, const std::string& first) {
    const size_t start = text.find("\r\n" + first);
    if (start == std::string::npos) {
        return "";
    }
    size_t at = start + 2;
    size_t end = text.find("\r\n", at);
    std::string item = text.substr(at + first.size(), end - at - first.size());
    for (at = end + 2; text.compare(at, 2, "  ") == 0 && text.compare(at, 3, "  -") != 0;
         at = end + 2) {
        end = text.find("\r\n", at);
        item += " " + text.substr(at + 2, end - at - 2);
    }
    return item;
}

TEST_P(GuideQuote, BothGuidesQuoteTheDescriptionAsTheFileHasIt) {
    const std::string description = Text("FileDescription");
    for (const char* guide : {"guide-ja.txt", "guide-en.txt"}) {
        const std::string text = ReadFileBytes(ReleaseCommonPath(guide));
        ASSERT_FALSE(text.empty()) << guide;
        EXPECT_EQ(ListItem(text, "- w" + std::to_string(GetParam()) + ": "), description) << guide;
    }
}

INSTANTIATE_TEST_SUITE_P(Deliverables, GuideQuote, fixture::AllWorkerCounts(),
                         fixture::WorkersName);

}  // namespace
