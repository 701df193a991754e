// The user-parameter rows of an applet's list, included inside the applet's
// namespace after `#define KELO_USER_PARAMETER_LIST "<list>.def"` (found on
// the applet's include path): userParameters, checked against the family's
// ids. No include guard: each applet includes it once, for its own list.

inline constexpr kelo::applet::UserParameterRow userParameters[] = {
#define KELO_USER_PARAMETER(name, id, form, access, description)                                                       \
    {#name, id, kelo::applet::ValueForm::form, kelo::applet::Access::access, description},
#include KELO_USER_PARAMETER_LIST
#undef KELO_USER_PARAMETER
};
static_assert(kelo::applet::namesAndIdsAreDistinct(userParameters));
static_assert(kelo::features::usesFamilyIds(userParameters));
