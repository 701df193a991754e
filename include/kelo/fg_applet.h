/*
 * Public C interface of every frame-grabber applet: result codes, value
 * types, the records with a fixed layout, and the exported functions.
 *
 * The simulated SDK shares this header: it exports entry points of the same
 * names and shapes (taking its own inner handle where an applet takes the
 * SDK's grabber record).
 */
#ifndef KELO_FG_APPLET_H
#define KELO_FG_APPLET_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Result codes (all negative; 0 is success) ------------------------ */
enum {
    FG_OK = 0,
    FG_GENERIC_ERROR = -1,                /* shading image not written, no shading back end */
    FG_ERROR_NOT_AVAILABLE = -12,         /* SDK entry / inner handle missing, read-only set */
    FG_ERROR_PACKAGE = -100,              /* hardware-applet package cannot be opened */
    FG_ERROR_BUFFER_TOO_SMALL = -500,     /* caller buffer too small, allocation failure */
    FG_ERROR_NULL_HANDLE = -2001,         /* null applet handle */
    FG_ERROR_SHADING_BUFFER = -2020,      /* shading work buffer cannot be allocated */
    FG_ERROR_LIBRARY = -2031,             /* SDK library or entry missing, mode not supported */
    FG_ERROR_INVALID_PARAMETER = -2070,   /* null value, unknown id, process or DMA */
    FG_ERROR_INVALID_FORMAT = -2075,      /* invalid pixel format, port or mode */
    FG_ERROR_FILE_MISSING = -2076,        /* configuration file missing or not ".mcf" */
    FG_ERROR_WRONG_TYPE = -2078,          /* string release with a wrong type, downscale misfit */
    FG_ERROR_TIMING = -2079,              /* trigger timing not compatible */
    FG_ERROR_NOT_SUPPORTED = -2130,       /* operation not supported */
    FG_ERROR_CONFIG_REJECTED = -5000,     /* configuration file rejected */
    FG_ERROR_FILE_WRITE = -5001,          /* configuration or LUT file cannot be written */
    FG_ERROR_VALUE_RANGE = -6000,         /* value outside range or enumeration */
    FG_ERROR_VALUE_STEP = -7080,          /* window width, height or offset not a multiple of its step */
    FG_ERROR_KEY_MISSING = -8000          /* configuration parser: key not found (internal) */
};

/* ---- Value types ---------------------------------------------------- */
enum {
    FG_TYPE_INT32 = 1,
    FG_TYPE_UINT32 = 2,
    FG_TYPE_INT64 = 3,
    FG_TYPE_UINT64 = 4,
    FG_TYPE_DOUBLE = 5,
    FG_TYPE_CHAR_BUFFER = 6,   /* text written into the caller's buffer */
    FG_TYPE_STRING_HANDOUT = 22, /* text handed out; released by Fg_freeParameterStringWithType */
    FG_TYPE_FIELD_ACCESS = 0x1000,
    FG_TYPE_INDEXED_VALUE = 0x1002,
    FG_TYPE_INDEXED_DOUBLE = 0x1005
};

/* ---- Records of array parameters ------------------------------------ */
typedef struct IndexedValue {
    uint32_t value;
    uint32_t index;
} IndexedValue;

typedef struct IndexedValue64 {
    uint64_t value;
    uint32_t index;
} IndexedValue64;

typedef struct IndexedDouble {
    double value;
    uint32_t index;
} IndexedDouble;

/* kinds 1 and 2 carry 32-bit elements, 3 to 5 carry 64-bit elements */
typedef struct FieldAccess {
    int32_t kind;
    uint32_t index;
    uint32_t count;
    void* data;
} FieldAccess;

/* ---- Parameter-info node (exchanged record, fixed 128-byte layout) -- */
enum {
    PI_NODE_CATEGORY = 0,
    PI_NODE_UINT32 = 1,
    PI_NODE_ENUMERATION = 3,
    PI_NODE_STRING = 5,
    PI_NODE_DOUBLE = 6,
    PI_NODE_UINT32_FIELD = 7,
    PI_NODE_DOUBLE_FIELD = 8,
    PI_NODE_UINT64 = 9,
    PI_NODE_INT32 = 11,
    PI_NODE_INT64 = 12,
    PI_NODE_TYPE13_FIELD = 13
};

enum { PI_ACCESS_RO = 1, PI_ACCESS_RW3 = 3, PI_ACCESS_RW = 7 };

typedef struct ParameterInfoNode ParameterInfoNode;

struct ParameterInfoNode {
    int32_t type;
    int32_t childIndex;
    char* displayName;
    char* name;
    int32_t access;
    int32_t aux;
    int32_t visible;
    int32_t id;
    union {
        struct {
            int32_t childCount;
            ParameterInfoNode** children;
            int32_t nextChildIndex;
        } category;
        struct {
            uint32_t min, max, inc, value;
        } u32;
        struct {
            int32_t min, max, inc, value;
        } i32;
        struct {
            uint64_t min, max, inc, value;
        } u64;
        struct {
            int64_t min, max, inc, value;
        } i64;
        struct {
            double min, max, inc, value;
        } dbl;
        struct {
            int32_t entryCount;
            char** entryTexts;
            int32_t* entryValues;
            int32_t value;
            char** entrySymbols;
        } enumeration;
        struct {
            int32_t zero;
            char* text;
        } string;
        struct {
            uint32_t min, max;
            int32_t elementCount;
            int32_t index;
            uint32_t value;
        } u32Field;
        struct {
            double min, max;
            int32_t elementCount;
            int32_t index;
            double value;
        } dblField;
        unsigned char raw[40];
    } v;
    ParameterInfoNode* next;
    ParameterInfoNode* previous;
    int32_t depth;
    int32_t reserved1;
    char* parentName;
    char* unit;
    int32_t port;
    int32_t reserved2;
};

#if defined(__cplusplus)
static_assert(sizeof(ParameterInfoNode) == 128, "ParameterInfoNode is a 128-byte record");
static_assert(offsetof(ParameterInfoNode, childIndex) == 4, "layout");
static_assert(offsetof(ParameterInfoNode, displayName) == 8, "layout");
static_assert(offsetof(ParameterInfoNode, name) == 16, "layout");
static_assert(offsetof(ParameterInfoNode, access) == 24, "layout");
static_assert(offsetof(ParameterInfoNode, aux) == 28, "layout");
static_assert(offsetof(ParameterInfoNode, visible) == 32, "layout");
static_assert(offsetof(ParameterInfoNode, id) == 36, "layout");
static_assert(offsetof(ParameterInfoNode, v) == 40, "layout");
static_assert(offsetof(ParameterInfoNode, v.category.children) == 48, "layout");
static_assert(offsetof(ParameterInfoNode, v.category.nextChildIndex) == 56, "layout");
static_assert(offsetof(ParameterInfoNode, v.u32.value) == 52, "layout");
static_assert(offsetof(ParameterInfoNode, v.u64.max) == 48, "layout");
static_assert(offsetof(ParameterInfoNode, v.u64.value) == 64, "layout");
static_assert(offsetof(ParameterInfoNode, v.dbl.inc) == 56, "layout");
static_assert(offsetof(ParameterInfoNode, v.enumeration.entryTexts) == 48, "layout");
static_assert(offsetof(ParameterInfoNode, v.enumeration.entryValues) == 56, "layout");
static_assert(offsetof(ParameterInfoNode, v.enumeration.value) == 64, "layout");
static_assert(offsetof(ParameterInfoNode, v.enumeration.entrySymbols) == 72, "layout");
static_assert(offsetof(ParameterInfoNode, v.string.text) == 48, "layout");
static_assert(offsetof(ParameterInfoNode, v.u32Field.elementCount) == 48, "layout");
static_assert(offsetof(ParameterInfoNode, v.u32Field.index) == 52, "layout");
static_assert(offsetof(ParameterInfoNode, v.u32Field.value) == 56, "layout");
static_assert(offsetof(ParameterInfoNode, v.dblField.elementCount) == 56, "layout");
static_assert(offsetof(ParameterInfoNode, v.dblField.index) == 60, "layout");
static_assert(offsetof(ParameterInfoNode, v.dblField.value) == 64, "layout");
static_assert(offsetof(ParameterInfoNode, next) == 80, "layout");
static_assert(offsetof(ParameterInfoNode, previous) == 88, "layout");
static_assert(offsetof(ParameterInfoNode, depth) == 96, "layout");
static_assert(offsetof(ParameterInfoNode, parentName) == 104, "layout");
static_assert(offsetof(ParameterInfoNode, unit) == 112, "layout");
static_assert(offsetof(ParameterInfoNode, port) == 120, "layout");
static_assert(sizeof(FieldAccess) == 24, "FieldAccess layout");
static_assert(sizeof(IndexedValue) == 8, "IndexedValue layout");
static_assert(sizeof(IndexedValue64) == 16, "IndexedValue64 layout");
static_assert(sizeof(IndexedDouble) == 16, "IndexedDouble layout");
#endif

/* ---- The SDK's grabber record --------------------------------------- */
/* Owned by the SDK; an applet reads and clears only the first field, the
 * pointer to its wrapper. */
typedef struct Fg_Struct {
    void* applet;
} Fg_Struct;

/* ---- Direct-access id spaces ---------------------------------------- */
enum { DirectRegisterIdOffset = 1000000, DirectQvIdOffset = 2000000 };

/* ---- Exported applet interface -------------------------------------- */
#if defined(_WIN32)
#define FG_APPLET_EXPORT __declspec(dllexport)
#else
#define FG_APPLET_EXPORT __attribute__((visibility("default")))
#endif

#ifndef FG_APPLET_NO_PROTOTYPES
FG_APPLET_EXPORT void* Std_entry(void* board, int32_t* result, int32_t flags);
FG_APPLET_EXPORT int32_t Info(int32_t query, uint32_t index, uint32_t subIndex, void* value, void* data);
FG_APPLET_EXPORT int32_t Fg_getAppletId(Fg_Struct* fg, const void* ignored);
FG_APPLET_EXPORT int32_t Fg_setParameterWithType(Fg_Struct* fg, int32_t id, const void* value, uint32_t dma, int32_t type);
FG_APPLET_EXPORT int32_t Fg_getParameterWithType(Fg_Struct* fg, int32_t id, void* value, uint32_t dma, int32_t type);
FG_APPLET_EXPORT int32_t Fg_freeParameterStringWithType(Fg_Struct* fg, int32_t id, void* str, uint32_t dma, int32_t type);
FG_APPLET_EXPORT int32_t Fg_getNrOfParameter(Fg_Struct* fg);
FG_APPLET_EXPORT const char* Fg_getParameterName(Fg_Struct* fg, int32_t index);
FG_APPLET_EXPORT int32_t Fg_getParameterId(Fg_Struct* fg, int32_t index);
FG_APPLET_EXPORT int32_t Fg_getParameterIdByName(Fg_Struct* fg, const char* name);
FG_APPLET_EXPORT int64_t Fg_getStatusEx(Fg_Struct* fg, int32_t param, int64_t data, int32_t dma, void* buffer);
FG_APPLET_EXPORT int32_t Fg_saveConfig(Fg_Struct* fg, const char* fileName);
FG_APPLET_EXPORT int32_t Fg_loadConfig(Fg_Struct* fg, const char* fileName);
FG_APPLET_EXPORT int32_t Fg_AcquireEx(Fg_Struct* fg, int32_t dma, int64_t count, int32_t flag, void* memHandle);
FG_APPLET_EXPORT int32_t Fg_stopAcquireEx(Fg_Struct* fg, int32_t dma, void* memHandle, int32_t flag);
FG_APPLET_EXPORT int64_t Fg_getLastPicNumberEx(Fg_Struct* fg, int32_t dma, void* memHandle);
FG_APPLET_EXPORT int64_t Fg_getLastPicNumberBlockingEx(Fg_Struct* fg, int64_t picture, int32_t dma, int32_t timeout, void* memHandle);
FG_APPLET_EXPORT int32_t Fg_FreeGrabber(Fg_Struct* fg);
FG_APPLET_EXPORT int32_t Fg_getLastErrorNumber(Fg_Struct* fg);
FG_APPLET_EXPORT ParameterInfoNode* Fg_getParameterInfo(Fg_Struct* fg, int32_t port);
FG_APPLET_EXPORT int32_t Fg_getParameterInfoXML(Fg_Struct* fg, int32_t port, char* buffer, uint64_t* size);
FG_APPLET_EXPORT void* Fg_AllocShading(Fg_Struct* fg, uintptr_t a, uintptr_t b, uintptr_t c);
FG_APPLET_EXPORT int32_t Fg_FreeShading(Fg_Struct* fg, uintptr_t a, uintptr_t b, uintptr_t c);
FG_APPLET_EXPORT int32_t Shad_SetSubValueLine(Fg_Struct* fg, uintptr_t a, uintptr_t b, uintptr_t c, float value);
FG_APPLET_EXPORT int32_t Shad_SetMultValueLine(Fg_Struct* fg, uintptr_t a, uintptr_t b, uintptr_t c, float value);
FG_APPLET_EXPORT int32_t Shad_SetFixedPatternNoiseLine(Fg_Struct* fg, uintptr_t a, uintptr_t b, uintptr_t c, int32_t value);
FG_APPLET_EXPORT int32_t Shad_GetMaxLine(Fg_Struct* fg, uintptr_t a, uintptr_t b, uintptr_t c);
FG_APPLET_EXPORT int32_t Shad_GetAccess(Fg_Struct* fg, uintptr_t a, uintptr_t b, uintptr_t c);
FG_APPLET_EXPORT int32_t Shad_FreeAccess(Fg_Struct* fg, uintptr_t a, uintptr_t b, uintptr_t c);
FG_APPLET_EXPORT int32_t Shad_WriteActLine(Fg_Struct* fg, uintptr_t a, uintptr_t b, uintptr_t c);
FG_APPLET_EXPORT uint64_t Fg_getEventMask(Fg_Struct* fg, const char* name);
FG_APPLET_EXPORT const char* Fg_getEventName(Fg_Struct* fg, uint64_t mask);
#endif

/* Function-pointer types of the exports, for hosts that load an applet. */
typedef void* (*Std_entry_fn)(void*, int32_t*, int32_t);
typedef int32_t (*Info_fn)(int32_t, uint32_t, uint32_t, void*, void*);

#ifdef __cplusplus
}
#endif

#endif
