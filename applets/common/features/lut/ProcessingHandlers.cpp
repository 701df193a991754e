// Setters and getters of the processing table's inputs: offset, gain, gamma
// and invert.
#include <features/families/ComposedApplet.h>
#include <features/framework/CellHandlers.h>
#include <features/lut/LookupTable.h>

namespace kelo::features {

namespace {

// Each row pairs a processing parameter's id with a setter that reads a double (an int32_t for
// invert) and hands it to its set function, and with a getter that returns the matching cached
// LookupTableCells field.
const HandlerRow kRows[] = {
    {idOf(Param::FG_PROCESSING_OFFSET), &setThrough<double, &setProcessingOffset>,
     &getCached<&LookupTableCells::FG_PROCESSING_OFFSET>},
    {idOf(Param::FG_PROCESSING_GAIN), &setThrough<double, &setProcessingGain>,
     &getCached<&LookupTableCells::FG_PROCESSING_GAIN>},
    {idOf(Param::FG_PROCESSING_GAMMA), &setThrough<double, &setProcessingGamma>,
     &getCached<&LookupTableCells::FG_PROCESSING_GAMMA>},
    {idOf(Param::FG_PROCESSING_INVERT), &setThrough<int32_t, &setProcessingInvert>,
     &getCached<&LookupTableCells::FG_PROCESSING_INVERT>},
};

} // namespace

// The span views the static row array, so it stays valid as long as the program runs and never
// copies the rows.
std::span<const HandlerRow> processingHandlers() {
    return kRows;
}

} // namespace kelo::features
