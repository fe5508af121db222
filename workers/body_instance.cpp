#include "workers/body_instance.h"

#include <cstdio>
#include <cstring>

#include "base/body_loader.h"
#include "base/fatal_codes.h"
#include "base/fatal_error.h"
#include "base/plugin_state.h"
#include "workers/body_check.h"
#include "workers/copy_identity.h"
#include "workers/host_requests.h"

namespace {

// Copies the host's values into a store; a count that does not fit the store
// would overrun it, so it ends the process instead.
void CopyValues(int32_t* store, const int32_t* values, int32_t count, FatalCode tooMany) {
    if (count < 0 || count > ValueStoreCapacity) {
        FatalError(tooMany, nullptr);
    }
    if (count > 0) {
        memcpy(store, values, static_cast<size_t>(count) * sizeof(int32_t));
    }
}

}  // namespace

void BodyInstance::Setup(uint32_t source, HostRequests* newOwner, HostServiceTable* services) {
    owner = newOwner;
    copyModule.Reset(nullptr);
    sourceTable = nullptr;

    if (!IsWorkerIndex(source)) {
        sourceTable = reinterpret_cast<FilterTable*>(source);
        tableCopy = *sourceTable;
        tableCopy.HostServices = services;
        tableCopy.ProcessCallback = SavedProcessCallback;
        return;
    }

    const int slot = static_cast<int>(source);
    char name[32];
    snprintf(name, sizeof name, BodyCopyNameFormat, slot + 1);
    RequireCopyIsMainBody(name);
    copyModule.Reset(LoadFromPluginDir(name));
    if (copyModule.get() == nullptr) {
        FatalError(FatalCopyNoModule, nullptr);
    }
    const GetFilterTableFn getTable = FindGetFilterTable(copyModule.get());
    if (getTable == nullptr) {
        FatalError(FatalCopyNoExport, nullptr);
    }
    FilterTable* table = getTable();
    if (table == nullptr) {
        FatalError(FatalCopyNullTable, nullptr);
    }
    sourceTable = table;
    table->HostServices = services;
    tableCopy = *table;
    tableCopy.ModuleHandle = nullptr;
    tableCopy.ValuesA = nullptr;
    tableCopy.ValuesB = nullptr;
    tableCopy.Reserved100 = 0;
    BodyCheck(*table);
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

int32_t BodyInstance::RunProcess(FilterTable* hostTable, FrameProcInfo* info) {
    RefreshValues(*hostTable);
    // Worker 0's copy names the host's own block: nothing to copy then.
    if ((hostTable->Flags & FlagDataBlock) != 0 && hostTable->DataBlockSize > 0 &&
        tableCopy.DataBlock != hostTable->DataBlock) {
        memmove(tableCopy.DataBlock, hostTable->DataBlock,
                static_cast<size_t>(hostTable->DataBlockSize));
    }
    return tableCopy.ProcessCallback(&tableCopy, info);
}

void BodyInstance::Unload() {
    if (copyModule.get() == nullptr) {
        return;
    }
    if (sourceTable->ExitCallback != nullptr) {
        sourceTable->ExitCallback(&tableCopy);
    }
    sourceTable = nullptr;
    copyModule.Reset(nullptr);
}

uint32_t BodyInstance::Forward180(uint32_t a, uint32_t b, uint32_t c) {
    return owner != nullptr ? owner->Request180(a, b, c) : 0;
}

uint32_t BodyInstance::Forward200(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e) {
    return owner != nullptr ? owner->Request200(a, b, c, d, e) : 0;
}

uint32_t BodyInstance::Forward20(uint32_t a) {
    if (owner == nullptr) {
        FatalError(FatalNoOwner20, nullptr);
    }
    return owner->Request20(a);
}

uint32_t BodyInstance::Forward92(uint32_t a, uint32_t b) {
    if (owner == nullptr) {
        FatalError(FatalNoOwner92, nullptr);
    }
    return owner->Request92(a, b);
}

uint32_t BodyInstance::Forward100(uint32_t a) {
    if (owner == nullptr) {
        FatalError(FatalNoOwner100, nullptr);
    }
    return owner->Request100(a);
}

uint32_t BodyInstance::Forward112(uint32_t a, uint32_t b, uint32_t c) {
    if (owner == nullptr) {
        FatalError(FatalNoOwner112, nullptr);
    }
    return owner->Request112(a, b, c);
}
