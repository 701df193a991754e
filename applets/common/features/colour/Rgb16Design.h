// The RGB designs that take 8 to 16 bits a component and process 14 (the
// one-camera area and line-scan designs): the layout of their colour lookup
// tables, 14 bits in and 16 out, in four banks written R, G, B bank by bank,
// and the bits their pipeline carries. Their pixel formats are
// rgb16PixelFormatRows, their white balance rgbWhiteBalanceRoleNames.
#pragma once

#include <features/colour/RgbValueNameRows.h>
#include <features/colour/RgbWhiteBalance.h>
#include <features/lut/LookupTable.h>

namespace kelo::features {

// Three tables switched on and off together; "[red]", "[green]" and
// "[blue]" files; the processing gain goes up to 16384.
inline constexpr LookupTableProfile kRgb16LookupTable{.entryCount = 16384,
                                                      .bitsIn = 14,
                                                      .bitsOut = 16,
                                                      .colourCount = 3,
                                                      .bankCount = 4,
                                                      .sections = {"[red]", "[green]", "[blue]"},
                                                      .maxProcessingGain = 16384.0,
                                                      .enableSwitch = true};

// Bits a component the pipeline carries: the pixel depth the applets report
// and the cap of the right-aligned shift.
inline constexpr int32_t kRgb16PipelineBits = 16;

} // namespace kelo::features
