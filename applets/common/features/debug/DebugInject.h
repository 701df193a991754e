// The debug and inject points of one camera pipeline. The design describes
// its points at start-up (DesignDescription); one of them is selected, and
// the other handlers talk to the selected point through internal parameters
// whose names are built at run time: process prefix + point path + suffix.
//
// Every failure to reach the design is reported as -2031, the code of the
// debug points, not the SDK's own.
#pragma once

#include <kelo/applet/DesignDescription.h>
#include <kelo/core/FgQvWrapper.h>

#include <cstdint>
#include <string>

namespace kelo::features {

inline constexpr int32_t kDebugInject = 0;
inline constexpr int32_t kDebugInjectMonitor = 1;

// References into the camera's value cache.
struct DebugInjectCache {
    int32_t& source;
    int32_t& inEnable;
    int32_t& outEnable;
    int32_t& insert;
    int64_t& writePixel;
    int32_t& writeFlag;
    std::string& file;
    std::string& saveConfig;
};

class DebugInject {
  public:
    // prefix: "Device1_Process0_" for the first camera.
    DebugInject(kelo::core::FgQvWrapper& wrapper, const char* prefix, int32_t port, uint32_t dma,
                const kelo::applet::DesignDescription& design, const DebugInjectCache& cache)
        : wrapper(wrapper), prefix(prefix), port(port), dma(dma), design(design), cache(cache) {}

    // Setters; true when applied.
    bool setSource(uint32_t index, bool throwOnError);
    bool setInEnable(int32_t value, bool throwOnError);
    bool setOutEnable(int32_t value, bool throwOnError);
    bool setInsert(int32_t value, bool throwOnError);
    bool setWritePixel(uint64_t value, bool throwOnError);
    bool setWriteFlag(int32_t value, bool throwOnError);
    bool setFile(const char* name, bool throwOnError);
    bool setSaveConfig(const char* name, bool throwOnError);

    // The enable bits the selected point holds; -2031 when they cannot be
    // read. The output bit reads 0 unless the point is "InjectMonitor".
    int32_t readInEnable();
    int32_t readOutEnable();
    bool selectedIsMonitor() const;

    // Longest debug file name a setter takes: the configuration file must
    // be able to hold it on one line.
    static constexpr size_t kMaxFileNameLength = 200;

  private:
    const kelo::applet::DebugEntry* selected() const;
    int32_t idOf(const char* suffix);
    void write(const char* suffix, const void* value, int32_t valueType);
    void read(const char* suffix, void* value, int32_t valueType);
    void setAccess(int32_t id, int32_t access);

    kelo::core::FgQvWrapper& wrapper;
    const char* prefix;
    int32_t port;
    uint32_t dma;
    const kelo::applet::DesignDescription& design;
    const DebugInjectCache& cache;
};

} // namespace kelo::features
