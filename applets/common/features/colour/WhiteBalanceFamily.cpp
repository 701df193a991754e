// The white balance of a colour pipeline (the Bayer phase is the applet's
// colour hook, AppletProfile::colour).
#include <features/colour/WhiteBalance.h>
#include <features/families/Families.h>

namespace kelo::features {

const Family whiteBalanceFamily{
    .id = FamilyId::WhiteBalance,
    .handlers = &whiteBalanceHandlers,
};

} // namespace kelo::features
