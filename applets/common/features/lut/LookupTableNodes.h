// The lookup table's tree row group.
#pragma once

#include <features/framework/NodeTable.h>
#include <features/lut/LookupTable.h>
#include <features/lut/LookupTableValueNames.h>
#include <features/vocabulary/ValueNameRows.h>

namespace kelo::features {

// The lookup table (one gray or three colour tables), its switch where the
// design has one, and the processing that computes it.
template <size_t N> constexpr void addLookupTableNodes(NodeTable<N>& t, const LookupTableProfile& lut) {
    using C = TreeCategory;
    t.enumeration(C::AppletProperties, Param::FG_LUT_IMPLEMENTATION_TYPE, "LUT Implementation Type",
                  lutImplementationRows, 1);
    t.uint32(C::AppletProperties, Param::FG_LUT_IN_BITS, "LUT In Bits", 0, 0, 0, "bit", 1, 1);
    t.uint32(C::AppletProperties, Param::FG_LUT_OUT_BITS, "LUT Out Bits", 0, 0, 0, "bit", 1, 1);
    // The switch node exists only where the profile has one, matching the enableSwitch test in
    // processingAccessOf.
    if (lut.enableSwitch) {
        t.enumeration(C::LookupTable, Param::FG_LUT_ENABLE, "Enabled", onOffRows);
    }
    t.enumeration(C::LookupTable, Param::FG_LUT_TYPE, "Type", lutTypeRows);
    // The tables' value bound: with bitsOut 8 this is 255, the same bound setLookupTableEntry and
    // setLookupTableSlice enforce.
    const uint32_t maximum = static_cast<uint32_t>(lut.maxOut());
    // A gray profile gets one FG_LUT_VALUE node, served by the red table's handlers; a colour
    // profile gets three nodes.
    if (lut.colourCount == 1) {
        t.uint32Field(C::LookupTable, Param::FG_LUT_VALUE, "LUT Values", lut.entryCount, maximum);
    } else {
        t.uint32Field(C::LookupTable, Param::FG_LUT_VALUE_RED, "Red LUT Values", lut.entryCount, maximum);
        t.uint32Field(C::LookupTable, Param::FG_LUT_VALUE_GREEN, "Green LUT Values", lut.entryCount, maximum);
        t.uint32Field(C::LookupTable, Param::FG_LUT_VALUE_BLUE, "Blue LUT Values", lut.entryCount, maximum);
    }
    t.text(C::LookupTable, Param::FG_LUT_CUSTOM_FILE, "Load File", "*.lut", 7);
    t.text(C::LookupTable, Param::FG_LUT_SAVE_FILE, "Save File", "*.lut", 7);
    // Offset and gamma use the same limits as processingRange, so tree and setters agree on the
    // range.
    t.real(C::Processing, Param::FG_PROCESSING_OFFSET, "Offset", -kMaxProcessingOffset, kMaxProcessingOffset, kFineStep,
           "", 7, 1);
    // Gain's upper bound is the profile's maxProcessingGain, as in processingRange.
    t.real(C::Processing, Param::FG_PROCESSING_GAIN, "Gain", 0, lut.maxProcessingGain, kFineStep, "", 7, 1);
    t.real(C::Processing, Param::FG_PROCESSING_GAMMA, "Gamma", -kMaxProcessingGamma, kMaxProcessingGamma, kFineStep, "",
           7, 1);
    t.enumeration(C::Processing, Param::FG_PROCESSING_INVERT, "Invert", onOffRows);
}

} // namespace kelo::features
