/*
 * Gives a worker a FilterTable of its own to run the body on. Setup either copies the host's table
 * (SetUpMainBody) or checks, loads and copies the table of a numbered module (LoadCopy), and one
 * of the two must come before anything else. From then on sourceTable supplies the init, update
 * and exit callbacks, while tableCopy is the record those callbacks receive and the one that
 * supplies the processing callback. The host's values are copied into the instance's own stores
 * before an update or a processing command.
 */
#include "workers/body_instance.h"

#include <cstdio>
#include <cstring>

#include "base/body_loader.h"
#include "base/fatal_codes.h"
#include "base/fatal_error.h"
#include "base/image_rows.h"
#include "base/plugin_state.h"
#include "workers/copy_bytes.h"
#include "workers/copy_texts.h"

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

void BodyInstance::SetUpMainBody(const FilterTable& hostTable, HostServiceTable* services) {
    copyModule.Reset();
    // Not owned: the host's table has to stay in place for as long as this instance runs callbacks
    // through it.
    sourceTable = const_cast<FilterTable*>(&hostTable);
    tableCopy = hostTable;
    tableCopy.HostServices = services;
    // RunProcess calls through tableCopy, not sourceTable, so this field decides which function a
    // processing command reaches.
    tableCopy.ProcessCallback = Plugin.saved.process;
}

void BodyInstance::LoadCopy(int slot, HostServiceTable* services) {
    copyModule.Reset();
    sourceTable = nullptr;
    char name[32];
    // The number in the file name is one above the slot: slot 1 formats a 2.
    snprintf(name, sizeof name, BodyCopyNameFormat, slot + 1);
    // Compared before loading, because loading already runs the module's own start-up code.
    RequireCopyIsMainBody(name);
    // Never null: a copy that does not load ends the process with its reason.
    copyModule.Reset(LoadFromPluginDir(name));
    const GetFilterTableFn getTable = FindGetFilterTable(copyModule.get());
    if (getTable == nullptr) {
        FatalError(FatalCopyNoExport, nullptr);
    }
    FilterTable* table = getTable();
    if (table == nullptr) {
        FatalError(FatalCopyNullTable, nullptr);
    }
    sourceTable = table;
    // Set before the table is copied, so that the module's record and tableCopy name the same
    // services.
    table->HostServices = services;
    tableCopy = *table;
    tableCopy.ModuleHandle = nullptr;
    tableCopy.ValuesA = nullptr;
    tableCopy.ValuesB = nullptr;
    tableCopy.Reserved100 = 0;
    RequireCopyTexts(*table);
}

void BodyInstance::RunInit() {
    if (sourceTable->InitCallback != nullptr) {
        sourceTable->InitCallback(&tableCopy);
    }
}

void BodyInstance::RefreshValues(const FilterTable& hostTable) {
    CopyValues(valuesAStore, hostTable.ValuesA, hostTable.ValueCountA, FatalValueCountA);
    CopyValues(valuesBStore, hostTable.ValuesB, hostTable.ValueCountB, FatalValueCountB);
    tableCopy.ValuesA = valuesAStore;
    tableCopy.ValuesB = valuesBStore;
}

int32_t BodyInstance::RunUpdate(FilterTable* hostTable, int32_t argument) {
    RefreshValues(*hostTable);
    return sourceTable->UpdateCallback(&tableCopy, argument);
}

void BodyInstance::TakeInputs(const FilterTable& hostTable) {
    RefreshValues(hostTable);
    // Worker 0's copy names the host's own block: nothing to copy then.
    if ((hostTable.Flags & FlagDataBlock) != 0 && hostTable.DataBlockSize > 0 &&
        tableCopy.DataBlock != hostTable.DataBlock) {
        memmove(tableCopy.DataBlock, hostTable.DataBlock,
                static_cast<size_t>(hostTable.DataBlockSize));
    }
}

int32_t BodyInstance::RunProcess(FrameProcInfo* info, const uint8_t* source) {
    if (source != nullptr) {
        CopyImage(info->Image, source, info->Height, info->LineBytes);
    }
    return tableCopy.ProcessCallback(&tableCopy, info);
}

void BodyInstance::Unload() {
    if (copyModule.get() == nullptr) {
        return;
    }
    // The callback's code and the table both lie in the module, so they must be finished with
    // before Reset frees it.
    if (sourceTable->ExitCallback != nullptr) {
        sourceTable->ExitCallback(&tableCopy);
    }
    sourceTable = nullptr;
    copyModule.Reset();
}

bool BodyInstance::IsPrivateTable(uint32_t word) const {
    // Worker 0's source is the host's own table: only its copy is private.
    return word == Word(&tableCopy) || (copyModule.valid() && word == Word(sourceTable));
}
