#include "tests/shell/loaded_rig.h"

#include "tests/fixture/fatal_guard.h"

namespace fixture {

LoadedRig::LoadedRig(int workers, const char* body) : rig_(workers, body) {
    if (!rig_.Ready()) {
        return;
    }
    body_ = standin::Module(rig_.BodyPath());
    auto getBodyTable = reinterpret_cast<GetFilterTableFn>(body_.Proc("GetFilterTable"));
    auto getProbe = reinterpret_cast<GetBodyProbeFn>(body_.Proc("GetBodyProbe"));
    if (getBodyTable == nullptr || getProbe == nullptr) {
        return;
    }
    bodyTable_ = getBodyTable();
    probe_ = getProbe();
    plugin_ = standin::Module(rig_.PluginPath());
    if (!plugin_.Loaded()) {
        return;
    }
    // Must come before the first GetFilterTable call, which can already end the process with code
    // 0.
    GuardAgainstFatal(plugin_.Get());
    pluginGetTable_ = reinterpret_cast<GetFilterTableFn>(plugin_.Proc("GetFilterTable"));
    ready_ = bodyTable_ != nullptr && pluginGetTable_ != nullptr;
}

LoadedRig::~LoadedRig() {
    if (returned_ != nullptr && !exited_) {
        Exit();
    }
}

FilterTable* LoadedRig::GetTable() {
    FilterTable* table = pluginGetTable_();
    if (returned_ == nullptr) {
        returned_ = table;
    }
    return table;
}

int32_t LoadedRig::Exit() {
    // Set before the hook runs, so the destructor does not call it a second time.
    exited_ = true;
    return returned_->ExitCallback(returned_);
}

}  // namespace fixture
