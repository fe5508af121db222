// Reading the switches through the table a callback was given.
#include "body_internal.h"

namespace tarvex {

int32_t ValueAt(const FilterTable* table, int index) {
    return index < table->ValueCountA ? table->ValuesA[index] : 0;
}

}  // namespace tarvex
