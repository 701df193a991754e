// The port sections of an applet's configuration files: the settings rows
// give the keys in file order, what a load does with each, and the cache
// cell behind each key.
#include <features/framework/Applet.h>

#include <features/framework/ConfigurationKeys.h>

#include <cmath>
#include <functional>
#include <string>
#include <variant>

namespace kelo::features {

namespace {

// The simulator's select-mode setter takes the width and the frame rate
// from the simulator state, not from the cache: a loaded width and frame rate
// go there too, or they would never reach the design.

class CameraConfiguration final : public kelo::features::ConfigurationCache {
  public:
    CameraConfiguration(Applet& applet, int32_t camera)
        : applet(applet), state(applet.cameras[static_cast<size_t>(camera)]), savedDesign(state.design) {}

    KeyValue cached(const ConfigurationKey& key) override {
        KeyValue value;
        std::visit(
            [&](auto cell) {
                using Cell = std::remove_pointer_t<decltype(cell)>;
                if constexpr (std::is_same_v<decltype(cell), std::monostate>) {
                } else if constexpr (std::is_same_v<Cell, int32_t>) {
                    value.integer = *cell;
                } else if constexpr (std::is_same_v<Cell, double>) {
                    value.real = *cell;
                } else {
                    value.text = *cell;
                }
            },
            cellOf(key));
        return value;
    }

    bool store(const ConfigurationKey& key, const KeyValue& value) override {
        if (key.onLoad == OnLoad::CachedOnly && !familiesTake(key, value)) {
            return false;
        }
        if (key.id == idOf(Param::FG_CAMERASIMULATOR_WIDTH)) {
            const auto width = static_cast<uint32_t>(value.integer);
            const kelo::applet::SimulatorProfile& simulator = applet.profile.simulator;
            if (width < 1 || width > simulator.maxLinePixels) {
                return false;
            }
            state.design.simulatorWidth = static_cast<int32_t>(kelo::applet::roundUpToGranularity(simulator, width));
        } else if (key.id == idOf(Param::FG_CAMERASIMULATOR_FRAMERATE)) {
            if (!std::isfinite(value.real) || value.real <= 0) {
                return false;
            }
            state.design.simulatorFrameRate = value.real;
        } else if (key.kind == KeyKind::Text && value.text.size() > kelo::features::kConfigurationTextLimit) {
            return false;
        }
        assign(key, value);
        return true;
    }

    void afterApply(std::span<const ConfigurationKey> keys, const std::vector<bool>& accepted,
                    const std::vector<KeyValue>& previous) override {
        // The select mode did not take the loaded geometry: the simulator
        // state goes back to what the design still runs with, and the sizes
        // and rates it would have taken from the cache to what they were.
        for (size_t i = 0; i < keys.size(); ++i) {
            if (keys[i].id == idOf(Param::FG_CAMERASIMULATOR_SELECT_MODE) && !accepted[i]) {
                for (size_t k = 0; k < keys.size(); ++k) {
                    if (keys[k].onLoad == OnLoad::CachedOnly && isSimulatorGeometry(keys[k].id)) {
                        assign(keys[k], previous[k]);
                    }
                }
                state.design.simulatorWidth = savedDesign.simulatorWidth;
                state.design.simulatorFrameRate = savedDesign.simulatorFrameRate;
            }
        }
    }

  private:
    static bool isSimulatorGeometry(int32_t id) {
        for (const Param parameter :
             {Param::FG_CAMERASIMULATOR_WIDTH, Param::FG_CAMERASIMULATOR_LINE_GAP, Param::FG_CAMERASIMULATOR_HEIGHT,
              Param::FG_CAMERASIMULATOR_FRAME_GAP, Param::FG_CAMERASIMULATOR_PIXEL_FREQUENCY,
              Param::FG_CAMERASIMULATOR_LINERATE, Param::FG_CAMERASIMULATOR_FRAMERATE}) {
            if (id == idOf(parameter)) {
                return true;
            }
        }
        return false;
    }

    // A cached key's value is one its own setter takes, as far as the
    // families can tell without the other keys.
    bool familiesTake(const ConfigurationKey& key, const KeyValue& value) const {
        for (const Family* family : applet.profile.families) {
            if (family->takesCachedValue != nullptr && !family->takesCachedValue(applet, key.id, value)) {
                return false;
            }
        }
        return true;
    }

    void assign(const ConfigurationKey& key, const KeyValue& value) {
        std::visit(
            [&](auto cell) {
                using Cell = std::remove_pointer_t<decltype(cell)>;
                if constexpr (std::is_same_v<decltype(cell), std::monostate>) {
                } else if constexpr (std::is_same_v<Cell, int32_t>) {
                    *cell = value.integer;
                } else if constexpr (std::is_same_v<Cell, double>) {
                    *cell = value.real;
                } else {
                    *cell = value.text;
                }
            },
            cellOf(key));
    }

    CacheCell cellOf(const ConfigurationKey& key) {
        // The sections pass the applet's own keys: their rows are known.
        const ConfigurationKey* first = applet.configurationKeys.data();
        const std::less<const ConfigurationKey*> before;
        if (!before(&key, first) && before(&key, first + applet.configurationKeys.size())) {
            return applet.configurationRows[static_cast<size_t>(&key - first)]->cell(applet, state.cache);
        }
        for (const SettingRow& row : applet.profile.settings) {
            if (row.key.id == key.id) {
                return row.cell(applet, state.cache);
            }
        }
        return std::monostate{};
    }

    Applet& applet;
    CameraState& state;
    const kelo::applet::DesignDescription savedDesign;
};

} // namespace

void Applet::writeParameters(Fg_ConfigFileParser& parser) {
    try {
        for (int32_t camera = 0; camera < cameraCount(); ++camera) {
            CameraConfiguration cache(*this, camera);
            writeSection(*this, parser, camera, profile.cameraProcesses[static_cast<size_t>(camera)], configurationKeys,
                         cache);
        }
    } catch (...) {
        // Only an allocation can fail here; the file is then incomplete.
    }
}

bool Applet::readParameters(Fg_ConfigFileParser& parser) {
    try {
        // Both sections are parsed before anything is applied: a file with a
        // missing or unusable key changes nothing.
        std::vector<std::vector<KeyValue>> values(cameras.size());
        for (int32_t camera = 0; camera < cameraCount(); ++camera) {
            if (!kelo::features::parseSection(parser, camera, configurationKeys, values[static_cast<size_t>(camera)])) {
                return false;
            }
        }
        bool allAccepted = true;
        {
            struct Applying {
                bool& flag;
                explicit Applying(bool& flag) : flag(flag) { flag = true; }
                ~Applying() { flag = false; }
            } applying(applyingConfiguration);
            for (int32_t camera = 0; camera < cameraCount(); ++camera) {
                CameraConfiguration cache(*this, camera);
                allAccepted = applySection(*this, profile.cameraProcesses[static_cast<size_t>(camera)],
                                           configurationKeys, values[static_cast<size_t>(camera)], cache) &&
                              allAccepted;
            }
        }
        for (const Family* family : profile.families) {
            if (family->afterLoad == nullptr) {
                continue;
            }
            for (int32_t camera = 0; camera < cameraCount(); ++camera) {
                allAccepted = family->afterLoad(*this, camera) && allAccepted;
            }
        }
        return afterLoad() && allAccepted;
    } catch (...) {
        applyingConfiguration = false;
        return false;
    }
}

} // namespace kelo::features
