#include <kelo/core/ParameterNodeIndex.h>
#include <kelo/core/PortNodeIndex.h>

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <vector>

namespace {

using kelo::core::ParameterNodeIndex;
using kelo::core::PortNodeIndex;

// The index answers as a map of the same entries would, in the order they
// were added, through growth and through ids that share their home slot.
TEST(ParameterNodeIndex, AnswersAsAMapOfTheSameEntries) {
    std::vector<ParameterInfoNode> nodes(600);
    const struct {
        const char* name;
        int32_t first;
        int32_t step;
    } runs[] = {
        {"a run of ids", 100, 1},
        {"far apart blocks", 300200, 100000},
        {"ids sharing their low bits", 7, 1 << 20},
        {"negative ids", -5, -7},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        ParameterNodeIndex index;
        std::map<int32_t, ParameterInfoNode*> expected;
        std::vector<int32_t> order;
        EXPECT_EQ(index.lookup(run.first), nullptr);
        EXPECT_THROW(index.at(run.first), std::out_of_range);
        for (size_t i = 0; i < nodes.size(); ++i) {
            const int32_t id = run.first + static_cast<int32_t>(i) * run.step;
            index[id] = &nodes[i];
            expected[id] = &nodes[i];
            order.push_back(id);
        }
        ASSERT_EQ(index.size(), expected.size());
        for (const auto& [id, node] : expected) {
            EXPECT_EQ(index.lookup(id), node);
            EXPECT_EQ(index.at(id), node);
            EXPECT_EQ(index.count(id), 1u);
        }
        size_t position = 0;
        for (const auto& [id, node] : index) {
            ASSERT_LT(position, order.size());
            EXPECT_EQ(id, order[position++]);
            EXPECT_EQ(node, expected[id]);
        }
        // An id never added is missing; [] adds it as null, as a map does.
        const int32_t missing = run.first - run.step;
        EXPECT_EQ(index.count(missing), 0u);
        EXPECT_EQ(index.lookup(missing), nullptr);
        EXPECT_EQ(index[missing], nullptr);
        EXPECT_EQ(index.count(missing), 1u);
        EXPECT_EQ(index.size(), expected.size() + 1);
        // [] on a present id replaces its node and adds nothing.
        index[run.first] = &nodes[1];
        EXPECT_EQ(index.lookup(run.first), &nodes[1]);
        EXPECT_EQ(index.size(), expected.size() + 1);
    }
}

// Ports answer as the map by port they replace: a port never added, below or
// above those that were, negative or far out, finds nothing and adds nothing.
TEST(PortNodeIndex, APortNeverAddedFindsNothing) {
    ParameterInfoNode first{};
    ParameterInfoNode third{};
    PortNodeIndex index;
    EXPECT_EQ(index.lookup(0, 7), nullptr);
    EXPECT_EQ(index.count(0), 0u);
    index[0][7] = &first;
    index[2][7] = &third;
    index[2][7] = &third;
    EXPECT_EQ(index.size(), 2u);
    EXPECT_EQ(index.lookup(0, 7), &first);
    EXPECT_EQ(index.lookup(2, 7), &third);
    EXPECT_EQ(index.at(2).at(7), &third);
    EXPECT_EQ(index.lookup(0, 8), nullptr);
    for (int32_t port : {1, 3, -1, INT32_MIN, INT32_MAX, PortNodeIndex::kPortLimit}) {
        SCOPED_TRACE(port);
        EXPECT_EQ(index.lookup(port, 7), nullptr);
        EXPECT_EQ(index.lookup(port), nullptr);
        EXPECT_EQ(index.count(port), 0u);
        EXPECT_THROW(index.at(port), std::out_of_range);
    }
    // [] adds an empty port as a map does, within the bound only.
    EXPECT_TRUE(index[1].empty());
    EXPECT_EQ(index.count(1), 1u);
    EXPECT_EQ(index.size(), 3u);
    EXPECT_EQ(index.lookup(2, 7), &third);
    EXPECT_THROW(index[-1], std::out_of_range);
    EXPECT_THROW(index[PortNodeIndex::kPortLimit], std::out_of_range);
    EXPECT_EQ(index.count(3), 0u);
}

} // namespace
