// Walks over a port's parameter-info tree as a consumer of Fg_getParameterInfo
// sees it.
#pragma once

#include "kelo/fg_applet.h"

#include <cstdint>
#include <functional>

namespace kelo::testing {

// Every node below the port's top-level chain, parents before children.
// Categories deeper than any applet builds are not entered, so that a broken
// tree ends the walk instead of the stack.
void walk(const ParameterInfoNode* first, const std::function<void(const ParameterInfoNode&)>& visit);

// The SDK value type a number node's parameter is got and set with; 0 for a
// node that is no number.
int32_t valueTypeOfNode(int32_t nodeType);

// The feature node of a parameter; null when the tree has none.
const ParameterInfoNode* nodeOf(const ParameterInfoNode* first, int32_t id);

} // namespace kelo::testing
