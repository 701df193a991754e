// A camera's cache by family, and the families' names its messages give.
#include <features/families/CameraCache.h>

#include <cstdio>
#include <cstdlib>

namespace kelo::features {

// Maps each FamilyId to the name that messages print. FamilyId::Count, or any value outside the
// enum, falls through to "unknown" instead of reaching a case.
const char* familyName(FamilyId family) {
    switch (family) {
    case FamilyId::ImagePath:
        return "image path";
    case FamilyId::CameraSimulator:
        return "camera simulator";
    case FamilyId::Debug:
        return "debug";
    case FamilyId::LookupTable:
        return "lookup table";
    case FamilyId::WhiteBalance:
        return "white balance";
    case FamilyId::AreaTrigger:
        return "area trigger";
    case FamilyId::LineScan:
        return "line scan";
    case FamilyId::Gray8Trigger:
        return "8-bit gray trigger";
    // Count only counts the families and names none of them, so it leaves the switch and the
    // function returns "unknown".
    case FamilyId::Count:
        break;
    }
    return "unknown";
}

// Prints which family's cells were reached and then aborts the process, so it never returns to its
// caller.
void reachedCellsOfUnlistedFamily(FamilyId family) {
    // A wrong cell read or written would go unnoticed; no caller can recover
    // from a module of a family the design lacks.
    std::fprintf(stderr, "kelo: the cells of the %s family were reached in an applet that does not list it\n",
                 familyName(family));
    std::abort();
}

// Image path ids in the list match no held cells and so change nothing, because the image path's
// cells are a plain member that is always present.
ProcessCache::ProcessCache(std::span<const Family* const> families) {
    for (const Family* family : families) {
        hold(family->id);
    }
}

ProcessCache::ProcessCache(std::initializer_list<FamilyId> families) {
    for (FamilyId family : families) {
        hold(family);
    }
}

// Folds over every HeldCells in the tuple and holds the one whose cells type maps to this family.
// Each cells struct has its own FamilyId, so at most one matches. ImagePath and Count match none.
void ProcessCache::hold(FamilyId family) {
    std::apply(
        [&](auto&... cells) {
            ((familyOfCells<typename std::remove_cvref_t<decltype(cells)>::Type> == family ? cells.hold() : void()),
             ...);
        },
        held);
}

// The image path's cells are always present. For any other family, the || fold stops at the first
// cells struct of that family that is held.
bool ProcessCache::holds(FamilyId family) const {
    if (family == FamilyId::ImagePath) {
        return true;
    }
    return std::apply(
        [&](const auto&... cells) {
            return ((familyOfCells<typename std::remove_cvref_t<decltype(cells)>::Type> == family && cells.held()) ||
                    ...);
        },
        held);
}

// The tables are sized only when the family is held, because lookupTable() on a cache without it
// would abort. Each colour gets the same lutEntries entries.
CameraState::CameraState(std::span<const Family* const> families, size_t lutEntries) : cache(families) {
    if (cache.holds(FamilyId::LookupTable)) {
        LookupTableCells& lut = cache.lookupTable();
        lut.FG_LUT_VALUE_RED.resize(lutEntries);
        lut.FG_LUT_VALUE_GREEN.resize(lutEntries);
        lut.FG_LUT_VALUE_BLUE.resize(lutEntries);
    }
}

// The deleter of the camera state pointer frees the state it owns.
void DeleteCameraState::operator()(CameraState* state) const {
    delete state;
}

void DeleteBoardState::operator()(BoardState* state) const {
    delete state;
}

} // namespace kelo::features
