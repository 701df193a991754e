// Builders that turn an applet's tables into its parameter-info tree: the
// user-parameter nodes, and the diagnostic nodes of direct register access
// and direct QV access. Each builds one port and enters every node it makes
// into that port's node index.
#pragma once

#include <kelo/applet/ParameterInfoRows.h>
#include <kelo/core/ParameterNodeIndex.h>
#include <kelo/fg_applet.h>

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

class ParameterInfoTree;

namespace kelo::applet {

// Parameter id to node, for one port (one process).
using NodeIndex = kelo::core::ParameterNodeIndex;

// The categories and user-parameter nodes of one port, in table order. A
// category is created right before the first node or sub-category that
// needs it.
void buildUserParameterNodes(ParameterInfoTree& tree, NodeIndex& index, int32_t port,
                             const ParameterInfoTables& tables);

// One register of the design as the package runtime reports it.
struct DesignRegister {
    std::string name;
    int32_t id = 0;
    int32_t width = 0;
    bool writable = false;
};

// The design's registers in register-index order (1 .. count), each name
// once: a name met again is the same register and is not listed twice.
// Names are copied with a bound; an index without a name is skipped.
std::vector<DesignRegister> listDesignRegisters(void* package);

// 2^width - 1 for widths 0 to 64 (all bits of the register set); 0 below,
// all 64 bits above.
constexpr uint64_t registerMaximum(int32_t width) {
    if (width <= 0) {
        return 0;
    }
    if (width >= 64) {
        return UINT64_MAX;
    }
    return (uint64_t{1} << width) - 1;
}

// "Direct Register Access" with one node per register: type 1 up to 32 bits,
// type 9 above; id register id + 1000000.
void buildDirectRegisterNodes(ParameterInfoTree& tree, NodeIndex& index, int32_t port,
                              std::span<const DesignRegister> registers);

// "Direct QV Access" with a copy of every published QV parameter's node of
// the SDK's own tree and of the categories leading to it. qvIdByName maps
// "DQVA_" names to their published ids (QV id + 2000000).
void buildDirectQvNodes(ParameterInfoTree& tree, NodeIndex& index, int32_t port, const ParameterInfoNode* sdkRoot,
                        const std::map<std::string, int32_t>& qvIdByName);

} // namespace kelo::applet
