// Each port's node index, by port number. A set that switches access modes
// looks a port up several times, and ports are few and numbered from 0, so
// the indexes sit in one array; a port never added finds nothing.
#pragma once

#include "kelo/core/ParameterNodeIndex.h"
#include "kelo/fg_applet.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace kelo::core {

class PortNodeIndex {
  public:
    // Far above any board's camera count; bounds what a wrong port can grow.
    static constexpr int32_t kPortLimit = 64;

    // The port's index, or null when the port was never added.
    const ParameterNodeIndex* lookup(int32_t port) const noexcept {
        const auto at = static_cast<uint32_t>(port);
        return at < ports_.size() && ports_[at].added ? &ports_[at].nodes : nullptr;
    }
    // The node of `id` on `port`, or null. A port never added holds an empty
    // index, so no check of its own is needed.
    ParameterInfoNode* lookup(int32_t port, int32_t id) const noexcept {
        const auto at = static_cast<uint32_t>(port);
        return at < ports_.size() ? ports_[at].nodes.lookup(id) : nullptr;
    }
    // The port's index, added empty when missing (as a map's [] does).
    // The reference lasts until a higher port is added.
    ParameterNodeIndex& operator[](int32_t port) {
        if (port < 0 || port >= kPortLimit) {
            throw std::out_of_range("no node index for this port");
        }
        const auto at = static_cast<size_t>(port);
        if (at >= ports_.size()) {
            ports_.resize(at + 1);
        }
        if (!ports_[at].added) {
            ports_[at].added = true;
            ++added_;
        }
        return ports_[at].nodes;
    }
    const ParameterNodeIndex& at(int32_t port) const {
        if (const ParameterNodeIndex* nodes = lookup(port)) {
            return *nodes;
        }
        throw std::out_of_range("no node index for this port");
    }
    ParameterNodeIndex& at(int32_t port) {
        return const_cast<ParameterNodeIndex&>(static_cast<const PortNodeIndex&>(*this).at(port));
    }
    size_t count(int32_t port) const noexcept { return lookup(port) == nullptr ? 0 : 1; }
    // The number of ports added.
    size_t size() const noexcept { return added_; }

  private:
    struct Port {
        bool added = false;
        ParameterNodeIndex nodes;
    };
    std::vector<Port> ports_;
    size_t added_ = 0;
};

} // namespace kelo::core
