// The camera simulator's setters and getters.
#pragma once

#include <features/framework/Handlers.h>

#include <span>

namespace kelo::features {

std::span<const HandlerRow> cameraSimulatorHandlers();

} // namespace kelo::features
