// A family of features a design may have (the image path, a trigger, the
// lookup table, ...), as the applet base sees it: an id and the steps it
// hooks into the base. Each family brings its roles, its cells, its handler
// rows, tree row groups and value names; the families themselves, their ids
// and the one list that assembles their roles and cells are the
// composition's (features/families/), which the base only names. An
// applet's profile lists the families its design has, and the applet
// resolves and attaches only theirs.
#pragma once

#include <features/framework/ConfigurationKeys.h>
#include <features/framework/Handlers.h>
#include <features/vocabulary/ParameterIds.h>

#include <kelo/applet/CameraContext.h>

#include <cstdint>
#include <span>
#include <vector>

namespace kelo::applet {
class DesignDescriptionReader;
}

namespace kelo::features {

class Applet;
struct AppletProfile;
struct CameraState;
using Camera = kelo::applet::Camera<CameraState>;

// The families' ids, enumerated by the composition (families/Families.h);
// the base uses one as an index below kMaxFamilies.
enum class FamilyId : uint8_t;
inline constexpr size_t kMaxFamilies = 16;

// One camera's section of a load once its setters ran, for the families'
// steps after it.
class AppliedSection {
  public:
    AppliedSection(std::span<const ConfigurationKey> keys, const std::vector<bool>& accepted,
                   const std::vector<KeyValue>& previous)
        : keys(keys), accepted(accepted), previous(previous) {}
    AppliedSection(const AppliedSection&) = delete;
    AppliedSection& operator=(const AppliedSection&) = delete;

    // The section's keys; whether each one's setter took its value (a
    // cached key: whether its cell took it), and what a cached key's cell
    // held before the load, by key index.
    std::span<const ConfigurationKey> keys;
    const std::vector<bool>& accepted;
    const std::vector<KeyValue>& previous;
    // Puts back in the cell of key `index` what it held before the load.
    virtual void restoreCached(size_t index) = 0;

  protected:
    ~AppliedSection() = default;
};

struct Family {
    FamilyId id;
    // The family's setters and getters by id. A row that takes the place of
    // the setter or getter a family listed before gives its parameter says
    // so (HandlerRow::replaces).
    std::span<const HandlerRow> (*handlers)() = nullptr;
    // The family's start values of a new camera's state, before the design
    // is read (they stay where reading it fails); null: the cells' defaults.
    void (*newCamera)(const AppletProfile& profile, CameraState& state) = nullptr;
    // The family's part of the design's description of a camera, read at
    // start-up where the runtime generation has one to read. The families
    // read in the order the profile lists them, camera by camera; a failure
    // throws and ends the reading of every camera. Null: the family reads
    // nothing.
    void (*readDesign)(Applet& applet, const Camera& camera, kelo::applet::DesignDescriptionReader& reader) = nullptr;
    // The family's step for each camera once the design is read (or, in the
    // older generation, prepared); null: none.
    void (*startCamera)(Applet& applet, const Camera& camera) = nullptr;
    // Runs for each camera once a load applied the camera's section, to put
    // back in their bounds values that bound each other where the file's own
    // were refused (the line scan's exposure and delay). False fails the
    // load. Null: nothing to settle.
    bool (*afterLoad)(Applet& applet, const Camera& camera) = nullptr;
    // Whether a value a load only caches (another setter takes it from the
    // cache) is one the parameter's own setter takes: the checks that follow
    // no other parameter. A value refused here leaves the cell as it was.
    // Null: the family leaves its cached keys to the setters that take them.
    bool (*takesCachedValue)(const Applet& applet, int32_t id, const KeyValue& value) = nullptr;
    // Runs for each camera before a load applies the camera's section: the
    // family notes what of its own state its afterSection step may have to
    // put back (the simulator's running width and frame rate). Null:
    // nothing to note.
    void (*beforeSection)(Applet& applet, const Camera& camera) = nullptr;
    // A value a load stores in its cell that is also state of the family's
    // own (the simulator's width and frame rate, which its select mode takes
    // from what the simulator runs with, not from the cells): the family
    // keeps it there too. False refuses the value and leaves the cell as it
    // was. Null: the family keeps nothing beside the cells.
    bool (*storeLoadedValue)(Applet& applet, const Camera& camera, int32_t id, const KeyValue& value) = nullptr;
    // Runs for each camera once the setters of the camera's section ran:
    // puts back what a refused setter would have taken from the cells
    // stored before it (the simulator's sizes and rates when its select mode
    // refused them). Null: nothing to put back.
    void (*afterSection)(Applet& applet, const Camera& camera, AppliedSection& section) = nullptr;
    // Recomputes the bound on the camera's port of a parameter whose range
    // follows other parameters, where the parameter is one the family
    // bounds; false: it is not. A bound that cannot be computed may throw.
    // Null: the family bounds none.
    bool (*updateRange)(Applet& applet, const Camera& camera, Param parameter) = nullptr;
};

} // namespace kelo::features
