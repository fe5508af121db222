// What a body instance asks of its worker: the host services that a worker's
// body may need from the host's thread, carried there over the channel.
#pragma once

#include <cstdint>

// The services a worker's body may need from the host's thread. Each is called
// on the worker's thread and returns once the host's thread has answered.
class HostRequests {
  public:
    virtual uint32_t Request180(uint32_t a, uint32_t b, uint32_t c) = 0;
    virtual uint32_t Request200(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e) = 0;
    virtual uint32_t Request20(uint32_t a) = 0;
    virtual uint32_t Request92(uint32_t a, uint32_t b) = 0;
    virtual uint32_t Request100(uint32_t a) = 0;
    virtual uint32_t Request112(uint32_t a, uint32_t b, uint32_t c) = 0;

  protected:
    ~HostRequests() = default;
};
