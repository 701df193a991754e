// The configuration-file keys and start-up defaults that the area applets of
// the Bayer family share (their port sections are the same key for key).
#pragma once

#include <features/framework/ConfigurationKeys.h>

#include <span>

namespace kelo::features {

// The keys of a port section in file order, with their cache cells and the
// start-up defaults (AreaSettings.def).
std::span<const SettingRow> bayerAreaSettings();

} // namespace kelo::features
