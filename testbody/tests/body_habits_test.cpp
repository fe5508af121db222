// The habits of filters as they are commonly written, as the test body has
// them: each switched on by a value of its own, each showing in the output or
// in the init's answer, so that a wrapper that gets one wrong shows it.
#include <gtest/gtest.h>

#include "body_fixture.h"
#include "standin/temp_folder.h"

namespace tarvex_test {
namespace {

using namespace tarvex;

// tarvex.dll in a folder of its own as tarvex.dll, tarvex-2.dll and tarvex-3.dll.
struct ThreeBodies {
    ThreeBodies() {
        for (const char* name : {"tarvex.dll", "tarvex-2.dll", "tarvex-3.dll"}) {
            folder.Copy(BodyPath("tarvex.dll"), name);
        }
    }
    standin::TempFolder folder;
};

class Bodies : public ::testing::Test {
  protected:
    ThreeBodies files;  // outlives the modules
    Module main{files.folder.File("tarvex.dll")};
    Module second{files.folder.File("tarvex-2.dll")};
    Module third{files.folder.File("tarvex-3.dll")};
};

// Processing output of the module's table on a frame of its own.
std::vector<uint8_t> Output(FilterTable* table, int frameNumber = 2) {
    TestFrame frame(16, 3, 16 * 4 + 4, frameNumber);
    Process(table, frame);
    return frame.ImageBytes();
}

// A service table whose every entry answers with its own offset.
struct AnsweringTable {
    AnsweringTable() {
        for (int i = 0; i < 58; ++i) {
            table.entries[i] = reinterpret_cast<void*>(&Answer);
        }
    }
    static int32_t __cdecl Answer(uint32_t a) { return static_cast<int32_t>(a * 3 + 1); }
    HostServiceTable table{};
};

TEST_F(Bodies, KeepsTheServiceTableOfItsInitAndCallsItLater) {
    AnsweringTable atInit;
    AnsweringTable later;
    FilterTable* t = main.Table();
    t->ValuesA[ValueProcessServices] = Service20;
    t->ValuesA[ValueKeepsServices] = 1;
    t->HostServices = &atInit.table;
    t->InitCallback(t);
    t->HostServices = &later.table;
    Output(t);
    EXPECT_EQ(LastProcess(*main.Probe()).services.calledMask, Service20);
    EXPECT_EQ(LastProcess(*main.Probe()).hostServices, &later.table) << "what the table named";
    // The kept table answered: with a table of nulls the output would carry
    // the marker of a missing entry instead.
    HostServiceTable nulls{};
    t->HostServices = &nulls;
    EXPECT_EQ(LastProcess(*main.Probe()).services.missingMask, 0u);
    const std::vector<uint8_t> kept = Output(t);
    t->ValuesA[ValueKeepsServices] = 0;
    EXPECT_NE(Output(t), kept) << "without the habit the null table shows";
}

TEST_F(Bodies, RemembersWhatInitAndUpdateSawForEveryFrame) {
    FilterTable* t = main.Table();
    t->ValuesA[ValueRemembersLifecycle] = 1;
    t->ModuleHandle = main.Handle();
    t->InitCallback(t);
    const std::vector<uint8_t> first = Output(t);
    EXPECT_EQ(Output(t), first) << "the same memory gives the same frame";

    // Each change, made twice, undoes itself.
    struct Change {
        const char* what;
        void (*toggle)(FilterTable*, HMODULE a, HMODULE b);
    };
    const Change changes[] = {
        {"a value at init",
         [](FilterTable* t, HMODULE, HMODULE) { t->ValuesA[ValueInitResult] ^= 9; }},
        {"a byte of the block at init",
         [](FilterTable* t, HMODULE, HMODULE) { static_cast<uint8_t*>(t->DataBlock)[40] ^= 1; }},
        {"the module the handle names at init",
         [](FilterTable* t, HMODULE a, HMODULE b) {
             t->ModuleHandle = t->ModuleHandle == a ? b : a;
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.toggle(t, main.Handle(), second.Handle());
        t->InitCallback(t);
        EXPECT_NE(Output(t), first);
        c.toggle(t, main.Handle(), second.Handle());
        t->InitCallback(t);
        EXPECT_EQ(Output(t), first) << "undone";
    }
    t->ModuleHandle = main.Handle();
    t->InitCallback(t);
    t->UpdateCallback(t, 4);
    const std::vector<uint8_t> updated = Output(t);
    t->UpdateCallback(t, 5);
    EXPECT_NE(Output(t), updated) << "what update saw";
}

TEST_F(Bodies, PutsAProcessingCallbackOfItsOwnIntoItsTableAtInit) {
    FilterTable* t = main.Table();
    const ProcessCallbackFn own = t->ProcessCallback;
    const std::vector<uint8_t> plain = Output(t);
    t->ValuesA[ValueSetsProcessAtInit] = 1;
    t->InitCallback(t);
    ASSERT_NE(t->ProcessCallback, own);
    EXPECT_NE(Output(t), plain) << "the callback it chose marks its output";
    t->ProcessCallback = own;
}

TEST_F(Bodies, AllowsOneInstanceUntilItsExit) {
    for (Module* m : {&main, &second}) {
        m->Table()->ValuesA[ValueOneInstance] = 1;
    }
    EXPECT_EQ(main.Table()->InitCallback(main.Table()), InitResult);
    EXPECT_EQ(second.Table()->InitCallback(second.Table()), 0) << "a second instance";
    main.Table()->ExitCallback(main.Table());
    EXPECT_EQ(second.Table()->InitCallback(second.Table()), InitResult) << "once the first is gone";
    second.Table()->ExitCallback(second.Table());
}

TEST_F(Bodies, RefusesToStartFromTheModuleNumberItIsGiven) {
    for (const int32_t from : {1, 2, 3, 4}) {
        SCOPED_TRACE("from " + std::to_string(from));
        int number = 1;
        for (Module* m : {&main, &second, &third}) {
            m->Table()->ValuesA[ValueInitFailsFrom] = from;
            EXPECT_EQ(m->Table()->InitCallback(m->Table()), number >= from ? 0 : InitResult)
                << "module " << number;
            ++number;
        }
    }
}

TEST_F(Bodies, ReadsItsSwitchesFromItsOwnTableWhenItSaysSo) {
    FilterTable* t = main.Table();
    TableCopy copy(*t);
    copy.valuesA[ValueTint] = 40;
    const std::vector<uint8_t> throughCopy = Output(&copy.table);
    copy.valuesA[ValueReadsOwnTable] = 1;
    EXPECT_NE(Output(&copy.table), throughCopy) << "the tint of its own table, not the copy's";
    t->ValuesA[ValueTint] = 40;
    EXPECT_EQ(Output(&copy.table), throughCopy);
}

}  // namespace
}  // namespace tarvex_test
