// The white balance's setters and getters.
#pragma once

#include <features/framework/Handlers.h>

#include <span>

namespace kelo::features {

std::span<const HandlerRow> whiteBalanceHandlers();

} // namespace kelo::features
