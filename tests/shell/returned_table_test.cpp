// The table the host receives is the body's own record, at the body's own
// address, with only Flags and the interposed callbacks changed; and asking
// again changes nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/fixture/worker_counts.h"
#include "tests/shell/loaded_rig.h"

namespace {

// A place in the table where the plug-in may put a hook, with the name shown when a check on it
// fails.
struct CallbackField {
    size_t offset;
    const char* name;
    bool alwaysHooked;  // the host must always find a hook here, body callback or not
};

// Serves the test twice: these offsets are left out of the word-by-word comparison, and each is
// then checked for its hook. The macro adds one entry per auxiliary callback, so the list follows
// BRENNIK_AUX_CALLBACKS.
const CallbackField CallbackFields[] = {
    {offsetof(FilterTable, ProcessCallback), "ProcessCallback", false},
    {offsetof(FilterTable, InitCallback), "InitCallback", true},
    {offsetof(FilterTable, ExitCallback), "ExitCallback", true},
    {offsetof(FilterTable, UpdateCallback), "UpdateCallback", true},
#define BRENNIK_AUX_FIELD(n, offset, argc) \
    {offsetof(FilterTable, AuxCallback##n), "AuxCallback" #n, false},
    BRENNIK_AUX_CALLBACKS(BRENNIK_AUX_FIELD)
#undef BRENNIK_AUX_FIELD
};

uint32_t WordAt(const FilterTable& t, size_t offset) {
    uint32_t w;
    std::memcpy(&w, reinterpret_cast<const char*>(&t) + offset, sizeof w);
    return w;
}

bool IsCallbackField(size_t offset) {
    for (const CallbackField& f : CallbackFields) {
        if (f.offset == offset) {
            return true;
        }
    }
    return false;
}

// The module whose image contains the address, or null if there is none, so a pointer outside the
// plug-in fails the comparison. The reference count is left alone, so the caller has nothing to
// free.
HMODULE ModuleOf(uint32_t address) {
    HMODULE m = nullptr;
    GetModuleHandleExA(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(address)), &m);
    return m;
}

struct TableCase {
    int workers;
    const char* body;
    bool setFlags;  // replace the body's Flags by flags before the plug-in sees the table
    uint32_t flags;
};

// GoogleTest allows only letters, digits and underscores in a parameter's name, so everything from
// the first dot, the ".dll", is cut. The flags go on afterwards: 0xFFFFFFFF adds "_flagsffffffff".
std::string CaseName(const testing::TestParamInfo<TableCase>& info) {
    std::string name = fixture::WorkersLabel(info.param.workers) + "_" + info.param.body;
    name = name.substr(0, name.find('.'));
    if (info.param.setFlags) {
        char hex[16];
        // Six characters, eight hex digits and the terminator take 15 of the 16 bytes.
        std::snprintf(hex, sizeof hex, "_flags%08lx", static_cast<unsigned long>(info.param.flags));
        name += hex;
    }
    return name;
}

// Every variant whose callbacks differ, in every deliverable; the Flags cases
// include the interposed bit already set and every other bit set.
std::vector<TableCase> TableCases() {
    const char* const bodies[] = {"tarvex.dll", "tarvex_noprocess.dll", "tarvex_nolifecycle.dll",
                                  "tarvex_allaux.dll"};
    const TableCase flagCases[] = {{0, nullptr, false, 0},
                                   {0, nullptr, true, FlagInterposed | FlagDataBlock},
                                   {0, nullptr, true, ~FlagInterposed},
                                   {0, nullptr, true, 0xFFFFFFFFu}};
    std::vector<TableCase> cases;
    int i = 0;
    for (int workers : fixture::WorkerCounts()) {
        for (const char* body : bodies) {
            // Four bodies against four flag cases: within one worker count each body gets a
            // different case, and the worker count shifts the pairing. For 2 workers the bodies
            // take cases 2, 3, 0 and 1, because i is a multiple of 4 whenever a new count begins.
            TableCase c = flagCases[(i++ + workers) % 4];
            c.workers = workers;
            c.body = body;
            cases.push_back(c);
        }
    }
    return cases;
}

class ReturnedTable : public testing::TestWithParam<TableCase> {};

TEST_P(ReturnedTable, IsTheBodysOwnRecordWithOnlyFlagsAndHooksChanged) {
    const TableCase& c = GetParam();
    fixture::LoadedRig rig(c.workers, c.body);
    ASSERT_TRUE(rig.Ready());
    FilterTable* own = rig.BodyTable();
    ASSERT_EQ(own, rig.Probe().staticTable);
    if (c.setFlags) {
        own->Flags = c.flags;
    }
    // The copy is taken after the flags are replaced and before the plug-in is asked, so later
    // differences are the plug-in's doing.
    const FilterTable before = *own;

    FilterTable* returned = rig.GetTable();
    ASSERT_EQ(returned, own);
    // A bit that was already set must stay set: both 0xFFFFFFFF and ~FlagInterposed must end as
    // 0xFFFFFFFF.
    EXPECT_EQ(returned->Flags, before.Flags | FlagInterposed);
    for (size_t offset = 4; offset < sizeof(FilterTable); offset += 4) {
        if (!IsCallbackField(offset)) {
            EXPECT_EQ(WordAt(*returned, offset), WordAt(before, offset)) << "offset " << offset;
        }
    }
    for (const CallbackField& f : CallbackFields) {
        SCOPED_TRACE(f.name);
        const uint32_t was = WordAt(before, f.offset);
        const uint32_t now = WordAt(*returned, f.offset);
        // An absent optional callback must stay null. Otherwise the word must have changed and
        // point into the plug-in; for a callback that is always hooked, this holds even where the
        // body had null.
        if (was == 0 && !f.alwaysHooked) {
            EXPECT_EQ(now, 0u);
        } else {
            EXPECT_NE(now, was);
            EXPECT_EQ(ModuleOf(now), rig.Plugin());
        }
    }

    // Compares the whole record, hooks included, so hooking a second time would show as a changed
    // pointer.
    const FilterTable afterFirst = *returned;
    EXPECT_EQ(rig.GetTable(), own);
    EXPECT_EQ(std::memcmp(&afterFirst, own, sizeof(FilterTable)), 0)
        << "the second GetFilterTable changed the table";
}

INSTANTIATE_TEST_SUITE_P(Bodies, ReturnedTable, testing::ValuesIn(TableCases()), CaseName);

}  // namespace
