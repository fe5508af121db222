#include "workers/body_instance.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "base/body_loader.h"
#include "base/fatal_codes.h"
#include "base/fatal_error.h"
#include "base/image_rows.h"
#include "base/plugin_state.h"
#include "workers/copy_file_check.h"
#include "workers/copy_text_check.h"

namespace {

// Copies the host's values into a store; a count that does not fit the store
// would overrun it, so it ends the process instead.
void CopyValues(int32_t* store, const int32_t* values, int32_t count, FatalCode tooMany) {
    // A count equal to ValueStoreCapacity still fits. A negative one must stop here, because the
    // cast to size_t below would turn it into a huge length.
    if (count < 0 || count > ValueStoreCapacity) {
        FatalError(tooMany, nullptr);
    }
    // With a count of zero the pointer is not touched, so it may be null, and the store keeps its
    // earlier contents.
    if (count > 0) {
        memcpy(store, values, static_cast<size_t>(count) * sizeof(int32_t));
    }
}

uint32_t Word(const void* address) {
    return reinterpret_cast<uint32_t>(address);
}

}  // namespace

void BodyInstance::SetUpMainBody(HostServiceTable* services) {
    static_assert(offsetof(BodyInstance, tableCopy_) == 0,
                  "the instance's address is the table its body receives");
    ownTable_ = nullptr;
    tableCopy_.HostServices = services;
    started_ = true;
}

void BodyInstance::LoadCopy(int slot, HostServiceTable* services) {
    if (copyModule_.valid()) {
        ownTable_->HostServices = services;
        tableCopy_.HostServices = services;
        return;
    }
    char name[32];
    snprintf(name, sizeof name, BodyCopyNameFormat, slot + 1);
    RequireCopyIsMainBody(name);
    // Never null: a copy that does not load ends the process with its reason.
    copyModule_.Reset(LoadFromPluginDir(name));
    const GetFilterTableFn getTable = FindGetFilterTable(copyModule_.get());
    if (getTable == nullptr) {
        FatalError(FatalCopyNoExport, nullptr);
    }
    FilterTable* table = getTable();
    if (table == nullptr) {
        FatalError(FatalCopyNullTable, nullptr);
    }
    TakeCopyTable(table, services);
    RequireCopyTexts(*table);
}

void BodyInstance::TakeCopyTable(FilterTable* own, HostServiceTable* services) {
    ownTable_ = own;
    ownFields_ = {own->Flags,   own->ValueCountA,  own->ValueCountB, own->ValuesA,
                  own->ValuesB, own->HostServices, own->ModuleHandle};
    ownCallbacks_ = {own->ProcessCallback, own->InitCallback, own->ExitCallback,
                     own->UpdateCallback};
    own->HostServices = services;
    tableCopy_ = *own;
    tableCopy_.ValuesA = valuesAStore_;
    tableCopy_.ValuesB = valuesBStore_;
    tableCopy_.Reserved100 = 0;
    own->ValuesA = valuesAStore_;
    own->ValuesB = valuesBStore_;
    started_ = false;
}

void BodyInstance::TakeValues(const FilterTable& hostTable) {
    CopyValues(valuesAStore_, hostTable.ValuesA, hostTable.ValueCountA, FatalValueCountA);
    CopyValues(valuesBStore_, hostTable.ValuesB, hostTable.ValueCountB, FatalValueCountB);
}

void BodyInstance::TakeBlock(const FilterTable& hostTable) {
    // Worker 0's table names the host's own block: nothing to copy then.
    const bool hostBlock = (hostTable.Flags & FlagDataBlock) != 0 && hostTable.DataBlockSize > 0 &&
                           hostTable.DataBlock != nullptr;
    if (!IsCopy() || !hostBlock || tableCopy_.DataBlock == nullptr ||
        tableCopy_.DataBlockSize <= 0) {
        return;
    }
    const int32_t bytes = hostTable.DataBlockSize < tableCopy_.DataBlockSize
                              ? hostTable.DataBlockSize
                              : tableCopy_.DataBlockSize;
    memmove(tableCopy_.DataBlock, hostTable.DataBlock, static_cast<size_t>(bytes));
}

void BodyInstance::TakeValuesAgain(const FilterTable& hostTable) {
    TakeValues(hostTable);
    TakeBlock(hostTable);
}

void BodyInstance::TakeInputs(const FilterTable& hostTable) {
    TakeValues(hostTable);
    if (!IsCopy()) {
        // The main body: the host's table as it stands, the body's own
        // processing callback (the host's table holds the hook) and the
        // worker's services; the host's block, which nobody writes while the
        // worker runs.
        HostServiceTable* const services = tableCopy_.HostServices;
        tableCopy_ = hostTable;
        tableCopy_.ProcessCallback = Plugin.saved.process;
        tableCopy_.HostServices = services;
        tableCopy_.ValuesA = valuesAStore_;
        tableCopy_.ValuesB = valuesBStore_;
        return;
    }
    for (FilterTable* table : {&tableCopy_, ownTable_}) {
        table->Flags = hostTable.Flags;
        table->ValueCountA = hostTable.ValueCountA;
        table->ValueCountB = hostTable.ValueCountB;
        table->ModuleHandle = Plugin.bodyModule.get();
    }
    TakeBlock(hostTable);
}

void BodyInstance::FollowOwnCallbacks() {
    // What the copy's code wrote into its own table since the last look is
    // its new callback, as a body's change in the host's table is the main
    // body's; what it wrote into the table it was passed stands already.
    FilterTable& own = *ownTable_;
    if (own.ProcessCallback != ownCallbacks_.process) {
        tableCopy_.ProcessCallback = ownCallbacks_.process = own.ProcessCallback;
    }
    if (own.InitCallback != ownCallbacks_.init) {
        tableCopy_.InitCallback = ownCallbacks_.init = own.InitCallback;
    }
    if (own.ExitCallback != ownCallbacks_.exit) {
        tableCopy_.ExitCallback = ownCallbacks_.exit = own.ExitCallback;
    }
    if (own.UpdateCallback != ownCallbacks_.update) {
        tableCopy_.UpdateCallback = ownCallbacks_.update = own.UpdateCallback;
    }
}

int32_t BodyInstance::RunInit() {
    const int32_t result =
        tableCopy_.InitCallback != nullptr ? tableCopy_.InitCallback(&tableCopy_) : 1;
    FollowOwnCallbacks();
    started_ = result != 0;
    return result;
}

int32_t BodyInstance::RunUpdate(int32_t argument) {
    const int32_t result =
        tableCopy_.UpdateCallback != nullptr ? tableCopy_.UpdateCallback(&tableCopy_, argument) : 1;
    if (IsCopy()) {
        FollowOwnCallbacks();
    }
    return result;
}

void BodyInstance::TakeSource(const FrameProcInfo& info, const uint8_t* source) {
    CopyImage(info.Image, source, info.Height, info.LineBytes);
}

int32_t BodyInstance::RunProcess(FrameProcInfo* info) {
    const int32_t result = tableCopy_.ProcessCallback(&tableCopy_, info);
    if (IsCopy()) {
        FollowOwnCallbacks();
    }
    return result;
}

void BodyInstance::RunExit() {
    if (!IsCopy() || !started_) {
        return;
    }
    started_ = false;
    if (tableCopy_.ExitCallback != nullptr) {
        tableCopy_.ExitCallback(&tableCopy_);
        FollowOwnCallbacks();
    }
}

void BodyInstance::ReleaseAtUnload() {
    if (ownTable_ != nullptr) {
        FilterTable& own = *ownTable_;
        own.Flags = ownFields_.flags;
        own.ValueCountA = ownFields_.valueCountA;
        own.ValueCountB = ownFields_.valueCountB;
        own.ValuesA = ownFields_.valuesA;
        own.ValuesB = ownFields_.valuesB;
        own.HostServices = ownFields_.hostServices;
        own.ModuleHandle = ownFields_.moduleHandle;
        ownTable_ = nullptr;
    }
    FreeAfterUnload(copyModule_.Release());
}

bool BodyInstance::IsPrivateTable(uint32_t word) const {
    // Worker 0 has no table of its own besides its copy of the host's.
    return word == Word(&tableCopy_) || (ownTable_ != nullptr && word == Word(ownTable_));
}
