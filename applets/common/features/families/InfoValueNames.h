// The tables whose symbols Info's query 4352 resolves, gathered from the
// families that publish them (each family's rows sit with it, the rows
// several share in vocabulary/ValueNameRows.h).
#pragma once

#include <features/areatrigger/AreaTriggerValueNames.h>
#include <features/debug/DebugValueNames.h>
#include <features/imagepath/ImagePathValueNames.h>
#include <features/linescan/LineScanValueNames.h>
#include <features/lut/LookupTableValueNames.h>
#include <features/simulator/CameraSimulatorValueNames.h>
#include <features/vocabulary/ValueNameRows.h>

#include <array>

namespace kelo::features {

// The area applets' tables, in the order a name is first found; an applet
// adds its own pixel formats in front, and the output formats, trigger modes
// and output sources its profile offers take the place of the families'
// (infoEnumNamesOf, AppletDefinition.h).
inline constexpr std::array<ValueNames, 20> sharedInfoValueNames{
    triggerPacketModeRows,
    onOffRows,
    debugWriteFlagRows,
    yesNoRows,
    vantagePointRows,
    outputFormatRows,
    bitAlignmentRows,
    imageSourceRows,
    simulatorPatternRows,
    simulatorSelectModeRows,
    simulatorTriggerModeRows,
    lutTypeRows,
    lutImplementationRows,
    areaTriggerModeRowsPort1,
    triggerStateRows,
    triggerInputSourceRows,
    polarityRows,
    busyRows,
    applyRows,
    triggerOutputSourceRows,
};

// The same for the line-scan applets: their output formats take the place
// of the image path's and their cameras' signals the analysers'
// (LineAppletDefinition.h).
inline constexpr std::array<ValueNames, 23> lineScanInfoValueNames{
    triggerPacketModeRows,
    onOffRows,
    applyRows,
    debugWriteFlagRows,
    yesNoRows,
    lowHighRows,
    vantagePointRows,
    outputFormatRows,
    bitAlignmentRows,
    imageSourceRows,
    simulatorPatternRows,
    simulatorSelectModeRows,
    simulatorTriggerModeRows,
    lutTypeRows,
    lutImplementationRows,
    lineTriggerModeRows,
    imageTriggerModeRows,
    imageTriggerSourceRows,
    inputPolarityRows,
    shaftEncoderModeRows,
    shaftEncoderLeadingRows,
    busyRows,
    analyzerSignalRows,
};

// The image source's, the simulator's and the table's rows in the order
// the 8-bit gray designs' Info finds their names.
inline constexpr ValueNames gray8SimulatorAndTableInfoValueNames[] = {
    imageSourceRows, simulatorPatternRows, onOffRows, simulatorSelectModeRows, simulatorTriggerModeRows,
    lutTypeRows,     lutImplementationRows};

} // namespace kelo::features
