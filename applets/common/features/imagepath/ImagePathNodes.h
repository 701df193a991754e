// The image path's tree row groups: pixel format and trigger packets, sensor
// geometry, the window, the buffer and image selector, the output format and
// the miscellaneous rows.
#pragma once

#include <features/framework/NodeTable.h>
#include <features/imagepath/CameraPort.h>
#include <features/imagepath/ImagePathValueNames.h>
#include <features/imagepath/ImageSelectorLimits.h>
#include <features/maths/ImageGeometry.h>

namespace kelo::features {

// The pixel format and the trigger packets.
template <size_t N> constexpr void addCoaXPressNodes(NodeTable<N>& t, kelo::applet::ValueNames pixelFormats) {
    // The caller passes the rows, so each design publishes only the pixel formats it was given
    // rather than one fixed list.
    t.enumeration(TreeCategory::CoaXPress, Param::FG_PIXELFORMAT, "Pixel Format", pixelFormats);
    // Two rows, Standard (0) and Rising Edge Only (1); any other value, such as 2, has no row.
    t.enumeration(TreeCategory::CoaXPress, Param::FG_CXP_TRIGGER_PACKET_MODE, "CXP Trigger Packet Mode",
                  triggerPacketModeRows);
}

// Vantage point and sensor width, where the design's buffer takes them.
template <size_t N> constexpr void addSensorGeometryNodes(NodeTable<N>& t, const kelo::features::GeometryProfile& g) {
    // Top-Left is 0 and Top-Right 1; Top-Right mirrors the window in x, and a mirrored window must
    // then fit inside the sensor width.
    t.enumeration(TreeCategory::SensorGeometry, Param::FG_VANTAGEPOINT, "Vantage Point", vantagePointRows, 3);
    // Bounds come from the geometry profile with a step of 1, unlike the window rows, which step
    // by the profile's horizontal or vertical step.
    t.uint32(TreeCategory::SensorGeometry, Param::FG_SENSORWIDTH, "Sensor Width", g.minSensorWidth, g.maxSensorWidth, 1,
             "pixel", 3, 2);
}

// The window; the older designs publish a Y offset up to 2^24.
template <size_t N>
constexpr void addRoiNodes(NodeTable<N>& t, const kelo::features::GeometryProfile& g, uint32_t maxYOffset) {
    using C = TreeCategory;
    // These are the bounds published at start; after a setter succeeds, updateImagePathRange
    // lowers the maximum from the other cached values, and the same happens for the height and
    // both offsets.
    t.uint32(C::Roi, Param::FG_WIDTH, "Width", g.minWidth, g.maxLineEnd, g.horizontalStep, "pixel", 3, 2);
    t.uint32(C::Roi, Param::FG_HEIGHT, "Height", g.minHeight, g.maxFrameEnd, g.verticalStep, "pixel", 3, 2);
    // The offset's ceiling leaves room for the narrowest window: with a line end of 16384 and a
    // minimum width of 32, the maximum is 16352.
    t.uint32(C::Roi, Param::FG_XOFFSET, "XOffset", 0, g.maxLineEnd - g.minWidth, g.horizontalStep, "pixel", 3, 2);
    // Unlike the x offset's, this maximum comes straight from the caller instead of being derived
    // from the profile.
    t.uint32(C::Roi, Param::FG_YOFFSET, "YOffset", 0, maxYOffset, g.verticalStep, "pixel", 3, 2);
}

// The image buffer's fill level and overflow, and the image selector.
template <size_t N> constexpr void addBufferNodes(NodeTable<N>& t) {
    using C = TreeCategory;
    // A percentage from 0 to 100 in steps of 1.
    t.uint32(C::Overflow, Param::FG_FILLLEVEL, "Buffer fill level", 0, 100, 1, "%", 1, 1);
    // A flag, 0 or 1.
    t.uint32(C::Overflow, Param::FG_OVERFLOW, "Buffer overflow", 0, 1, 1, "", 1, 1);
    // Published from the same constants the image selector's setters check, so the tree and the
    // setters accept the same period range.
    t.uint32(C::ImageSelector, Param::FG_IMG_SELECT_PERIOD, "Image select period", kMinImageSelectPeriod,
             kMaxImageSelectPeriod, 1, "image", 7, 1);
    // The published ceiling is the largest period minus one; a phase at or above the current
    // period is still refused by the setter, because this range never changes.
    t.uint32(C::ImageSelector, Param::FG_IMG_SELECT, "Image select", 0, kMaxImageSelect, 1, "image", 7, 1);
}

// The output format; the older designs have no right shift.
template <size_t N>
constexpr void addOutputFormatNodes(NodeTable<N>& t, kelo::applet::ValueNames formats,
                                    kelo::applet::ValueNames alignments, bool bitShift) {
    using C = TreeCategory;
    // The caller supplies the format rows, so the codes offered may be the profile's own list or
    // the family's.
    t.enumeration(C::OutputFormat, Param::FG_FORMAT, "Output Format", formats, 3);
    t.enumeration(C::OutputFormat, Param::FG_BITALIGNMENT, "Alignment", alignments);
    // Fixed at 0 to 128 bits, because updateImagePathRange has no case for this parameter.
    t.uint32(C::OutputFormat, Param::FG_PIXELDEPTH, "Pixel Depth", 0, 128, 1, "bit", 1, 1);
    // Without the flag the row is never added, so the tree then has no Bit Shift Right node at
    // all.
    if (bitShift) {
        // 15 is only the starting maximum: updateImagePathRange sets it to the output format's
        // bits per component minus one, e.g. 11 for Color 36bit.
        t.uint32(C::OutputFormat, Param::FG_CUSTOM_BIT_SHIFT_RIGHT, "Bit Shift Right", 0, 15, 1, "bit", 7, 2);
    }
}

// Timeout, the applet's identity, the DMA and camera status and the board's
// system monitor.
template <size_t N> constexpr void addMiscellaneousNodes(NodeTable<N>& t) {
    using C = TreeCategory;
    // Bounds come from the timeout constants, in whole seconds.
    t.uint32(C::Miscellaneous, Param::FG_TIMEOUT, "Timeout", kMinTimeoutSeconds, kMaxTimeoutSeconds, 1, "seconds", 7,
             1);
    // Minimum, maximum and step are all zero here, as on the revision and DMA status rows; the
    // profile's appletVersion and appletRevision hold the values the applet reports.
    t.uint32(C::Miscellaneous, Param::FG_APPLET_VERSION, "Applet version", 0, 0, 0, "", 1, 1);
    t.uint32(C::Miscellaneous, Param::FG_APPLET_REVISION, "Applet revision", 0, 0, 0, "", 1, 1);
    t.text(C::Miscellaneous, Param::FG_APPLET_ID, "Applet Id", "", 1);
    t.text(C::Miscellaneous, Param::FG_APPLET_BUILD_TIME, "Build Time", "", 1);
    // The text defaults to the pattern *.hap, unlike the empty defaults of the two rows above.
    t.text(C::Miscellaneous, Param::FG_HAP_FILE, "HAP file", "*.hap", 1);
    t.uint32(C::Miscellaneous, Param::FG_DMASTATUS, "DMA Status", 0, 0, 0, "", 1, 1);
    t.uint32(C::Miscellaneous, Param::FG_CAMSTATUS, "Camera Status", 0, 1, 1, "", 1, 1);
    t.uint32(C::Miscellaneous, Param::FG_CAMSTATUS_EXTENDED, "Camera Status Extended", 0, 255, 1, "", 1, 1);
    // Only these four fields differ between the system monitor's real-valued rows; the loop below
    // supplies the shared maximum and step.
    struct Monitor {
        Param parameter;
        const char* display;
        double minimum;
        const char* unit;
    };
    // Temperatures take a minimum of 0; voltages and board power take -1000.
    constexpr Monitor kMonitors[] = {
        {Param::FG_SYSTEMMONITOR_FPGA_TEMPERATURE, "FGPA Temperature", 0, "Celsius"},
        {Param::FG_SYSTEMMONITOR_FPGA_VCC_INT, "FGPA Vcc Int", -1000, "V"},
        {Param::FG_SYSTEMMONITOR_FPGA_VCC_AUX, "FGPA Vcc Aux", -1000, "V"},
        {Param::FG_SYSTEMMONITOR_BOARD_POWER, "Board Power", -1000, "W"},
        {Param::FG_SYSTEMMONITOR_CXP_CHIP_TEMPERATURE, "CXP Chip Temperature", 0, "Celsius"},
        {Param::FG_SYSTEMMONITOR_RAM_CHIP_TEMPERATURE, "RAM Chip Temperature", 0, "Celsius"},
        {Param::FG_SYSTEMMONITOR_CXP_POWER_REGULATOR_TEMPERATURE, "CXP Power Regulator Temperature", 0, "Celsius"},
        {Param::FG_SYSTEMMONITOR_POWER_REGULATOR_TEMPERATURE, "Power Regulator Temperature", 0, "Celsius"},
    };
    // Each monitor row gets the same maximum of 1000 and a step of 0.
    for (const Monitor& m : kMonitors) {
        t.real(C::Miscellaneous, m.parameter, m.display, m.minimum, 1000, 0, m.unit, 1, 1);
    }
    // The only 64-bit row, because its maximum does not fit a uint32 row.
    t.uint64(C::Miscellaneous, Param::FG_SYSTEMMONITOR_FPGA_DNA, "FPGA DNA", 0, 144115188075855871u, 0, 1, 1);
    // These two rows take a unit but no bounds, unlike the monitor rows above.
    t.doubleField(C::Miscellaneous, Param::FG_SYSTEMMONITOR_CHANNEL_CURRENT, "Channel Current", "A");
    t.doubleField(C::Miscellaneous, Param::FG_SYSTEMMONITOR_CHANNEL_VOLTAGE, "Channel Voltage", "V");
}

} // namespace kelo::features
