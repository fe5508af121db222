// Reading the switches through the table a callback was given.
#include "body_internal.h"

namespace tarvex {

int32_t ValueAt(const FilterTable* table, int index) {
    if (table == nullptr || table->ValuesA == nullptr || index >= table->ValueCountA) {
        return 0;
    }
    return table->ValuesA[index];
}

int32_t LifecycleValueAt(const FilterTable* table, int index) {
    if (table != nullptr && table->ValuesA == nullptr) {
        return OwnValuesA[index];
    }
    return ValueAt(table, index);
}

}  // namespace tarvex
