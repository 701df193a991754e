// What an applet's descriptor and Info derive from its profile and the
// family's rows: the event bindings expanded per camera, and the names
// Info's query 4352 resolves.
#pragma once

#include <features/framework/AppletProfile.h>
#include <features/vocabulary/AreaEvents.h>

#include <kelo/applet/InfoAnswers.h>
#include <kelo/core/AppletDescriptor.h>

#include <deque>
#include <span>
#include <string>
#include <vector>

namespace kelo::features {

// Each camera in turn: its own rows, then the shared rows, then its monitor
// rows, with the names expanded for the camera. The bindings point into this
// object, which lives as long as the descriptor.
class CameraEventBindings {
  public:
    CameraEventBindings(const AppletProfile& profile, std::span<const EventRow> own, std::span<const EventRow> shared,
                        std::span<const EventRow> monitor);
    const std::vector<kelo::core::EventBinding>& bindings() const { return list; }

  private:
    void add(const EventRow& row, const AppletProfile& profile, int32_t camera);

    std::deque<std::string> names;
    std::vector<kelo::core::EventBinding> list;
};

// The symbols of the applet's own rows and then of the shared rows, each
// name once (the first value it is listed with).
std::vector<kelo::applet::EnumNameRow> infoEnumNamesOf(ValueNames own, std::span<const ValueNames> shared);

// The same for the applet's profile: its pixel formats, then the family's
// shared rows with the output formats the applet offers in their place.
std::vector<kelo::applet::EnumNameRow> infoEnumNamesOf(const AppletProfile& profile);

} // namespace kelo::features
