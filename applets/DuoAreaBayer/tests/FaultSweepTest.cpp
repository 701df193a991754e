// Every writable parameter, on both cameras, set while the simulated SDK
// fails each call the set makes in turn: once to the value a start with
// defaults leaves it at (its default, or a value its getter reports as
// valid), and once moved to another value its parameter-info node offers,
// from the start-up state and from a few preset states the rest need. A
// failed internal write must come back as the set's result, and whatever the
// set returns, every getter, every access mode and range of both trees, the
// applet's own cells and the string counts must be as before: nothing
// half-applied, nothing leaked. Only a move to another value shows a cell
// the setter forgot to put back.
#include "DuoAreaBayerFixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>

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
    std::vector<std::string> ranges; // the same nodes' "min..max", where they have one
    size_t handedOutStrings = 0;
    uint64_t sdkStrings = 0;
    // What each entry of values and of access/ranges belongs to, for the
    // report of a difference.
    std::vector<std::string> valueLabels;
    std::vector<ValueForm> valueForms;
    std::vector<std::string> nodeLabels;
    // The applet's own cells, getter or not: every cached value and the
    // simulator state of each camera, and the shared output table.
    std::vector<std::string> cells;
    std::vector<std::string> cellLabels;
    bool operator==(const Snapshot&) const = default;
};

uint64_t checksum(const void* data, size_t size) {
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i) {
        hash = (hash ^ static_cast<const unsigned char*>(data)[i]) * 1099511628211ull;
    }
    return hash;
}

std::string printable(int32_t v) {
    return std::to_string(v);
}
std::string printable(int64_t v) {
    return std::to_string(v);
}
std::string printable(double v) {
    std::ostringstream out;
    out.precision(17);
    out << v;
    return out.str();
}
std::string printable(const std::string& v) {
    return "\"" + v + "\"";
}
template <size_t N> std::string printable(const std::array<int32_t, N>& v) {
    std::string out;
    for (int32_t element : v) {
        out += std::to_string(element) + ",";
    }
    return out;
}

template <typename Add, typename Cell> void addCell(Add& add, const char* name, const Cell& cell) {
    add(name, printable(cell));
}
template <typename Add> void addCell(Add&, const char*, const std::vector<int32_t>&) {}

// Every cell of a camera's cache that is named after its parameter (but
// the lookup tables, which their getters read whole), the generators' cells
// and the simulator state beside the cache.
template <typename State> void addCells(Snapshot& s, const State& state, int32_t camera) {
    const auto add = [&](const std::string& name, const std::string& value) {
        s.cellLabels.push_back("camera " + std::to_string(camera) + " " + name);
        s.cells.push_back(value);
    };
    const auto& c = state.cache;
#define KELO_USER_PARAMETER(name, id, form, access, description)                                                       \
    if constexpr (requires { c.name; }) {                                                                              \
        addCell(add, #name, c.name);                                                                                   \
    }
#include "UserParameters.def"
#undef KELO_USER_PARAMETER
    add("FG_TRIGGERCAMERA_GPO", printable(c.FG_TRIGGERCAMERA_GPO));
    add("FG_TRIGGEROUT_SELECT_GPO", printable(c.FG_TRIGGEROUT_SELECT_GPO));
    for (size_t g = 0; g < c.FG_TRIGGER_PULSEFORMGEN.size(); ++g) {
        const auto& generator = c.FG_TRIGGER_PULSEFORMGEN[g];
        add("FG_TRIGGER_PULSEFORMGEN" + std::to_string(g),
            printable(generator.downscale) + "/" + printable(generator.downscalePhase) + "/" +
                printable(generator.delay) + "/" + printable(generator.width));
    }
    const auto& d = state.design;
    add("simulator", printable(d.simulatorWidth) + "+" + printable(d.simulatorLineGap) + " x " +
                         printable(d.simulatorHeight) + "+" + printable(d.simulatorFrameGap) + " at " +
                         printable(d.simulatorFrameRate));
    add("Bayer pattern", printable(d.bayerPatternCode));
}

// The caller's bytes of a value as a reader wants them.
std::string printable(const std::string& value, ValueForm form) {
    const size_t colon = value.find(':');
    const std::string result = value.substr(0, colon);
    const std::string bytes = value.substr(colon + 1);
    const auto as = [&](auto zero) {
        decltype(zero) v{};
        std::memcpy(&v, bytes.data(), std::min(bytes.size(), sizeof v));
        return v;
    };
    std::string shown;
    switch (form) {
    case ValueForm::Int32:
        shown = std::to_string(as(int32_t{}));
        break;
    case ValueForm::UInt32:
        shown = std::to_string(as(uint32_t{}));
        break;
    case ValueForm::Int64:
        shown = std::to_string(as(int64_t{}));
        break;
    case ValueForm::UInt64:
        shown = std::to_string(as(uint64_t{}));
        break;
    case ValueForm::Double:
        shown = printable(as(double{}));
        break;
    case ValueForm::Text:
        shown = printable(bytes);
        break;
    default:
        shown = "checksum " + std::to_string(checksum(bytes.data(), bytes.size()));
        break;
    }
    return result == "0" ? shown : "(" + result + ") " + shown;
}

std::string rangeOf(const ParameterInfoNode& node) {
    std::ostringstream out;
    switch (node.type) {
    case PI_NODE_UINT32:
        out << node.v.u32.min << ".." << node.v.u32.max;
        break;
    case PI_NODE_INT32:
        out << node.v.i32.min << ".." << node.v.i32.max;
        break;
    case PI_NODE_UINT64:
        out << node.v.u64.min << ".." << node.v.u64.max;
        break;
    case PI_NODE_INT64:
        out << node.v.i64.min << ".." << node.v.i64.max;
        break;
    case PI_NODE_DOUBLE:
        out.precision(17);
        out << node.v.dbl.min << ".." << node.v.dbl.max;
        break;
    case PI_NODE_UINT32_FIELD:
        out << node.v.u32Field.min << ".." << node.v.u32Field.max;
        break;
    case PI_NODE_DOUBLE_FIELD:
        out.precision(17);
        out << node.v.dblField.min << ".." << node.v.dblField.max;
        break;
    default:
        break;
    }
    return out.str();
}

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
            // The lookup tables whole; of the monitor's double arrays the first
            // elements, and a margin behind them that must stay untouched.
            const bool table = row.name.find("_LUT_") != std::string::npos;
            const size_t words = table ? kLutElements : 64;
            std::memset(elements.data(), 0, words * sizeof(uint32_t));
            FieldAccess slice =
                table ? FieldAccess{2, 0, kLutElements, elements.data()} : FieldAccess{5, 0, 4, elements.data()};
            result = started->get(row.id, &slice, dma, FG_TYPE_FIELD_ACCESS);
            bytes.assign(reinterpret_cast<const char*>(elements.data()), words * sizeof(uint32_t));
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
                    s.valueLabels.push_back(row.name + "@" + std::to_string(dma));
                    s.valueForms.push_back(row.form);
                }
            }
        }
        for (int32_t port : {0, 1}) {
            walk(library->Fg_getParameterInfo(started->fg(), port), [&](const ParameterInfoNode& node) {
                s.access.push_back(node.access);
                s.ranges.push_back(rangeOf(node));
                s.nodeLabels.push_back(std::string(node.name != nullptr ? node.name : "?") + "@" +
                                       std::to_string(port));
            });
        }
        for (int32_t camera = 0; camera < kelo::duoareabayer::kCameraCount; ++camera) {
            addCells(s, wrapper().cameras[static_cast<size_t>(camera)], camera);
        }
        s.cellLabels.push_back("triggerOutputSources");
        s.cells.push_back(printable(wrapper().triggerOutputSources));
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

// ---- moving sweep -------------------------------------------------------------

// The design cells one set wrote, with what they held before it: the board
// keeps a write that succeeded before a later one failed (nothing can take
// a write back from the board), so the sweep puts these back itself and
// whatever then still differs is a cell the applet forgot to restore.
// Slices are left alone: they are the lookup-table banks, which no getter
// reads back (the tables answer from the applet's cache) and which the
// table module rewrites itself after a failure; putting back 16384 elements
// one by one at every failing call would cost more than the whole sweep.
class BoardCells {
  public:
    explicit BoardCells(void* board) : board(board) {}

    // Remembers the present value of every cell the entries wrote.
    void remember(const std::vector<kelo::sim::JournalEntry>& entries) {
        for (const kelo::sim::JournalEntry& entry : entries) {
            for (const Cell& cell : cellsOf(entry)) {
                if (!previous.contains(cell)) {
                    previous.emplace(cell, read(cell));
                }
            }
        }
    }

    // Puts back the cells the entries wrote; answers the names of cells not
    // remembered (the failing set wrote somewhere the learning set did not).
    std::string restore(const std::vector<kelo::sim::JournalEntry>& entries) {
        std::string unknown;
        for (const kelo::sim::JournalEntry& entry : entries) {
            if (entry.result != 0) {
                continue;
            }
            for (const Cell& cell : cellsOf(entry)) {
                const auto it = previous.find(cell);
                if (it == previous.end()) {
                    unknown += entry.name + " ";
                    continue;
                }
                const auto& [name, dma, index] = cell;
                if (const auto sdk = sdkId(name)) {
                    kelo::sim::presetSdkValue(board, *sdk, dma, it->second);
                } else if (index < 0) {
                    kelo::sim::presetValue(board, name, dma, it->second);
                } else {
                    kelo::sim::presetElement(board, name, dma, static_cast<uint32_t>(index), it->second);
                }
            }
        }
        return unknown;
    }

  private:
    using Cell = std::tuple<std::string, uint32_t, int64_t>; // name, dma, element (-1: the whole value)

    static std::optional<int32_t> sdkId(const std::string& name) {
        return name == "FG_TIMEOUT" ? std::optional<int32_t>(600) : std::nullopt;
    }

    // "5" is the whole value, "[3]=7" one element, "[0..3]=1,2,3,4" a slice.
    static std::vector<Cell> cellsOf(const kelo::sim::JournalEntry& entry) {
        if (entry.value.empty() || entry.value[0] != '[') {
            return {Cell{entry.name, entry.dma, -1}};
        }
        const std::string span = entry.value.substr(1, entry.value.find(']') - 1);
        if (span.find("..") != std::string::npos) {
            return {};
        }
        return {Cell{entry.name, entry.dma, std::stoll(span)}};
    }

    kelo::sim::Value read(const Cell& cell) const {
        const auto& [name, dma, index] = cell;
        if (const auto sdk = sdkId(name)) {
            return kelo::sim::readSdkValue(board, *sdk, dma);
        }
        return index < 0 ? kelo::sim::readValue(board, name, dma)
                         : kelo::sim::readElement(board, name, dma, static_cast<uint32_t>(index));
    }

    void* board;
    std::map<Cell, kelo::sim::Value> previous;
};

// The node of a parameter in a port's tree.
const ParameterInfoNode* nodeOf(const ParameterInfoNode* tree, int32_t id) {
    const ParameterInfoNode* found = nullptr;
    walk(tree, [&](const ParameterInfoNode& node) {
        if (found == nullptr && node.type != PI_NODE_CATEGORY && node.id == id) {
            found = &node;
        }
    });
    return found;
}

template <typename T> void addCandidate(std::vector<T>& out, T candidate, T current) {
    if (candidate != current && std::find(out.begin(), out.end(), candidate) == out.end()) {
        out.push_back(candidate);
    }
}

// Values inside [min, max] on the inc grid, nearest to the present one first;
// the region setters want multiples of 8 beyond what the node says.
template <typename T> std::vector<T> integerCandidates(T min, T max, T inc, T current) {
    const T step = std::max<T>(inc, 1);
    std::vector<T> raw;
    for (T delta : {step, static_cast<T>(8 * step), static_cast<T>(64 * step)}) {
        if (current <= max - delta) {
            raw.push_back(current + delta);
        }
        if (current >= min + delta) {
            raw.push_back(current - delta);
        }
    }
    raw.push_back(max);
    raw.push_back(min);
    raw.push_back(static_cast<T>(min + (max - min) / 2 / step * step));
    std::vector<T> out;
    for (T v : raw) {
        if (v >= min && v <= max && (v - min) % step == 0) {
            addCandidate(out, v, current);
        }
    }
    return out;
}

std::vector<double> doubleCandidates(double min, double max, double inc, double current) {
    std::vector<double> raw;
    if (inc > 0) {
        raw.insert(raw.end(), {current + inc, current - inc});
    }
    raw.insert(raw.end(), {current * 1.5, current / 2, min + (max - min) / 4, min + (max - min) / 2, max, min});
    std::vector<double> out;
    for (double v : raw) {
        if (std::isfinite(v) && v >= min && v <= max) {
            addCandidate(out, v, current);
        }
    }
    return out;
}

class MovingSweepTest : public FaultSweepTest {
  protected:
    enum class Pick { First, Last };

    // Values other than the present one, as the parameter's node describes
    // them, in the order to try; an enumeration's from its first or from its
    // last entry.
    std::vector<Value> otherValues(const ParameterRow& row, uint32_t dma, const Value& current, Pick pick) {
        std::vector<Value> out;
        const ParameterInfoNode* node =
            nodeOf(library->Fg_getParameterInfo(started->fg(), static_cast<int32_t>(dma)), row.id);
        if (row.form == ValueForm::Text) {
            // A file of the test's own: a custom table is read from the
            // table the custom-table preset saved, every other file is
            // written (or merely named) under the row's own name.
            const bool table = row.name == "FG_LUT_CUSTOM_FILE";
            out.push_back(textValue(table ? "saved-b.lut" : "moved-" + row.name + ".txt"));
            return out;
        }
        if (row.form == ValueForm::Array) {
            const uint32_t max = node != nullptr && node->type == PI_NODE_UINT32_FIELD ? node->v.u32Field.max : 255;
            const uint32_t min = node != nullptr && node->type == PI_NODE_UINT32_FIELD ? node->v.u32Field.min : 0;
            for (uint32_t element : integerCandidates<uint32_t>(min, max, 1, current.element.value)) {
                Value v = current;
                v.element.value = element;
                out.push_back(v);
            }
            return out;
        }
        auto scalar = [&](auto value) {
            Value v = current;
            std::memcpy(v.bytes.data(), &value, sizeof value);
            out.push_back(v);
        };
        auto as = [&](auto zero) {
            decltype(zero) value{};
            std::memcpy(&value, current.bytes.data(), sizeof value);
            return value;
        };
        if (node == nullptr) {
            return out;
        }
        switch (node->type) {
        case PI_NODE_ENUMERATION:
            for (int32_t i = 0; i < node->v.enumeration.entryCount; ++i) {
                const int32_t entry = node->v.enumeration.entryValues[i];
                if (entry != as(int32_t{})) {
                    scalar(entry);
                }
            }
            if (pick == Pick::Last) {
                std::reverse(out.begin(), out.end());
            }
            break;
        case PI_NODE_UINT32:
            for (uint32_t v : integerCandidates(node->v.u32.min, node->v.u32.max, node->v.u32.inc, as(uint32_t{}))) {
                scalar(v);
            }
            break;
        case PI_NODE_INT32:
            for (int32_t v : integerCandidates(node->v.i32.min, node->v.i32.max, node->v.i32.inc, as(int32_t{}))) {
                scalar(v);
            }
            break;
        case PI_NODE_UINT64:
            for (uint64_t v : integerCandidates(node->v.u64.min, node->v.u64.max, node->v.u64.inc, as(uint64_t{}))) {
                scalar(v);
            }
            break;
        case PI_NODE_INT64:
            for (int64_t v : integerCandidates(node->v.i64.min, node->v.i64.max, node->v.i64.inc, as(int64_t{}))) {
                scalar(v);
            }
            break;
        case PI_NODE_DOUBLE:
            for (double v : doubleCandidates(node->v.dbl.min, node->v.dbl.max, node->v.dbl.inc, as(double{}))) {
                scalar(v);
            }
            break;
        default:
            break;
        }
        return out;
    }

    Value textValue(const std::string& file) {
        Value v;
        const std::string path = folder.file(file);
        v.bytes.assign(path.c_str(), path.c_str() + path.size() + 1);
        v.type = FG_TYPE_CHAR_BUFFER;
        return v;
    }

    // A setting of a preset as the row's value form takes it; texts are
    // files in the test's folder.
    Value valueOf(const ParameterRow& row, const std::string& text) {
        if (row.form == ValueForm::Text) {
            return textValue(text);
        }
        Value v;
        v.type = scalarType(row.form);
        v.bytes.assign(8, 0);
        const auto put = [&](auto value) { std::memcpy(v.bytes.data(), &value, sizeof value); };
        switch (row.form) {
        case ValueForm::Int32:
            put(static_cast<int32_t>(std::stoll(text)));
            break;
        case ValueForm::UInt32:
            put(static_cast<uint32_t>(std::stoull(text)));
            break;
        case ValueForm::Int64:
            put(static_cast<int64_t>(std::stoll(text)));
            break;
        case ValueForm::UInt64:
            put(static_cast<uint64_t>(std::stoull(text)));
            break;
        default:
            put(std::stod(text));
            break;
        }
        return v;
    }

    // The value the camera's cache holds for the row, as the row's set takes
    // it; nothing for a row without a cell of its own name.
    std::optional<Value> cachedValue(const ParameterRow& row, uint32_t dma, const Value& like) {
        std::optional<Value> v;
        const auto take = [&](const auto& cell) {
            using Cell = std::decay_t<decltype(cell)>;
            if constexpr (std::is_same_v<Cell, std::string>) {
                v = like;
                v->bytes.assign(cell.c_str(), cell.c_str() + cell.size() + 1);
            } else if constexpr (std::is_arithmetic_v<Cell>) {
                v = like;
                std::fill(v->bytes.begin(), v->bytes.end(), 0);
                std::memcpy(v->bytes.data(), &cell, std::min(sizeof cell, v->bytes.size()));
            }
        };
        [&](const auto& c) {
#define KELO_USER_PARAMETER(param, id, form, access, description)                                                      \
    if constexpr (requires { c.param; }) {                                                                             \
        if (row.name == #param) {                                                                                      \
            take(c.param);                                                                                             \
        }                                                                                                              \
    }
#include "UserParameters.def"
#undef KELO_USER_PARAMETER
        }(wrapper().cameras[dma].cache);
        return v;
    }

    const ParameterRow* rowNamed(const std::string& name) {
        for (const ParameterRow& row : wrapper().parameterRows()) {
            if (row.name == name) {
                return &row;
            }
        }
        return nullptr;
    }

    struct Move {
        Value to;
        uint64_t calls = 0;
        std::vector<kelo::sim::JournalEntry> writes;
        std::string refusals;
    };
    struct Tally {
        size_t moves = 0;
        size_t writesFailed = 0;
        size_t callsFailed = 0;
        size_t fresh = 0; // moves swept from a fresh applet at every call
        std::set<std::string> moved;
        std::map<std::string, std::string> refused; // row: the codes of its refused candidates
    };
    bool learn(const ParameterRow& row, uint32_t dma, const Value& current, Pick pick, Move& move);
    void restart(uint32_t dma);
    bool moveRow(const ParameterRow& row, uint32_t dma, Pick pick, Tally& tally);
    bool moveRowBothWays(const ParameterRow& row, uint32_t dma, Tally& tally);
    void record(const Tally& tally);
    void moveFromStart(uint32_t dma);
    void moveFromPresets(uint32_t dma);

    // The settings the present pass starts from, as (row, value).
    std::vector<std::pair<std::string, std::string>> preset;
};

std::string describeDifference(const Snapshot& before, const Snapshot& after) {
    std::ostringstream out;
    for (size_t i = 0; i < before.values.size() && i < after.values.size(); ++i) {
        if (before.values[i] != after.values[i]) {
            out << before.valueLabels[i] << " reads " << printable(before.values[i], before.valueForms[i]) << " -> "
                << printable(after.values[i], after.valueForms[i]) << "; ";
        }
    }
    for (size_t i = 0; i < before.cells.size() && i < after.cells.size(); ++i) {
        if (before.cells[i] != after.cells[i]) {
            out << before.cellLabels[i] << " " << before.cells[i] << " -> " << after.cells[i] << "; ";
        }
    }
    for (size_t i = 0; i < before.access.size() && i < after.access.size(); ++i) {
        if (before.access[i] != after.access[i]) {
            out << before.nodeLabels[i] << " access " << before.access[i] << " -> " << after.access[i] << "; ";
        }
        if (before.ranges[i] != after.ranges[i]) {
            out << before.nodeLabels[i] << " range " << before.ranges[i] << " -> " << after.ranges[i] << "; ";
        }
    }
    if (before.handedOutStrings != after.handedOutStrings) {
        out << "handed-out strings " << before.handedOutStrings << " -> " << after.handedOutStrings << "; ";
    }
    if (before.sdkStrings != after.sdkStrings) {
        out << "SDK strings " << before.sdkStrings << " -> " << after.sdkStrings << "; ";
    }
    return out.str();
}

uint64_t writeCalls() {
    return kelo::sim::sdkCallCount("Fg_setParameterWithType") + kelo::sim::sdkCallCount("Fg_setParameter");
}

// A fresh applet on a fresh board with the present pass's settings.
void MovingSweepTest::restart(uint32_t dma) {
    kelo::sim::reset();
    started.reset();
    start(0);
    for (const auto& [name, value] : preset) {
        const ParameterRow* row = rowNamed(name);
        ASSERT_NE(row, nullptr) << name;
        const Value v = valueOf(*row, value);
        ASSERT_EQ(started->set(row->id, v.data(), dma, v.type), 0) << "preset " << name << " = " << value;
    }
}

// The move of the row to a value the node offers, learnt without failures;
// false when every candidate was refused (their codes in refusals).
bool MovingSweepTest::learn(const ParameterRow& row, uint32_t dma, const Value& current, Pick pick, Move& move) {
    for (const Value& candidate : otherValues(row, dma, current, pick)) {
        kelo::sim::clearJournal();
        const uint64_t callsBefore = kelo::sim::sdkCallCount();
        const int32_t result = started->set(row.id, candidate.data(), dma, candidate.type);
        if (result == 0) {
            move.calls = kelo::sim::sdkCallCount() - callsBefore;
            move.writes = kelo::sim::journal();
            move.to = candidate;
            return true;
        }
        move.refusals += std::to_string(result) + " ";
    }
    return false;
}

// Moves the row away from its present value with each call of the move
// failing in turn, and compares the caller's view with the one before;
// false when the row did not move.
bool MovingSweepTest::moveRow(const ParameterRow& row, uint32_t dma, Pick pick, Tally& tally) {
    const std::optional<Value> current = currentValue(row, dma);
    EXPECT_TRUE(current) << "a writable row without a value";
    if (!current) {
        return false;
    }
    const Snapshot start = snapshot();
    // The way back: the value the cache holds, where the getter reports it
    // rounded.
    const Value back = cachedValue(row, dma, *current).value_or(*current);
    Move move;
    if (!learn(row, dma, *current, pick, move)) {
        tally.refused[row.name] = move.refusals.empty() ? "no other value" : move.refusals;
        return false;
    }
    ++tally.moves;
    tally.moved.insert(row.name);
    // Back to where it was. A row that refuses its own present value, or
    // whose way there and back leaves a trace (a value the getter reports
    // rounded, a rate that drifts when the generator starts), is swept from
    // a fresh applet instead: from a state the move went through already, a
    // forgotten restore of what the way there changes would not show. A
    // failing call that is rolled back leaves the fresh state as it was, so
    // only a move that succeeds needs another start.
    kelo::sim::clearJournal();
    const bool reversible = started->set(row.id, back.data(), dma, back.type) == 0 && snapshot() == start;
    if (!reversible) {
        ++tally.fresh;
        restart(dma);
        if (snapshot() != start) {
            // Not the state the move was learnt from: learn it again here.
            move = Move{};
            EXPECT_TRUE(learn(row, dma, *current, pick, move)) << move.refusals;
            restart(dma);
        }
    }
    const Snapshot before = reversible ? start : snapshot();
    std::optional<BoardCells> board;
    const auto rememberBoard = [&] {
        board.emplace(started->board());
        board->remember(move.writes);
    };
    rememberBoard();
    if (reversible) {
        board->remember(kelo::sim::journal());
    }

    for (uint64_t call = 1; call <= move.calls; ++call) {
        SCOPED_TRACE("failing call " + std::to_string(call) + " of " + std::to_string(move.calls));
        kelo::sim::clearJournal();
        const uint64_t writesBefore = writeCalls();
        kelo::sim::failNthSdkCall(kelo::sim::sdkCallCount() + call, kInjected);
        const int32_t result = started->set(row.id, move.to.data(), dma, move.to.type);
        kelo::sim::failNthSdkCall(0, 0);
        ++tally.callsFailed;
        const std::vector<kelo::sim::JournalEntry> written = kelo::sim::journal();
        // The failed call was a write when one more write was called than
        // the journal holds.
        const bool failedWrite = writeCalls() - writesBefore == written.size() + 1;
        std::string what = "a read failing";
        if (failedWrite) {
            ++tally.writesFailed;
            const std::string name = written.size() < move.writes.size() ? move.writes[written.size()].name : "?";
            what = "write " + std::to_string(written.size() + 1) + " (" + name + ") failing";
            EXPECT_EQ(result, reportsLibraryFailure(name) ? FG_ERROR_LIBRARY : kInjected) << what;
        }
        if (result == 0 && !failedWrite) {
            // A failed read the setter may stand: it moved, so move back.
            if (reversible) {
                kelo::sim::clearJournal();
                EXPECT_EQ(started->set(row.id, back.data(), dma, back.type), 0);
                board->remember(kelo::sim::journal());
            } else {
                restart(dma);
                rememberBoard();
            }
            continue;
        }
        EXPECT_EQ(board->restore(written), "") << "written by " << what << " but not by the learning move";
        const Snapshot after = snapshot();
        EXPECT_TRUE(after == before) << what << ", result " << result << ": " << describeDifference(before, after);
        if (HasFailure()) {
            return true; // one case in detail beats a cascade
        }
    }
    return true;
}

// An enumeration moves to its first other entry and to its last: one step
// rarely changes everything a setter derives (the next pixel format keeps
// the Bayer pattern, the next trigger state may not start the generator).
bool MovingSweepTest::moveRowBothWays(const ParameterRow& row, uint32_t dma, Tally& tally) {
    const bool moved = moveRow(row, dma, Pick::First, tally);
    const ParameterInfoNode* node =
        nodeOf(library->Fg_getParameterInfo(started->fg(), static_cast<int32_t>(dma)), row.id);
    if (moved && !HasFailure() && node != nullptr && node->type == PI_NODE_ENUMERATION &&
        node->v.enumeration.entryCount > 2) {
        moveRow(row, dma, Pick::Last, tally);
    }
    return moved;
}

// States some rows move only from (a range that is empty, or a mode that
// takes no other value, at the start), and the rows moved there.
struct Preset {
    const char* what;
    std::vector<std::pair<std::string, std::string>> settings;
    std::vector<std::string> rows;
};

const std::vector<Preset>& presets() {
    static const std::vector<Preset> kPresets = {
        {"simulator in pixel-frequency mode",
         {{"FG_CAMERASIMULATOR_SELECT_MODE", "0"}},
         {"FG_CAMERASIMULATOR_SELECT_MODE", "FG_CAMERASIMULATOR_PIXEL_FREQUENCY", "FG_CAMERASIMULATOR_WIDTH",
          "FG_CAMERASIMULATOR_LINE_GAP", "FG_CAMERASIMULATOR_HEIGHT", "FG_CAMERASIMULATOR_FRAME_GAP"}},
        {"simulator in line-rate mode",
         {{"FG_CAMERASIMULATOR_SELECT_MODE", "1"}},
         {"FG_CAMERASIMULATOR_SELECT_MODE", "FG_CAMERASIMULATOR_LINERATE", "FG_CAMERASIMULATOR_WIDTH",
          "FG_CAMERASIMULATOR_HEIGHT"}},
        {"every fourth image selected", {{"FG_IMG_SELECT_PERIOD", "4"}}, {"FG_IMG_SELECT", "FG_IMG_SELECT_PERIOD"}},
        {"downscales of four",
         {{"FG_TRIGGERIN_DOWNSCALE", "4"},
          {"FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE", "4"},
          {"FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE", "4"},
          {"FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE", "4"},
          {"FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE", "4"}},
         {"FG_TRIGGERIN_DOWNSCALE_PHASE", "FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE",
          "FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE", "FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE_PHASE",
          "FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE_PHASE", "FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE"}},
        // One frame per second: a rate whose period does not give it back
        // exactly, so a start of the generator, which stores the rate of the
        // period, changes the cell.
        {"stopped generator at one frame per second",
         {{"FG_TRIGGER_FRAMESPERSECOND", "1"}},
         {"FG_TRIGGERSTATE", "FG_AREATRIGGERMODE", "FG_TRIGGERQUEUE_MODE", "FG_TRIGGER_FRAMESPERSECOND"}},
        {"generator triggering",
         {{"FG_TRIGGERSTATE", "0"}},
         {"FG_AREATRIGGERMODE", "FG_TRIGGERSTATE", "FG_TRIGGER_FRAMESPERSECOND", "FG_TRIGGERQUEUE_MODE"}},
        {"external triggering at one frame per second",
         {{"FG_TRIGGER_FRAMESPERSECOND", "1"}, {"FG_AREATRIGGERMODE", "2"}, {"FG_TRIGGERSTATE", "0"}},
         {"FG_AREATRIGGERMODE", "FG_TRIGGERSTATE", "FG_TRIGGER_FRAMESPERSECOND", "FG_TRIGGERQUEUE_MODE"}},
        {"software triggering through the queue",
         {{"FG_AREATRIGGERMODE", "4"}, {"FG_TRIGGERSTATE", "0"}, {"FG_TRIGGERQUEUE_MODE", "1"}},
         {"FG_SENDSOFTWARETRIGGER", "FG_AREATRIGGERMODE", "FG_TRIGGERSTATE", "FG_TRIGGERQUEUE_MODE"}},
        {"custom lookup table",
         {{"FG_LUT_SAVE_FILE", "saved-b.lut"},
          {"FG_LUT_SAVE_FILE", "saved-a.lut"},
          {"FG_LUT_TYPE", "0"},
          {"FG_LUT_CUSTOM_FILE", "saved-a.lut"}},
         {"FG_LUT_TYPE", "FG_LUT_CUSTOM_FILE", "FG_LUT_VALUE_RED", "FG_PROCESSING_GAIN"}},
    };
    return kPresets;
}

// The rows no pass moves, and why: each takes a single value.
const std::map<std::string, std::string> kUnmovable = {
    {"FG_DEBUGINSERT", "an action: its only value is Apply"},
    {"FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR", "an action: its only value is Apply"},
    {"FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR", "an action: its only value is Apply"},
    {"FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR", "an action: its only value is Apply"},
    {"FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR", "an action: its only value is Apply"},
    {"FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR", "an action: its only value is Apply"},
};

void MovingSweepTest::record(const Tally& tally) {
    RecordProperty("moves", static_cast<int>(tally.moves));
    RecordProperty("rowsMoved", static_cast<int>(tally.moved.size()));
    RecordProperty("callsFailed", static_cast<int>(tally.callsFailed));
    RecordProperty("writesFailed", static_cast<int>(tally.writesFailed));
    RecordProperty("freshMoves", static_cast<int>(tally.fresh));
}

// Every writable row of one camera moved from the start-up state. Those it
// cannot move there are the preset passes' rows and the unmovable ones.
void MovingSweepTest::moveFromStart(uint32_t dma) {
    preset.clear();
    start(0);
    Tally tally;
    // A copy: a restart replaces the wrapper that holds the rows.
    const std::vector<ParameterRow> rows = wrapper().parameterRows();
    for (const ParameterRow& row : rows) {
        if (row.readOnly || !row.set) {
            continue;
        }
        SCOPED_TRACE(row.name + " on DMA " + std::to_string(dma));
        moveRowBothWays(row, dma, tally);
        if (HasFailure()) {
            return;
        }
    }
    std::set<std::string> elsewhere;
    for (const Preset& pass : presets()) {
        elsewhere.insert(pass.rows.begin(), pass.rows.end());
    }
    for (const auto& [name, refusal] : tally.refused) {
        EXPECT_TRUE(elsewhere.contains(name) || kUnmovable.contains(name)) << name << " refused " << refusal;
    }
    for (const auto& [name, why] : kUnmovable) {
        EXPECT_EQ(tally.refused[name], "no other value") << name << ": " << why;
    }
    EXPECT_GT(tally.moved.size(), 80u);
    EXPECT_GT(tally.writesFailed, 250u);
    record(tally);
}

// The rows that need another state moved again from the presets' states.
void MovingSweepTest::moveFromPresets(uint32_t dma) {
    Tally tally;
    start(0);
    const std::vector<ParameterRow> rows = wrapper().parameterRows();
    for (const Preset& pass : presets()) {
        preset = pass.settings;
        restart(dma);
        ASSERT_FALSE(HasFailure()) << pass.what;
        for (const std::string& name : pass.rows) {
            SCOPED_TRACE(name + " on DMA " + std::to_string(dma) + ", " + pass.what);
            const auto row =
                std::find_if(rows.begin(), rows.end(), [&](const ParameterRow& r) { return r.name == name; });
            ASSERT_NE(row, rows.end());
            EXPECT_TRUE(moveRowBothWays(*row, dma, tally)) << "refused: " << tally.refused[name];
            if (HasFailure()) {
                return;
            }
        }
    }
    EXPECT_GT(tally.writesFailed, 100u);
    record(tally);
}

TEST_F(MovingSweepTest, EveryFailingCallOfPortAMovesFromTheStartLeavesNothingBehind) {
    moveFromStart(0);
}

TEST_F(MovingSweepTest, EveryFailingCallOfPortBMovesFromTheStartLeavesNothingBehind) {
    moveFromStart(1);
}

TEST_F(MovingSweepTest, EveryFailingCallOfPortAMovesFromThePresetsLeavesNothingBehind) {
    moveFromPresets(0);
}

TEST_F(MovingSweepTest, EveryFailingCallOfPortBMovesFromThePresetsLeavesNothingBehind) {
    moveFromPresets(1);
}

// The case the moving sweep found: starting the generator stores the rate
// its period gives back (8 fps comes back as 8.0000000000000018), and a
// step after it that failed left that rate in the cache.
TEST_F(FaultSweepTest, AFailingStartOfTheGeneratorKeepsTheFrameRate) {
    start(0);
    for (uint32_t dma : {0u, 1u}) {
        SCOPED_TRACE("DMA " + std::to_string(dma));
        const double rate = wrapper().cameras[dma].cache.FG_TRIGGER_FRAMESPERSECOND;
        double before = 0;
        ASSERT_EQ(started->get(90, &before, dma, FG_TYPE_DOUBLE), 0);
        const std::string enable =
            "Device1_Process2_Trigger_TriggerCam" + std::to_string(dma) + "_PulseFormGenerators_Enable_Select";
        kelo::sim::failWrites(enable, kInjected);
        const int32_t active = 0;
        EXPECT_EQ(started->set(300201, &active, dma, FG_TYPE_INT32), kInjected);
        kelo::sim::clearFailWrites(enable);
        EXPECT_EQ(wrapper().cameras[dma].cache.FG_TRIGGER_FRAMESPERSECOND, rate);
        double after = 0;
        ASSERT_EQ(started->get(90, &after, dma, FG_TYPE_DOUBLE), 0);
        EXPECT_EQ(after, before);
    }
}

TEST_F(FaultSweepTest, EveryFailingCallOfPortASettersLeavesNothingBehind) {
    sweep(0);
}

TEST_F(FaultSweepTest, EveryFailingCallOfPortBSettersLeavesNothingBehind) {
    sweep(1);
}

} // namespace
} // namespace kelo::duoareabayer::test
