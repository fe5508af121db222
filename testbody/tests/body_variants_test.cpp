// Each variant of the body exports and fills in what it should, and the
// lifecycle and aux callbacks answer and record as documented.
#include <gtest/gtest.h>

#include <cstring>

#include "body_fixture.h"

namespace tarvex_test {
namespace {

using namespace tarvex;

// Expected state of a text field. Wrong means present and not empty but different from the normal
// text, and Null means that the pointer itself is missing.
enum class Text { Normal, Empty, Wrong, Null };

// What one built body should look like from outside. The two Text fields and the three callback
// flags describe the body's own record, so they apply even where the export is absent or answers
// null.
struct Variant {
    const char* file;
    bool exportsTable;
    bool nullTable;
    Text name;
    Text second;
    bool process;
    bool lifecycle;
    bool aux;
};

// Each row after the first departs from tarvex.dll in exactly one field, so a failure points at
// one feature. The initializers are positional: a field added to Variant in the middle shifts
// every row.
const Variant Variants[] = {
    {"tarvex.dll", true, false, Text::Normal, Text::Normal, true, true, false},
    {"tarvex_noprocess.dll", true, false, Text::Normal, Text::Normal, false, true, false},
    {"tarvex_nolifecycle.dll", true, false, Text::Normal, Text::Normal, true, false, false},
    {"tarvex_allaux.dll", true, false, Text::Normal, Text::Normal, true, true, true},
    {"tarvex_noexport.dll", false, false, Text::Normal, Text::Normal, true, true, false},
    {"tarvex_emptyname.dll", true, false, Text::Empty, Text::Normal, true, true, false},
    {"tarvex_wrongname.dll", true, false, Text::Wrong, Text::Normal, true, true, false},
    {"tarvex_emptysecond.dll", true, false, Text::Normal, Text::Empty, true, true, false},
    {"tarvex_wrongsecond.dll", true, false, Text::Normal, Text::Wrong, true, true, false},
    {"tarvex_nullname.dll", true, false, Text::Null, Text::Normal, true, true, false},
    {"tarvex_nulltable.dll", true, true, Text::Normal, Text::Normal, true, true, false},
};

// A failed ASSERT_NE returns from this helper only, which keeps the string comparisons off a null
// pointer while the caller goes on to its next check. `what` names the field in the failure
// message.
void ExpectText(const char* text, Text kind, const char* normal, const char* what) {
    switch (kind) {
        case Text::Normal:
            ASSERT_NE(text, nullptr) << what;
            EXPECT_STREQ(text, normal) << what;
            break;
        case Text::Empty:
            ASSERT_NE(text, nullptr) << what;
            EXPECT_STREQ(text, "") << what;
            break;
        case Text::Wrong:
            ASSERT_NE(text, nullptr) << what;
            EXPECT_STRNE(text, normal) << what;
            // An empty string would also pass the comparison above, so this line keeps Wrong
            // distinct from Empty.
            EXPECT_NE(text[0], '\0') << what;
            break;
        case Text::Null:
            EXPECT_EQ(text, nullptr) << what;
            break;
    }
}

TEST(BodyVariants, ExportAndFillInWhatTheyShould) {
    for (const Variant& v : Variants) {
        SCOPED_TRACE(v.file);
        Module m(BodyPath(v.file));
        EXPECT_NE(m.Export("GetBodyProbe"), nullptr);
        EXPECT_EQ(m.Export("GetFilterTable") != nullptr, v.exportsTable);
        // In 32-bit builds C symbols commonly carry a leading underscore, and a host asking for
        // the plain name would miss such an export.
        EXPECT_EQ(m.Export("_GetFilterTable"), nullptr);
        // nullTable has a meaning only where there is an export to call, so the row without one
        // skips this check.
        if (v.exportsTable) {
            EXPECT_EQ(m.Table() == nullptr, v.nullTable);
        }
        // The record itself, even where the export does not hand it out.
        const FilterTable& t = *m.OwnTable();
        ExpectText(t.NameText, v.name, BRENNIK_BODY_NAME_TEXT, "NameText");
        ExpectText(t.SecondText, v.second, BRENNIK_BODY_SECOND_TEXT, "SecondText");
        // Masking first lets other flags be set without failing the test.
        EXPECT_EQ(t.Flags & FlagDataBlock, FlagDataBlock);
        EXPECT_EQ(t.ValueCountA, ValueCountA);
        EXPECT_EQ(t.ValueCountB, ValueCountB);
        EXPECT_EQ(t.DataBlockSize, DataBlockSize);
        EXPECT_NE(t.ValuesA, nullptr);
        EXPECT_NE(t.ValuesB, nullptr);
        EXPECT_NE(t.DataBlock, nullptr);
        // Comparing presence with the expectation checks both directions: a callback that is
        // missing, and one that is filled in where the variant should leave it out.
        EXPECT_EQ(t.ProcessCallback != nullptr, v.process);
        EXPECT_EQ(t.InitCallback != nullptr, v.lifecycle);
        EXPECT_EQ(t.ExitCallback != nullptr, v.lifecycle);
        EXPECT_EQ(t.UpdateCallback != nullptr, v.lifecycle);
        // The seven callbacks differ in signature, so they are cast to plain addresses for one
        // loop to check against null.
        const void* aux[AuxKinds] = {
            reinterpret_cast<void*>(t.AuxCallback1), reinterpret_cast<void*>(t.AuxCallback2),
            reinterpret_cast<void*>(t.AuxCallback3), reinterpret_cast<void*>(t.AuxCallback4),
            reinterpret_cast<void*>(t.AuxCallback5), reinterpret_cast<void*>(t.AuxCallback6),
            reinterpret_cast<void*>(t.AuxCallback7)};
        for (int i = 0; i < AuxKinds; ++i) {
            EXPECT_EQ(aux[i] != nullptr, v.aux) << "AuxCallback" << i + 1;
        }
    }
}

TEST(BodyVariants, AuxCallbacksRecordTheirArgumentsAndAnswerFromThem) {
    Module m(BodyPath("tarvex_allaux.dll"));
    const FilterTable& t = *m.Table();
    // Seven values are enough for AuxCallback4, which takes the most arguments. They run 0x107,
    // 0x207 up to 0x707, all different, so swapped or shifted arguments show in the comparison
    // below.
    uint32_t a[7];
    for (int i = 0; i < 7; ++i) {
        a[i] = 0x100 * (i + 1) + 7;
    }
    // Each callback is called exactly once here, which the call count of 1 below relies on. All
    // answers are collected before any is checked, so that they can also be compared with each
    // other.
    const int32_t results[AuxKinds] = {
        t.AuxCallback1(a[0], a[1], a[2], a[3], a[4], a[5]),
        t.AuxCallback2(a[0], a[1], a[2], a[3]),
        t.AuxCallback3(a[0], a[1]),
        t.AuxCallback4(a[0], a[1], a[2], a[3], a[4], a[5], a[6]),
        t.AuxCallback5(a[0], a[1], a[2], a[3]),
        t.AuxCallback6(a[0], a[1], a[2], a[3]),
        t.AuxCallback7(a[0], a[1], a[2], a[3], a[4]),
    };
    for (int i = 0; i < AuxKinds; ++i) {
        SCOPED_TRACE(testing::Message() << "AuxCallback" << i + 1);
        // The probe's records count from 0 while callback names and AuxResult count from 1, hence
        // i here and i + 1 below.
        const ProbeCall& seen = m.Probe()->aux[i];
        EXPECT_EQ(seen.calls, 1);
        // Only the arguments this callback takes are compared: for AuxCallback3 that is a[0] and
        // a[1].
        EXPECT_EQ(std::memcmp(seen.args, a, AuxArgCounts[i] * sizeof(uint32_t)), 0);
        EXPECT_EQ(results[i], AuxResult(i + 1, a, AuxArgCounts[i]));
        EXPECT_EQ(seen.result, results[i]);
        // Comparing with the earlier answers covers every pair once, so a table slot wired to the
        // wrong callback cannot pass by giving the same answer.
        for (int j = 0; j < i; ++j) {
            EXPECT_NE(results[i], results[j]) << "same answer as AuxCallback" << j + 1;
        }
    }
}

TEST(BodyLifecycle, CallbacksCountRecordAndAnswer) {
    Module m(BodyPath("tarvex.dll"));
    // The callbacks run on a copy of the table, so the record must show the address and host
    // fields of the table passed in, not those of the body's own.
    TableCopy copy(*m.Table());
    HostServiceTable services{};
    copy.table.HostServices = &services;
    copy.table.ModuleHandle = m.Handle();
    const BodyProbe& probe = *m.Probe();

    // record and count are references into the live probe, so they show the state after the calls
    // although the cases are built before them.
    struct Case {
        const char* what;
        int32_t (*call)(FilterTable*);
        int overrideIndex;
        int32_t normal;
        const ProbeLifecycle& record;
        const int32_t& count;
    };
    // The lambdas capture nothing and so convert to one function pointer type, which hides that
    // UpdateCallback takes an extra argument. With 42 passed, its normal answer is
    // UpdateResultBase + 42.
    const Case cases[] = {
        {"init", [](FilterTable* t) { return t->InitCallback(t); }, ValueInitResult, InitResult,
         probe.lastInit, probe.initCalls},
        {"exit", [](FilterTable* t) { return t->ExitCallback(t); }, ValueExitResult, ExitResult,
         probe.lastExit, probe.exitCalls},
        {"update", [](FilterTable* t) { return t->UpdateCallback(t, 42); }, ValueUpdateResult,
         UpdateResultBase + 42, probe.lastUpdate, probe.updateCalls},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.call(&copy.table), c.normal);
        // The first call must give the normal answer, so the override is written only after it.
        // The second call must then answer with the value from this slot.
        copy.valuesA[c.overrideIndex] = 0x7777;
        EXPECT_EQ(c.call(&copy.table), 0x7777);
        // One normal and one overridden call make 2. The record describes the latest call, so its
        // result is the override.
        EXPECT_EQ(c.count, 2);
        EXPECT_EQ(c.record.threadId, GetCurrentThreadId());
        EXPECT_EQ(c.record.table, &copy.table);
        EXPECT_EQ(c.record.moduleHandle, m.Handle());
        EXPECT_EQ(c.record.hostServices, &services);
        EXPECT_EQ(c.record.result, 0x7777);
    }
    EXPECT_EQ(probe.lastUpdate.argument, 42);
    EXPECT_EQ(probe.processCalls, 0);
}

}  // namespace
}  // namespace tarvex_test
