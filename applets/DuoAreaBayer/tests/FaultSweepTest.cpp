// Every writable parameter, on both cameras, set to the value a start with
// defaults leaves it at (its default, or a value its getter reports as
// valid) while the simulated SDK fails each call the set makes in turn. A
// failed internal write must come back as the set's result, and whatever the
// set returns, every getter, every access mode of both trees and the string
// counts must be as before: nothing half-applied, nothing leaked.
#include "DuoAreaBayerFixture.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <sstream>

namespace kelo::duoareabayer::test {
namespace {

using kelo::core::ParameterRow;
using kelo::core::ValueForm;

constexpr int32_t kInjected = -77;
constexpr uint32_t kLutElements = 16384;

// Everything a caller can observe of the wrapper without changing it.
struct Snapshot {
    std::vector<std::string> values; // per row and port: "<result>:<bytes>"
    std::vector<int32_t> access;     // every node of both trees, in walk order
    size_t handedOutStrings = 0;
    uint64_t sdkStrings = 0;
    bool operator==(const Snapshot&) const = default;
};

void walk(const ParameterInfoNode* first, const std::function<void(const ParameterInfoNode&)>& visit) {
    std::function<void(const ParameterInfoNode&)> visitTree = [&](const ParameterInfoNode& node) {
        visit(node);
        if (node.type == PI_NODE_CATEGORY) {
            for (int32_t i = 0; i < node.v.category.childCount; ++i) {
                visitTree(*node.v.category.children[i]);
            }
        }
    };
    for (const ParameterInfoNode* top = first; top != nullptr; top = top->next) {
        visitTree(*top);
    }
}

int32_t scalarType(ValueForm form) {
    switch (form) {
    case ValueForm::Int32:
        return FG_TYPE_INT32;
    case ValueForm::UInt32:
        return FG_TYPE_UINT32;
    case ValueForm::Int64:
        return FG_TYPE_INT64;
    case ValueForm::UInt64:
        return FG_TYPE_UINT64;
    case ValueForm::Double:
        return FG_TYPE_DOUBLE;
    default:
        return 0;
    }
}

// The families whose failed write the applet reports as the library's failure
// rather than the board's code: the output converters' switches and the
// debug points.
bool reportsLibraryFailure(const std::string& writtenName) {
    for (const char* part : {"VirtualTrash", "_Debug_"}) {
        if (writtenName.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

class FaultSweepTest : public DuoAreaBayerTest {
  protected:
    // The caller's view of one row on one port: its result and value bytes.
    std::string read(const ParameterRow& row, uint32_t dma) {
        std::string bytes;
        int32_t result = 0;
        if (row.form == ValueForm::Text) {
            text[0] = '\0';
            result = started->get(row.id, text.data(), dma, FG_TYPE_CHAR_BUFFER);
            bytes = text.c_str();
        } else if (row.form == ValueForm::Array) {
            std::fill(elements.begin(), elements.end(), 0u);
            // The lookup tables whole; of the monitor's double arrays the first
            // elements.
            const bool table = row.name.find("_LUT_") != std::string::npos;
            FieldAccess slice =
                table ? FieldAccess{2, 0, kLutElements, elements.data()} : FieldAccess{5, 0, 4, elements.data()};
            result = started->get(row.id, &slice, dma, FG_TYPE_FIELD_ACCESS);
            bytes.assign(reinterpret_cast<const char*>(elements.data()), elements.size() * sizeof(uint32_t));
        } else {
            std::array<char, 8> value{};
            result = started->get(row.id, value.data(), dma, scalarType(row.form));
            bytes.assign(value.data(), value.size());
        }
        return std::to_string(result) + ":" + bytes;
    }

    Snapshot snapshot() {
        Snapshot s;
        for (const ParameterRow& row : wrapper().parameterRows()) {
            if (row.get) {
                for (uint32_t dma : {0u, 1u}) {
                    s.values.push_back(read(row, dma));
                }
            }
        }
        for (int32_t port : {0, 1}) {
            walk(library->Fg_getParameterInfo(started->fg(), port),
                 [&](const ParameterInfoNode& node) { s.access.push_back(node.access); });
        }
        s.handedOutStrings = wrapper().handedOutStringCount();
        s.sdkStrings = kelo::sim::outstandingSdkStrings();
        return s;
    }

    // The set of the row on the camera with the value it reads now: the
    // default after a start with defaults, else a value the row accepts.
    struct Value {
        std::vector<char> bytes;
        FieldAccess slice{};
        IndexedValue element{};
        int32_t type = 0;
        const void* data() const {
            return type == FG_TYPE_INDEXED_VALUE ? static_cast<const void*>(&element) : bytes.data();
        }
    };
    void sweep(uint32_t dma);

    std::optional<Value> currentValue(const ParameterRow& row, uint32_t dma) {
        Value v;
        if (row.form == ValueForm::Text) {
            text[0] = '\0';
            if (started->get(row.id, text.data(), dma, FG_TYPE_CHAR_BUFFER) != 0) {
                return std::nullopt;
            }
            // The design's configuration is saved under a name; nothing is
            // saved under the empty one it starts with.
            if (row.name == "FG_DEBUGSAVECONFIG") {
                text = folder.file("design.cfg");
            }
            v.bytes.assign(text.c_str(), text.c_str() + std::strlen(text.c_str()) + 1);
            v.type = FG_TYPE_CHAR_BUFFER;
        } else if (row.form == ValueForm::Array) {
            v.element.index = kLutElements / 2;
            if (started->get(row.id, &v.element, dma, FG_TYPE_INDEXED_VALUE) != 0) {
                return std::nullopt;
            }
            v.type = FG_TYPE_INDEXED_VALUE;
        } else {
            v.bytes.assign(8, 0);
            v.type = scalarType(row.form);
            if (started->get(row.id, v.bytes.data(), dma, v.type) != 0) {
                return std::nullopt;
            }
        }
        return v;
    }

    // A text getter may fill the whole scratch size.
    std::string text = std::string(kelo::core::kStringScratchSize, '\0');
    std::vector<uint32_t> elements = std::vector<uint32_t>(kLutElements);
};

// The sweep of one camera's setters.
void FaultSweepTest::sweep(uint32_t dma) {
    start(0);
    size_t rowsSwept = 0;
    size_t writesFailed = 0;
    std::ostringstream notSwept;
    for (const ParameterRow& row : wrapper().parameterRows()) {
        if (row.readOnly || !row.set) {
            continue;
        }
        {
            SCOPED_TRACE(row.name + " on DMA " + std::to_string(dma));
            const std::optional<Value> value = currentValue(row, dma);
            kelo::sim::clearJournal();
            const uint64_t callsBefore = kelo::sim::sdkCallCount();
            const int32_t counted = value ? started->set(row.id, value->data(), dma, value->type) : -1;
            const uint64_t calls = kelo::sim::sdkCallCount() - callsBefore;
            if (counted != 0) {
                notSwept << row.name << "@" << dma << " (" << counted << ") ";
                continue;
            }
            ++rowsSwept;
            std::vector<std::string> written;
            for (const std::string& name : kelo::sim::journalNames()) {
                if (std::find(written.begin(), written.end(), name) == written.end()) {
                    written.push_back(name);
                }
            }
            const Snapshot before = snapshot();

            // Each internal write failing (a name written twice fails at its
            // first write; the sweep over every call below reaches the later
            // ones): the set reports the board's code.
            for (const std::string& name : written) {
                SCOPED_TRACE("failing write " + name);
                kelo::sim::failWrites(name, kInjected);
                const int32_t result = started->set(row.id, value->data(), dma, value->type);
                kelo::sim::clearFailWrites(name);
                ++writesFailed;
                EXPECT_EQ(result, reportsLibraryFailure(name) ? FG_ERROR_LIBRARY : kInjected);
                EXPECT_TRUE(snapshot() == before) << "result " << result;
                if (HasFailure()) {
                    return; // one case in detail beats a cascade
                }
            }

            // Each call failing, reads included: whatever the set reports,
            // the caller sees the state from before.
            for (uint64_t call = 1; call <= calls; ++call) {
                SCOPED_TRACE("failing call " + std::to_string(call) + " of " + std::to_string(calls));
                kelo::sim::failNthSdkCall(kelo::sim::sdkCallCount() + call, kInjected);
                const int32_t result = started->set(row.id, value->data(), dma, value->type);
                kelo::sim::failNthSdkCall(0, 0);
                EXPECT_TRUE(snapshot() == before) << "result " << result;
                if (HasFailure()) {
                    return;
                }
            }
            kelo::sim::clearJournal();
        }
    }
    // Only setters that the start-up modes refuse are left out: the line
    // rate outside the simulator's line-rate mode, software pulses outside
    // the software trigger mode.
    const std::string d = std::to_string(dma);
    EXPECT_EQ(notSwept.str(),
              "FG_CAMERASIMULATOR_LINERATE@" + d + " (-6000) FG_SENDSOFTWARETRIGGER@" + d + " (-2140) ");
    EXPECT_GT(writesFailed, 250u);
    RecordProperty("rowsSwept", static_cast<int>(rowsSwept));
    RecordProperty("writesFailed", static_cast<int>(writesFailed));
    RecordProperty("notSwept", notSwept.str());
}

TEST_F(FaultSweepTest, EveryFailingCallOfPortASettersLeavesNothingBehind) {
    sweep(0);
}

TEST_F(FaultSweepTest, EveryFailingCallOfPortBSettersLeavesNothingBehind) {
    sweep(1);
}

} // namespace
} // namespace kelo::duoareabayer::test
