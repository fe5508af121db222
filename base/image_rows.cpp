#include "base/image_rows.h"

#include <cstring>

void CopyImage(uint8_t* destination, const uint8_t* source, int32_t rows, int32_t lineBytes) {
    if (rows <= 0 || lineBytes <= 0) {
        return;
    }
    memcpy(destination, source, static_cast<size_t>(rows) * static_cast<size_t>(lineBytes));
}
