// The wrapper of the runtime's test applets: two camera ports, an integer
// that reaches the design, a read-only status, a text, a 16-element table and
// two user events. Each test applet library defines its descriptor around it
// (TestApplet.cpp for the 2019 generation, OlderTestApplet.cpp for the older
// one).
#pragma once

#include "kelo/core/AppletWrapper.h"
#include "kelo/formats/ConfigFileParser.h"
#include "kelo/formats/ParameterInfoTree.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

// Each applet library defines these. Both descriptors pass them on as packageBytes and
// packageSize.
extern const unsigned char keloAppletPackageBytes[];
extern const std::size_t keloAppletPackageSize;

// Each applet library has its own copy; nothing here is exported.
namespace kelo::testapplet {

using kelo::core::AppletDescriptor;
using kelo::core::AppletWrapper;
using kelo::core::DefaultValue;
using kelo::core::ParameterAccess;
using kelo::core::ParameterRow;
using kelo::core::ValueForm;

// Row IDs. Each one also keys parameterNodeIndex for each port, and the older applet reads the
// gain node through kGainId.
constexpr int32_t kGainId = 1100;
constexpr int32_t kStatusId = 1200;
constexpr int32_t kLabelId = 1300;
constexpr int32_t kTableId = 1400;
constexpr int32_t kProcessCountId = 3070;

// setGain refuses any gain above this, and each Gain node starts with it as maximum. The older
// applet later lowers only the node's maximum to 500, so setGain still accepts up to 1000.
constexpr uint32_t kGainMax = 1000;
// The table length. fits measures every slice and element against it, and setTable writes all of
// it to the design.
constexpr uint32_t kTableSize = 16;
// setLabel refuses any label longer than this.
constexpr size_t kLabelMaxLength = 255;
// The key that writeParameters stores a label under and that setLabel checks storability against.
// The two must agree, or a label accepted here could fail to save.
constexpr const char* kLabelKey = "FG_LABEL";
// The value FG_STATUS always reports.
constexpr uint32_t kStatusValue = 42;
// Every per-port loop and array here covers ports 0 and 1. testAppletInfo reports this count.
constexpr int32_t kPortCount = 2;

// The only query testAppletInfo answers. FG_NR_OF_PROCESSES's getter passes it to ::Info.
constexpr int32_t kInfoProcessCount = 4608;

// One port's state. Gain starts at 1, the row default, and the table starts zero-filled.
struct CameraState {
    uint32_t gain = 1;
    std::string label;
    std::array<uint32_t, kTableSize> table{};
};

class TestAppletWrapper : public AppletWrapper {
  public:
    // Every set and get lambda captures this and indexes cameras by a.process without checking it
    // against kPortCount.
    explicit TestAppletWrapper(const AppletDescriptor& descriptor) : AppletWrapper(descriptor) {
        // throwOnError is passed through, so a refused gain either throws an int32_t error or is
        // silently dropped, keeping the old gain.
        addParameterRow(
            {.id = kGainId,
             .form = ValueForm::UInt32,
             .set = [this](const ParameterAccess& a) { setGain(a.process, a.read<uint32_t>(), a.throwOnError); },
             .get = [this](const ParameterAccess& a) { a.write(cameras[a.process].gain); },
             .name = "FG_GAIN",
             .description = "Gain of the camera.",
             .defaultValue = DefaultValue::ofInteger(1)});
        // Read-only with no setter. Every read yields 42.
        addParameterRow({.id = kStatusId,
                         .form = ValueForm::UInt32,
                         .readOnly = true,
                         .set = nullptr,
                         .get = [](const ParameterAccess& a) { a.write(kStatusValue); },
                         .name = "FG_STATUS",
                         .description = "Returns the status.",
                         .defaultValue = {}});
        // Writes go through setLabel's length and storability checks.
        addParameterRow({.id = kLabelId,
                         .form = ValueForm::Text,
                         .set = [this](const ParameterAccess& a) { setLabel(a.process, a.text(), a.throwOnError); },
                         .get = [this](const ParameterAccess& a) { a.writeText(cameras[a.process].label); },
                         .name = "FG_LABEL",
                         .description = "A label of the camera.",
                         .defaultValue = DefaultValue::ofText("camera")});
        // Table access throws on every error, whatever a.throwOnError says.
        addParameterRow({.id = kTableId,
                         .form = ValueForm::Array,
                         .set = [this](const ParameterAccess& a) { setTable(a); },
                         .get = [this](const ParameterAccess& a) { getTable(a); },
                         .name = "FG_TABLE",
                         .description = "A table of the camera.",
                         .defaultValue = {}});
        // Read-only. Each read asks ::Info with kInfoProcessCount and writes the answer as an
        // Int32.
        addParameterRow(
            {.id = kProcessCountId,
             .form = ValueForm::Int32,
             .readOnly = true,
             .beforeDmaLookup = true,
             .set = nullptr,
             .get = [](const ParameterAccess& a) { a.write(::Info(kInfoProcessCount, 0, 0, nullptr, nullptr)); },
             .name = "FG_NR_OF_PROCESSES",
             .description = "",
             .defaultValue = {}});
    }

    // Fills the design IDs that setGain and setTable write to, so it must run before either. For
    // port 1 it looks up "Device1_Process1_Gain" and "Device1_Process1_Table".
    void resolveQvParameterIds() override {
        for (int32_t p = 0; p < kPortCount; ++p) {
            gainQvId[p] = sdkGetParameterIdByName(("Device1_Process" + std::to_string(p) + "_Gain").c_str());
            tableQvId[p] = sdkGetParameterIdByName(("Device1_Process" + std::to_string(p) + "_Table").c_str());
        }
    }

    // Adds one "Camera" category per port with four nodes and records each node in
    // parameterNodeIndex. The older applet's camera set-up reads the gain node from there and
    // skips a null one. FG_NR_OF_PROCESSES gets no node.
    void initParameterInfo() override {
        ParameterInfoTree& tree = getParameterInfoTree();
        for (int32_t port = 0; port < kPortCount; ++port) {
            ParameterInfoNode* category = tree.addCategory(port, nullptr, "Camera");
            parameterNodeIndex[port][kGainId] = tree.addUInt32Node(category, "Gain", "FG_GAIN", 0, kGainMax, 1,
                                                                   PI_ACCESS_RW, 1, 1, nullptr, kGainId, port);
            parameterNodeIndex[port][kStatusId] = tree.addUInt32Node(category, "Status", "FG_STATUS", 0, 0xffffffffu, 1,
                                                                     PI_ACCESS_RO, 1, 1, nullptr, kStatusId, port);
            parameterNodeIndex[port][kLabelId] =
                tree.addStringNode(category, "Label", "FG_LABEL", nullptr, PI_ACCESS_RW, 1, 1, nullptr, kLabelId, port);
            parameterNodeIndex[port][kTableId] =
                tree.addUInt32FieldNode(category, "Table", "FG_TABLE", kTableSize, 0, 0xffffffffu, 1, PI_ACCESS_RW, 1,
                                        1, nullptr, kTableId, port);
        }
    }

    // Saves only gain and label for each port, under its port section. Status, process count and
    // the table are not written.
    void writeParameters(Fg_ConfigFileParser& parser) override {
        for (int32_t port = 0; port < kPortCount; ++port) {
            parser.writePortSection(port);
            parser.writeConfigFileIntKey("FG_GAIN", static_cast<int32_t>(cameras[port].gain));
            parser.writeConfigFile(kLabelKey, cameras[port].label.c_str());
        }
    }

    // Every section is read before any is applied: a file missing a key
    // changes nothing.
    bool readParameters(Fg_ConfigFileParser& parser) override {
        int32_t gains[kPortCount] = {};
        char labels[kPortCount][Fg_ConfigFileParser::ValueSize] = {};
        for (int32_t port = 0; port < kPortCount; ++port) {
            // A missing label or gain in any port returns false before the second loop applies
            // anything.
            if (parser.parsePortIntKey(port, "FG_GAIN", &gains[port]) != 0 ||
                parser.parsePortKey(port, "FG_LABEL", labels[port]) != 0) {
                return false;
            }
        }
        // A value refused here returns false, but ports applied before it keep their new values. A
        // stored gain of -1 becomes 4294967295 after the cast and is refused as above kGainMax.
        for (int32_t port = 0; port < kPortCount; ++port) {
            try {
                setGain(port, static_cast<uint32_t>(gains[port]), true);
                setLabel(port, labels[port], true);
            } catch (int32_t) {
                return false;
            }
        }
        return true;
    }

  protected:
    // Checks the range first, then stores the gain and sends it to the design. If the design
    // refuses, the previous gain is put back, so cameras matches what the design accepted.
    void setGain(int32_t process, uint32_t gain, bool throwOnError) {
        if (gain > kGainMax) {
            if (throwOnError) {
                throw int32_t{FG_ERROR_VALUE_RANGE};
            }
            return;
        }
        const uint32_t previous = cameras[process].gain;
        cameras[process].gain = gain;
        const int32_t result = sdkSetParameterWithType(gainQvId[process], &gain, 0, FG_TYPE_UINT32);
        if (result != 0) {
            cameras[process].gain = previous;
            if (throwOnError) {
                throw result;
            }
        }
    }

    // text must not be null. strnlen reads at most 256 bytes, so a 256-byte label is refused
    // without scanning the rest.
    void setLabel(int32_t process, const char* text, bool throwOnError) {
        // A label lives in one quoted text of a configuration file, on a
        // line the reader takes whole.
        const size_t length = strnlen(text, kLabelMaxLength + 1);
        if (length > kLabelMaxLength ||
            !Fg_ConfigFileParser::isStorableText(kLabelKey, std::string_view(text, length))) {
            if (throwOnError) {
                throw int32_t{FG_ERROR_VALUE_RANGE};
            }
            return;
        }
        cameras[process].label.assign(text, length);
    }

    // The slice or element must lie inside the table.
    static bool fits(uint32_t index, uint32_t count) { return index <= kTableSize && count <= kTableSize - index; }

    // Applies a slice or element to a copy of the table, then writes all 16 entries to the design.
    // The cached table changes only if the design accepts, so any throw leaves it as it was. If
    // the access is neither a slice nor an element, the unchanged table is written again.
    void setTable(const ParameterAccess& a) {
        std::array<uint32_t, kTableSize> updated = cameras[a.process].table;
        if (FieldAccess* slice = a.fieldAccess()) {
            // Only kinds 1 and 2 pass. fits subtracts rather than adds, so a huge index plus count
            // cannot wrap past the check. Index 10 with count 7 fails because 7 > 16 - 10.
            if (slice->data == nullptr || (slice->kind != 1 && slice->kind != 2) || !fits(slice->index, slice->count)) {
                throw int32_t{FG_ERROR_VALUE_RANGE};
            }
            storeFieldAccess(updated.data(), slice);
        } else if (IndexedValue* element = a.indexedValue()) {
            if (!fits(element->index, 1)) {
                throw int32_t{FG_ERROR_VALUE_RANGE};
            }
            storeIndexedValue(updated.data(), element);
        }
        // Always the whole table from index 0, with kind 2.
        FieldAccess whole{2, 0, kTableSize, updated.data()};
        const int32_t result = sdkSetParameterWithType(tableQvId[a.process], &whole, 0, FG_TYPE_FIELD_ACCESS);
        if (result != 0) {
            throw result;
        }
        cameras[a.process].table = updated;
    }

    // Reads from the cached table, not from the design. It checks slices the same way as setTable,
    // and writes nothing when there is neither a slice nor an element.
    void getTable(const ParameterAccess& a) {
        if (FieldAccess* slice = a.fieldAccess()) {
            if (slice->data == nullptr || (slice->kind != 1 && slice->kind != 2) || !fits(slice->index, slice->count)) {
                throw int32_t{FG_ERROR_VALUE_RANGE};
            }
            loadFieldAccess(cameras[a.process].table.data(), slice);
        } else if (IndexedValue* element = a.indexedValue()) {
            if (!fits(element->index, 1)) {
                throw int32_t{FG_ERROR_VALUE_RANGE};
            }
            loadIndexedValue(cameras[a.process].table.data(), element);
        }
    }

    std::array<CameraState, kPortCount> cameras{};
    // Zero until resolveQvParameterIds fills them.
    std::array<int32_t, kPortCount> gainQvId{};
    std::array<int32_t, kPortCount> tableQvId{};
};

// Two events of the design and one that it lacks.
inline std::vector<kelo::core::EventBinding> testEventBindings() {
    return {{"FG_OVERFLOW_CAM0", "Device1_Process0_Overflow_Overflow"},
            {"FG_TRIGGER_INPUT0_RISING", "Device1_Process2_Trigger_Input0"},
            {"FG_MISSING_EVENT", "Device1_Process9_NotInDesign"}};
}

// Every argument except the query is ignored. Any other query gets FG_ERROR_INVALID_PARAMETER.
inline int32_t testAppletInfo(int32_t query, uint32_t, uint32_t, void*, void*) {
    return query == kInfoProcessCount ? kPortCount : FG_ERROR_INVALID_PARAMETER;
}

} // namespace kelo::testapplet
