/*
 * Builds a core parameter row from a user parameter row, copying id, name and description field by
 * field.
 */
#include <kelo/applet/UserParameters.h>

namespace kelo::applet {

kelo::core::ParameterRow makeParameterRow(const UserParameterRow& row) {
    kelo::core::ParameterRow result;
    result.id = row.id;
    result.name = row.name;
    // The form goes through runtimeForm, and read-only status is taken from the row's readOnly()
    // call, not a stored field.
    result.form = runtimeForm(row.form);
    result.readOnly = row.readOnly();
    result.description = row.description;
    return result;
}

} // namespace kelo::applet
