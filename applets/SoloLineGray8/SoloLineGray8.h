// SoloLineGray8: one 8-bit gray line-scan camera (process 0, DMA 0, port A)
// with its line trigger in the camera pipeline and a small trigger I/O block
// (process 1: two digital outputs and the input status), on the older
// runtime. The applet base and the families do most of the work; this applet
// adds the window over its two DRAM banks with the line mirror, the mirror
// switch, the digital I/O and the codes its trigger module takes for the
// trigger inputs.
#pragma once

#include "ParameterTables.h"

#include <features/families/ComposedApplet.h>

#include <cstdint>
#include <span>

namespace kelo::sololinegray8 {

inline constexpr int32_t kCameraCount = 1;

#include <features/framework/AppletDeclarations.inc>

std::span<const kelo::features::HandlerRow> ownHandlers();

class SoloLineGray8 final : public kelo::features::Applet {
  public:
    explicit SoloLineGray8(const kelo::core::AppletDescriptor& descriptor) : Applet(descriptor, appletProfile()) {}

    QvAccess qv() { return QvAccess(*this, qvIds); }

    // Whether the line mirror reverses each line (FG_REVERSE_X).
    int32_t reverseX = 0;
};

inline SoloLineGray8& line8(kelo::features::Applet& applet) {
    return static_cast<SoloLineGray8&>(applet);
}

} // namespace kelo::sololinegray8
