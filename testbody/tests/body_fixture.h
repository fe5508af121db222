// Loading test body modules and driving their callbacks on a frame of our own.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/host_records.h"
#include "testbody/tarvex_probe.h"

namespace tarvex_test {

// Directory of the built bodies, found from this program's own directory.
std::string BodiesDir();
std::string BodyPath(const std::string& file);

// A loaded module, freed when it goes.
class Module {
  public:
    explicit Module(const std::string& path);
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    HMODULE Handle() const { return handle_; }
    void* Export(const char* name) const;
    FilterTable* Table() const;        // what its GetFilterTable returns
    tarvex::BodyProbe* Probe() const;  // its probe, reset on load
    FilterTable* OwnTable() const { return Probe()->staticTable; }

  private:
    HMODULE handle_;
};

// A source frame in one buffer and a spare in another, each with rows beyond
// Height and bytes beyond the visible pixels, so stray writes show.
class TestFrame {
  public:
    TestFrame(int width, int height, int lineBytes, int frame, uint32_t seed = 1);

    FrameProcInfo info{};
    // Every byte of the buffer that Image names now.
    std::vector<uint8_t> ImageBytes() const;
    std::vector<uint8_t> Source() const { return source_; }
    uint8_t* BufferA() { return a_.data(); }
    uint8_t* BufferB() { return b_.data(); }
    void PokeSource(size_t offset, uint8_t value);

  private:
    std::vector<uint8_t> source_;
    std::vector<uint8_t> a_;
    std::vector<uint8_t> b_;
};

// Runs the module's processing callback with the given table on the frame.
int32_t Process(FilterTable* table, TestFrame& frame);

// A private copy of a table with value arrays and block of its own, the way
// a worker holds one.
struct TableCopy {
    explicit TableCopy(const FilterTable& source);
    TableCopy(const TableCopy&) = delete;
    TableCopy& operator=(const TableCopy&) = delete;
    FilterTable table;
    int32_t valuesA[tarvex::ValueCountA];
    int32_t valuesB[tarvex::ValueCountB];
    uint8_t block[tarvex::DataBlockSize];
};

}  // namespace tarvex_test
