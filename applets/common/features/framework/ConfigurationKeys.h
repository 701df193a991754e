// The per-port sections of a camera configuration file and the start-up
// defaults, both driven by tables of an applet: one writer, one reader and
// one defaults driver for every applet.
//
// The driver reaches the parameters through the applet's dispatch rows
// (their getters and setters, called directly: the wrapper lock is held by
// the caller) and the applet's value cache through a small port interface.
#pragma once

#include <kelo/core/AppletWrapper.h>
#include <kelo/formats/ConfigFileParser.h>

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace kelo::features {

enum class KeyKind : uint8_t { Int, Double, Text, Int64 };

// What a load does with a key.
enum class OnLoad : uint8_t {
    CachedThenSet, // stored in the cache, then applied through its setter
    CachedOnly,    // stored in the cache; another setter takes it from there
    SetOnly,       // applied through its setter
    NotRead,       // written for information only
};

struct ConfigurationKey {
    const char* name; // the user parameter's name, also the key
    int32_t id;
    KeyKind kind;
    OnLoad onLoad;
};

struct KeyValue {
    int32_t integer = 0;
    double real = 0.0;
    std::string text;
    int64_t wide = 0; // Int64
};

// Values longer than this cannot be read back from a configuration line.
inline constexpr size_t kConfigurationTextLimit = 1023;

// The applet's value cache of one camera, by key.
class ConfigurationCache {
  public:
    virtual ~ConfigurationCache() = default;
    virtual KeyValue cached(const ConfigurationKey& key) = 0;
    // Stores without writing the hardware; false when the cache cannot take
    // the value (a key without a setter of its own is then refused).
    virtual bool store(const ConfigurationKey& key, const KeyValue& value) = 0;
    // After the setters of a section ran: whether each took its value is in
    // `accepted` and what the cache held before the load in `previous` (by
    // key index, for the cached keys); lets the applet settle state that
    // follows the cache.
    virtual void afterApply(std::span<const ConfigurationKey>, const std::vector<bool>& /*accepted*/,
                            const std::vector<KeyValue>& /*previous*/) {}
};

// Writes one port's section: every key, with the getter's value, or the
// cached value when the getter fails, so that every saved file loads again.
// Write errors are remembered by the parser.
void writeSection(kelo::core::AppletWrapper& wrapper, Fg_ConfigFileParser& parser, int32_t port, int32_t process,
                  std::span<const ConfigurationKey> keys, ConfigurationCache& cache);

// Parses every key of one port's section that a load reads; false when one
// is missing, unparsable or too long. `values` gets one entry per key.
bool parseSection(Fg_ConfigFileParser& parser, int32_t port, std::span<const ConfigurationKey> keys,
                  std::vector<KeyValue>& values);

// Applies parsed values: stores the cached keys, then runs the setters in
// table order, as a load asks them (SetOrigin::Load). A value a setter refuses leaves the key's previous cached
// value; the others go on. True when every setter took its value.
bool applySection(kelo::core::AppletWrapper& wrapper, int32_t process, std::span<const ConfigurationKey> keys,
                  const std::vector<KeyValue>& values, ConfigurationCache& cache);

class Applet;
class ProcessCache;

// Where a setting is cached: a cell of the camera's cache or of the board
// (the shared digital outputs), or none (it reads as 0 and is never stored).
using CacheCell = std::variant<std::monostate, int32_t*, double*, std::string*>;
using CellOf = CacheCell (*)(Applet& applet, ProcessCache& cache);

// One setting of a port: its configuration-file key and load policy, its
// cache cell, and its start-up default if it has one. Defaults are applied in
// the rows' order.
struct SettingRow {
    ConfigurationKey key;
    CellOf cell;
    bool hasDefault;
    double defaultValue;     // Int and Double
    const char* defaultText; // Text
    // Added to the default once per camera index (a camera's own signal).
    double defaultStepPerCamera = 0.0;
};

} // namespace kelo::features
