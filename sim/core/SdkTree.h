// The SDK's own parameter-info tree of a design, as ParameterInfoNode
// records that stay valid while the tree lives.
#pragma once

#include "Package.h"
#include "kelo/fg_applet.h"

#include <memory>
#include <string>
#include <vector>

namespace kelo::sim {

class SdkTree {
  public:
    explicit SdkTree(const Design& design);
    SdkTree(const SdkTree&) = delete;
    SdkTree& operator=(const SdkTree&) = delete;

    // The first top-level category; the others follow along `next`. Null
    // when the design has no tree.
    ParameterInfoNode* root() const { return root_; }

  private:
    char* keep(const std::string& text);

    ParameterInfoNode* root_ = nullptr;
    std::vector<std::unique_ptr<ParameterInfoNode>> nodes_;
    std::vector<std::unique_ptr<char[]>> texts_;
    std::vector<std::unique_ptr<ParameterInfoNode*[]>> childArrays_;
    std::vector<std::unique_ptr<char*[]>> textArrays_;
    std::vector<std::unique_ptr<int32_t[]>> valueArrays_;
};

} // namespace kelo::sim
