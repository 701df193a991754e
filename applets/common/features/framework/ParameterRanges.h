// Bounds and access modes of an applet's parameter-info nodes, changed at run
// time when a parameter's range depends on others. A node that is not there
// keeps nothing and gets nothing; a lookup never adds an entry.
#pragma once

#include <kelo/core/PortNodeIndex.h>
#include <kelo/fg_applet.h>

#include <cstdint>

namespace kelo::features {

using PortNodeIndex = kelo::core::PortNodeIndex;

// Inline: a setter that switches access modes asks it for every mode.
inline ParameterInfoNode* findNode(const PortNodeIndex& index, int32_t port, int32_t id) noexcept {
    return index.lookup(port, id);
}

// Read-only (1) or read/write (7) for the node of the id on the port, if any.
void setNodeAccess(const PortNodeIndex& index, int32_t port, int32_t id, int32_t access) noexcept;

// The integer bound in the node's own width (unsigned, signed, 64-bit);
// nodes without a numeric range are left alone.
void setIntegerMaximum(ParameterInfoNode* node, uint32_t value) noexcept;
void setIntegerMinimum(ParameterInfoNode* node, uint32_t value) noexcept;
void setDoubleMaximum(ParameterInfoNode* node, double value) noexcept;

// The first feature node with the id in the tree below and after `node`,
// depth first, or null. The walk is iterative and visits each node once, so
// a malformed foreign tree cannot overflow the stack or loop.
const ParameterInfoNode* findParameterInfoNodeById(const ParameterInfoNode* node, int32_t id);

} // namespace kelo::features
