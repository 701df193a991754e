// Setters and getters of the lookup table: single entries and slices of each
// colour, the table's source, the custom file and the save file, and the
// table's fixed properties.
#include <features/families/ComposedApplet.h>
#include <features/framework/CellHandlers.h>
#include <features/lut/LookupTable.h>

#include <cstring>

namespace kelo::features {

namespace {

using kelo::core::ParameterAccess;

// Colours in the order of the module's tables.
template <int32_t Colour> void setLutValue(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    if (const FieldAccess* slice = access.fieldAccess()) {
        setLookupTableSlice(applet, camera, Colour, slice, access.throwOnError);
    } else {
        setLookupTableEntry(applet, camera, Colour, access.indexedValue(), access.throwOnError);
    }
}

template <auto Table> void getLutValue(Applet&, const Camera& camera, const ParameterAccess& access) {
    requireOut(access);
    const auto& table = cachedCell<Table>(camera.state.cache);
    if (FieldAccess* field = access.fieldAccess()) {
        // 32-bit elements only: the table holds nothing wider.
        if ((field->kind != 1 && field->kind != 2) || field->data == nullptr || field->index >= table.size() ||
            field->count > table.size() || field->index > table.size() - field->count) {
            throw int32_t{FG_ERROR_INVALID_PARAMETER};
        }
        std::memcpy(field->data, table.data() + field->index, size_t{field->count} * sizeof(int32_t));
        return;
    }
    IndexedValue* element = access.indexedValue();
    if (element->index >= table.size()) {
        throw int32_t{FG_ERROR_INVALID_PARAMETER};
    }
    element->value = static_cast<uint32_t>(table[element->index]);
}

uint32_t profileLutBitsIn(const AppletProfile& p) {
    return p.lookupTable.bitsIn;
}
uint32_t profileLutBitsOut(const AppletProfile& p) {
    return p.lookupTable.bitsOut;
}

const HandlerRow kRows[] = {
    {idOf(Param::FG_LUT_VALUE_RED), &setLutValue<0>, &getLutValue<&LookupTableCells::FG_LUT_VALUE_RED>},
    {idOf(Param::FG_LUT_VALUE_GREEN), &setLutValue<1>, &getLutValue<&LookupTableCells::FG_LUT_VALUE_GREEN>},
    {idOf(Param::FG_LUT_VALUE_BLUE), &setLutValue<2>, &getLutValue<&LookupTableCells::FG_LUT_VALUE_BLUE>},
    // a gray pipeline's one table is the first colour's
    {idOf(Param::FG_LUT_VALUE), &setLutValue<0>, &getLutValue<&LookupTableCells::FG_LUT_VALUE_RED>},
    {idOf(Param::FG_LUT_TYPE), &setThrough<int32_t, &setLookupTableType>, &getCached<&LookupTableCells::FG_LUT_TYPE>},
    {idOf(Param::FG_LUT_CUSTOM_FILE), &setThrough<const char*, &setLookupTableFile>,
     &getCachedText<&LookupTableCells::FG_LUT_CUSTOM_FILE>},
    {idOf(Param::FG_LUT_SAVE_FILE), &setThrough<const char*, &setLookupTableSaveFile>,
     &getCachedText<&LookupTableCells::FG_LUT_SAVE_FILE>},
    KELO_GETTER_ROW(FG_LUT_IMPLEMENTATION_TYPE, &getConstant<int32_t{0}>),
    KELO_GETTER_ROW(FG_LUT_IN_BITS, &getProfileValue<&profileLutBitsIn>),
    KELO_GETTER_ROW(FG_LUT_OUT_BITS, &getProfileValue<&profileLutBitsOut>),
};

} // namespace

std::span<const HandlerRow> lookupTableHandlers() {
    return kRows;
}

} // namespace kelo::features
