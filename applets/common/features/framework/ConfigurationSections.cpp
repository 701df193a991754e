// The port sections of an applet's configuration files: the settings rows
// give the keys in file order, what a load does with each, and the cache
// cell behind each key.
#include <features/framework/Applet.h>

#include <features/framework/ConfigurationKeys.h>

#include <functional>
#include <string>
#include <variant>

namespace kelo::features {

namespace {

// A camera's cells by key, for the load and the save; what the families
// keep beside the cells follows through their load steps.
class CameraConfiguration final : public kelo::features::ConfigurationCache {
  public:
    CameraConfiguration(Applet& applet, int32_t camera)
        : applet(applet), camera(applet.camera(camera)), cache(cacheOf(this->camera.state)) {}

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
        if (key.kind == KeyKind::Text && value.text.size() > kelo::features::kConfigurationTextLimit) {
            return false;
        }
        for (const Family* family : applet.frame.families) {
            if (family->storeLoadedValue != nullptr && !family->storeLoadedValue(applet, camera, key.id, value)) {
                return false;
            }
        }
        assign(key, value);
        return true;
    }

    // Before the section is applied: the families note what their steps
    // after it may put back.
    void beforeApply() {
        for (const Family* family : applet.frame.families) {
            if (family->beforeSection != nullptr) {
                family->beforeSection(applet, camera);
            }
        }
    }

    void afterApply(std::span<const ConfigurationKey> keys, const std::vector<bool>& accepted,
                    const std::vector<KeyValue>& previous) override {
        Applied section(*this, keys, accepted, previous);
        for (const Family* family : applet.frame.families) {
            if (family->afterSection != nullptr) {
                family->afterSection(applet, camera, section);
            }
        }
    }

  private:
    class Applied final : public AppliedSection {
      public:
        Applied(CameraConfiguration& configuration, std::span<const ConfigurationKey> keys,
                const std::vector<bool>& accepted, const std::vector<KeyValue>& previous)
            : AppliedSection(keys, accepted, previous), configuration(configuration) {}
        void restoreCached(size_t index) override { configuration.assign(keys[index], previous[index]); }

      private:
        CameraConfiguration& configuration;
    };

    // A cached key's value is one its own setter takes, as far as the
    // families can tell without the other keys.
    bool familiesTake(const ConfigurationKey& key, const KeyValue& value) const {
        for (const Family* family : applet.frame.families) {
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
            return applet.configurationRows[static_cast<size_t>(&key - first)]->cell(applet, cache);
        }
        for (const SettingRow& row : applet.frame.settings) {
            if (row.key.id == key.id) {
                return row.cell(applet, cache);
            }
        }
        return std::monostate{};
    }

    Applet& applet;
    Camera camera;
    ProcessCache& cache;
};

} // namespace

void Applet::writeParameters(Fg_ConfigFileParser& parser) {
    try {
        for (int32_t camera = 0; camera < cameraCount(); ++camera) {
            CameraConfiguration cache(*this, camera);
            writeSection(*this, parser, camera, frame.cameraProcesses[static_cast<size_t>(camera)], configurationKeys,
                         cache);
        }
    } catch (...) {
        // Only an allocation can fail here; the file is then incomplete.
    }
}

bool Applet::readParameters(Fg_ConfigFileParser& parser) {
    try {
        // Every camera's section is parsed before anything is applied: a file
        // with a missing or unusable key changes nothing.
        std::vector<std::vector<KeyValue>> values(cameras.size());
        for (int32_t camera = 0; camera < cameraCount(); ++camera) {
            if (!kelo::features::parseSection(parser, camera, configurationKeys, values[static_cast<size_t>(camera)])) {
                return false;
            }
        }
        bool allAccepted = true;
        for (int32_t camera = 0; camera < cameraCount(); ++camera) {
            CameraConfiguration cache(*this, camera);
            cache.beforeApply();
            allAccepted = applySection(*this, frame.cameraProcesses[static_cast<size_t>(camera)], configurationKeys,
                                       values[static_cast<size_t>(camera)], cache) &&
                          allAccepted;
        }
        for (const Family* family : frame.families) {
            if (family->afterLoad == nullptr) {
                continue;
            }
            for (int32_t camera = 0; camera < cameraCount(); ++camera) {
                allAccepted = family->afterLoad(*this, this->camera(camera)) && allAccepted;
            }
        }
        for (int32_t camera = 0; camera < cameraCount(); ++camera) {
            allAccepted = afterLoad(this->camera(camera)) && allAccepted;
        }
        return allAccepted;
    } catch (...) {
        return false;
    }
}

} // namespace kelo::features
