/*
 * Loads a body DLL, resets its probe if it exports a reset, and finds its table and probe through
 * named exports. A TestFrame describes two equal buffers to the body, and Process passes it with a
 * table to the processing callback. That table may be the module's own or a TableCopy, which keeps
 * the original callback pointers, so the Module must outlive its use.
 */
#include "body_fixture.h"

#include <cstring>
#include <stdexcept>

namespace tarvex_test {

std::string BodiesDir() {
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir(path, n);
    // The separator stays, so C:\out\tests\a.exe gives C:\out\tests\..\bodies\; with none found,
    // npos + 1 wraps to 0 and the path is relative.
    dir.resize(dir.find_last_of("\\/") + 1);
    return dir + "..\\bodies\\";
}

std::string BodyPath(const std::string& file) {
    return BodiesDir() + file;
}

Module::Module(const std::string& path) : handle_(LoadLibraryA(path.c_str())) {
    if (handle_ == nullptr) {
        throw std::runtime_error("cannot load " + path);
    }
    auto reset = reinterpret_cast<ResetBodyProbeFn>(Export("ResetBodyProbe"));
    if (reset != nullptr) {
        reset();
    }
}

Module::~Module() {
    FreeLibrary(handle_);
}

void* Module::Export(const char* name) const {
    return reinterpret_cast<void*>(GetProcAddress(handle_, name));
}

FilterTable* Module::Table() const {
    auto get = reinterpret_cast<GetFilterTableFn>(Export("GetFilterTable"));
    return get == nullptr ? nullptr : get();
}

tarvex::BodyProbe* Module::Probe() const {
    return reinterpret_cast<GetBodyProbeFn>(Export("GetBodyProbe"))();
}

TestFrame::TestFrame(int width, int height, int lineBytes, int frame, uint32_t seed) {
    const int maxHeight = height + 3;
    const size_t size = static_cast<size_t>(maxHeight) * static_cast<size_t>(lineBytes);
    source_.resize(size);
    uint32_t v = seed * 2654435761u + 12345u;
    for (auto& byte : source_) {
        // Unsigned wrap-around is intended: the bytes depend on the seed alone, so equal arguments
        // give equal frames.
        v = v * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(v >> 16);
    }
    a_ = source_;
    b_.assign(size, 0xCD);
    info.Image = a_.data();
    info.WorkImage = b_.data();
    info.Width = width;
    info.Height = height;
    info.MaxWidth = width + 5;
    info.MaxHeight = maxHeight;
    info.Frame = frame;
    info.FrameCount = frame + 10;
    info.LineBytes = lineBytes;
}

std::vector<uint8_t> TestFrame::ImageBytes() const {
    // Both buffers have the size of a_, so the length also holds after an exchange.
    return std::vector<uint8_t>(info.Image, info.Image + a_.size());
}

void TestFrame::PokeSource(size_t offset, uint8_t value) {
    // Both change, so Source() still tells what the image held before processing.
    source_.at(offset) = value;
    a_.at(offset) = value;
}

int32_t Process(FilterTable* table, TestFrame& frame) {
    return table->ProcessCallback(table, &frame.info);
}

TableCopy::TableCopy(const FilterTable& source) : table(source) {
    std::memcpy(valuesA, source.ValuesA, sizeof valuesA);
    std::memcpy(valuesB, source.ValuesB, sizeof valuesB);
    std::memcpy(block, source.DataBlock, sizeof block);
    // Until these three lines the copied struct still points at the source's arrays.
    table.ValuesA = valuesA;
    table.ValuesB = valuesB;
    table.DataBlock = block;
}

}  // namespace tarvex_test
