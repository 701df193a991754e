// Setters of the lookup table: single entries and slices of each colour, the
// table's source, the custom file and the save file.
#include <features/framework/Handlers.h>
#include <features/modules/FeatureBindings.h>

namespace kelo::features {

namespace {

using kelo::core::ParameterAccess;

// Colours in the order of the module's tables.
template <int32_t Colour> void setLutValue(AreaApplet& applet, int32_t camera, const ParameterAccess& access) {
    LookupTableBinding table(applet, camera);
    if (const FieldAccess* slice = access.fieldAccess()) {
        table->setSlice(Colour, slice, access.throwOnError);
    } else {
        table->setValue(Colour, access.indexedValue(), access.throwOnError);
    }
}

void setLutType(AreaApplet& applet, int32_t camera, const ParameterAccess& access) {
    LookupTableBinding(applet, camera)->setType(access.read<int32_t>(), access.throwOnError);
}

void setCustomFile(AreaApplet& applet, int32_t camera, const ParameterAccess& access) {
    LookupTableBinding(applet, camera)->setCustomFile(access.text(), access.throwOnError);
}

void setSaveFile(AreaApplet& applet, int32_t camera, const ParameterAccess& access) {
    LookupTableBinding(applet, camera)->setSaveFile(access.text(), access.throwOnError);
}

const HandlerRow kSetters[] = {
    {idOf(Param::FG_LUT_VALUE_RED), &setLutValue<0>, nullptr},
    {idOf(Param::FG_LUT_VALUE_GREEN), &setLutValue<1>, nullptr},
    {idOf(Param::FG_LUT_VALUE_BLUE), &setLutValue<2>, nullptr},
    {idOf(Param::FG_LUT_VALUE), &setLutValue<0>, nullptr}, // a gray pipeline's one table
    {idOf(Param::FG_LUT_TYPE), &setLutType, nullptr},
    {idOf(Param::FG_LUT_CUSTOM_FILE), &setCustomFile, nullptr},
    {idOf(Param::FG_LUT_SAVE_FILE), &setSaveFile, nullptr},
};

} // namespace

std::span<const HandlerRow> lookupTableHandlers() {
    return kSetters;
}

} // namespace kelo::features
