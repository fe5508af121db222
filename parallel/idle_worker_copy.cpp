#include "parallel/idle_worker_copy.h"

#include "base/build_config.h"
#include "base/fatal_codes.h"
#include "base/fatal_error.h"
#include "base/image_rows.h"
#include "workers/channel_code.h"
#include "workers/frame_worker.h"

int SharesFor(int32_t rows, int32_t lineBytes, int threads) {
    if (rows <= 0 || lineBytes <= 0 || threads <= 1) {
        return 1;
    }
    const int64_t worth = static_cast<int64_t>(rows) * lineBytes / MinShareBytes;
    int64_t shares = worth < threads ? worth : threads;
    if (shares > rows) {
        shares = rows;
    }
    return shares < 1 ? 1 : static_cast<int>(shares);
}

RowShare ShareOfRows(int32_t rows, int shares, int k) {
    const auto boundary = [&](int i) {
        return static_cast<int32_t>(static_cast<int64_t>(rows) * i / shares);
    };
    return {boundary(k), boundary(k + 1) - boundary(k)};
}

namespace {

template <typename Byte>
Byte* RowsAt(Byte* image, int32_t row, int32_t lineBytes) {
    return image + static_cast<int64_t>(row) * lineBytes;
}

}  // namespace

void CopyImageWithIdleWorkers(uint8_t* destination, const uint8_t* source, int32_t rows,
                              int32_t lineBytes) {
    const int shares = WorkersRunning() ? SharesFor(rows, lineBytes, WorkerCount + 1) : 1;
    if (shares == 1) {
        CopyImage(destination, source, rows, lineBytes);
        return;
    }
    // Worker k - 1 takes share k; they all start before the host's thread
    // takes its own.
    for (int k = 1; k < shares; ++k) {
        const RowShare share = ShareOfRows(rows, shares, k);
        WorkerSlots[k - 1]->PostCopy(RowsAt(destination, share.first, lineBytes),
                                     RowsAt(source, share.first, lineBytes), share.count,
                                     lineBytes);
    }
    const RowShare own = ShareOfRows(rows, shares, 0);
    CopyImage(destination, source, own.count, lineBytes);
    for (int k = 1; k < shares; ++k) {
        WorkerChannel& channel = WorkerSlots[k - 1]->channel;
        channel.WaitAtHost();
        if (channel.toHost.code != CodeCopyRows) {
            // Nothing else may come from an idle worker; waiting on would hang.
            FatalError(FatalUnknownMessage, nullptr);
        }
    }
}
