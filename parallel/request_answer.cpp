#include "parallel/request_answer.h"

#include "proxy/proxy_table.h"
#include "workers/channel_code.h"

bool AnswerRequest(WorkerChannel& channel, int32_t code, uint32_t value, FilterTable* table,
                   uint32_t hostHandle) {
    const auto& proxy = ProxyServiceTable;
    const auto* words = reinterpret_cast<const uint32_t*>(value);
    const uint32_t tableWord = reinterpret_cast<uint32_t>(table);
    uint32_t answer;
    switch (code) {
        case CodeService180:
            answer = Entry<Service180Offset>(proxy)(tableWord, hostHandle, value);
            break;
        case CodeService200:
            answer = Entry<FrameServiceOffset>(proxy)(tableWord, hostHandle, words[0], words[1],
                                                      words[2]);
            break;
        case CodeService20:
            answer = Entry<Service20Offset>(proxy)(value);
            break;
        case CodeService92:
            answer = Entry<Service92Offset>(proxy)(words[0], words[1]);
            break;
        case CodeService100:
            answer = Entry<Service100Offset>(proxy)(value);
            break;
        case CodeService112:
            answer = Entry<Service112Offset>(proxy)(words[0], words[1], words[2]);
            break;
        default:
            return false;
    }
    channel.PostToWorker(code, answer);
    return true;
}
