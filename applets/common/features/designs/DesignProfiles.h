// The parts of a profile a design fixes for every applet built on it, laid
// over the applet's own values: the 14-to-16-bit gray and RGB pipelines and
// the one camera over four links.
#pragma once

#include <features/designs/Rgb16Design.h>
#include <features/families/AppletProfile.h>
#include <features/imagepath/GrayValueNameRows.h>
#include <features/imagepath/TwoBankFillLevel.h>
#include <features/lut/GrayLookupTable.h>

namespace kelo::features {

// The gray 14-to-16-bit designs (one or two cameras, area or line scan):
// mono camera formats, gray output formats, the gray table whose banks are
// the camera's roles (the applet's table), 16 bits a pixel (FG_PIXELDEPTH and
// the right-aligned shift's cap) and no colour phase.
inline AppletProfile grayDesignProfile(AppletProfile profile) {
    profile.base.cameraRoleNames = grayLutBankRoleNames(profile.lookupTable.bankCount);
    profile.imagePath.pixelFormats = grayPixelFormatRows;
    profile.imagePath.pipelineBits = 16;
    profile.whiteBalance = kNoColourPhase;
    profile.imagePath.outputFormats = grayOutputFormatRows;
    return profile;
}

// The RGB 14-to-16-bit designs: RGB camera formats, the white balance's
// roles, the three tables and no colour phase.
inline AppletProfile rgb16DesignProfile(AppletProfile profile) {
    profile.base.cameraRoleNames = rgbWhiteBalanceRoleNames;
    profile.imagePath.pixelFormats = rgb16PixelFormatRows;
    profile.lookupTable = kRgb16LookupTable;
    profile.imagePath.pipelineBits = kRgb16PipelineBits;
    profile.whiteBalance = kNoColourPhase;
    return profile;
}

// One camera over four links: a sensor width is taken only while the
// link's pixel parallelism reads, and the image buffer spans two DRAM banks.
inline AppletProfile fourLinkCameraProfile(AppletProfile profile) {
    profile.imagePath.sensorWidthReadsParallelism = true;
    profile.imagePath.bufferFillLevel = &twoBankBufferFillLevel;
    return profile;
}

} // namespace kelo::features
