/*
 * Entry points of the frame-grabber SDK library "imgsdk5" as an applet binds
 * them by name at run time (libimgsdk5.so here). Every call except the two
 * init entries passes the inner handle first.
 */
#ifndef KELO_PLATFORM_IMGSDK5_H
#define KELO_PLATFORM_IMGSDK5_H

#include "kelo/fg_applet.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The runtime's AppletDescriptor gives sdkLibraryName the literal "libimgsdk5.so" as its default
   instead of this macro, so a change to this name does not reach that default. */
#define IMGSDK5_LIBRARY_NAME "libimgsdk5.so"

/* The two init entries are the only ones here without an inner handle, because they return it;
   they differ only in the trailing flags argument. */
typedef Fg_Struct* (*Fg_InitHandleSlaveAware_fn)(const char* hapName, void* board, void* package, int32_t flags);
typedef Fg_Struct* (*Fg_InitHandle_fn)(const char* hapName, void* board, void* package);
typedef int32_t (*Fg_getLastErrorNumber_fn)(Fg_Struct* inner);
typedef int32_t (*Fg_getParameterIdByName_fn)(Fg_Struct* inner, const char* name);
/* The Fg_getAppletId export passes its second argument through this type unchanged, so the applet
   id it reports is the SDK's and not the descriptor's appletId. */
typedef int32_t (*Fg_getAppletId_fn)(Fg_Struct* inner, const void* ignored);
typedef int32_t (*Fg_setParameter_fn)(Fg_Struct* inner, int32_t id, const void* value, uint32_t dma);
typedef int32_t (*Fg_getParameter_fn)(Fg_Struct* inner, int32_t id, void* value, uint32_t dma);
typedef int32_t (*Fg_setParameterWithType_fn)(Fg_Struct* inner, int32_t id, const void* value, uint32_t dma, int32_t type);
typedef int32_t (*Fg_getParameterWithType_fn)(Fg_Struct* inner, int32_t id, void* value, uint32_t dma, int32_t type);
typedef int32_t (*Fg_freeParameterStringWithType_fn)(Fg_Struct* inner, int32_t id, void* str, uint32_t dma, int32_t type);
typedef int32_t (*Fg_saveConfig_fn)(Fg_Struct* inner, const char* fileName);
typedef int32_t (*Fg_loadConfig_fn)(Fg_Struct* inner, const char* fileName);
typedef int32_t (*Fg_Acquire_fn)(Fg_Struct* inner, uint32_t dma, int64_t count);
typedef int32_t (*Fg_stopAcquire_fn)(Fg_Struct* inner, uint32_t dma);
/* Some entries return 64-bit results; forwardToSdk treats any negative value of either width as a
   failure and then reads the SDK's error number. */
typedef int64_t (*Fg_getLastPicNumberEx_fn)(Fg_Struct* inner, int32_t dma, void* memHandle);
typedef int64_t (*Fg_getLastPicNumberBlockingEx_fn)(Fg_Struct* inner, int64_t picture, int32_t dma, int32_t timeout, void* memHandle);
typedef int32_t (*Fg_FreeGrabber_fn)(Fg_Struct* inner);
typedef int64_t (*Fg_getStatusEx_fn)(Fg_Struct* inner, int32_t param, int64_t data, int32_t dma, void* buffer);
typedef int32_t (*Fg_AcquireEx_fn)(Fg_Struct* inner, int32_t dma, int64_t count, int32_t flag, void* memHandle);
typedef int32_t (*Fg_stopAcquireEx_fn)(Fg_Struct* inner, int32_t dma, void* memHandle, int32_t flag);
/* The Fg_getParameterInfo export checks only that this entry exists and leaves building the node
   to the wrapper. */
typedef ParameterInfoNode* (*Fg_getParameterInfo_fn)(Fg_Struct* inner, int32_t port);
/* The shading entries take three opaque uintptr_t arguments, which the exports pass through
   without reading them. */
typedef void* (*Fg_AllocShading_fn)(Fg_Struct* inner, uintptr_t a, uintptr_t b, uintptr_t c);
typedef int32_t (*Fg_FreeShading_fn)(Fg_Struct* inner, uintptr_t a, uintptr_t b, uintptr_t c);
typedef int32_t (*Shad_GetMaxLine_fn)(Fg_Struct* inner, uintptr_t a, uintptr_t b, uintptr_t c);
typedef int32_t (*Shad_SetSubValueLine_fn)(Fg_Struct* inner, uintptr_t a, uintptr_t b, uintptr_t c, float value);
typedef int32_t (*Shad_SetMultValueLine_fn)(Fg_Struct* inner, uintptr_t a, uintptr_t b, uintptr_t c, float value);
typedef int32_t (*Shad_SetFixedPatternNoiseLine_fn)(Fg_Struct* inner, uintptr_t a, uintptr_t b, uintptr_t c, int32_t value);
typedef int32_t (*Shad_GetAccess_fn)(Fg_Struct* inner, uintptr_t a, uintptr_t b, uintptr_t c);
typedef int32_t (*Shad_FreeAccess_fn)(Fg_Struct* inner, uintptr_t a, uintptr_t b, uintptr_t c);
typedef int32_t (*Shad_WriteActLine_fn)(Fg_Struct* inner, uintptr_t a, uintptr_t b, uintptr_t c);

/* SDK-owned parameter ids that applets touch on the inner handle. */
enum {
    /* These ids are numbered by the SDK and apply to the inner handle, apart from the applet's own
       row ids such as FG_PARAM_DESCR_ID 24114. */
    SDK_FG_TIMEOUT = 600,
    SDK_FG_APC_STOP_TIMEOUT = 601,
    SDK_FG_NR_OF_DMAS = 3050,
    SDK_FG_NR_OF_CAMS = 3060,
    SDK_FG_NR_OF_PROCESSES = 3070,
    SDK_FG_DMA_PORT = 3080,
    SDK_FG_CAM_PORT = 3090,
    SDK_FG_TRANSFER_LEN = 5210,
    SDK_FG_DMASTATUS = 24092
};

#ifdef __cplusplus
}
#endif

#endif
