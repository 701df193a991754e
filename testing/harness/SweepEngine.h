// The fault-injection sweep engine shared by the sweep's files: what a
// caller can observe of an applet, and one applet's sweep on one DMA index
// (setting what each parameter reads in FaultSweep.cpp, moving each one in
// FaultSweepMoves.cpp).
#pragma once

#include "kelo/testing/FaultSweep.h"

#include "SweepBoardCells.h"
#include "SweepValues.h"

#include "kelo/core/AppletWrapper.h"
#include "kelo/sim/SimControl.h"
#include "kelo/testing/AppletLibrary.h"
#include "kelo/testing/EnvironmentGuard.h"
#include "kelo/testing/ParameterTree.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>

namespace kelo::testing::sweep {

inline constexpr int32_t kInjected = -77;
// Ids from here on are direct register and QV access, not the applet's own.
inline constexpr int32_t kFirstDirectAccessId = 1000001;

// Everything a caller can observe of the wrapper without changing it.
struct Snapshot {
    std::vector<std::string> values; // per row and port: "<result>:<bytes>"
    std::vector<int32_t> access;     // every node of the trees, in walk order
    std::vector<std::string> ranges; // the same nodes' "min..max", where they have one
    size_t handedOutStrings = 0;
    uint64_t sdkStrings = 0;
    // What each entry of values and of access/ranges belongs to, for the
    // report of a difference: only in the snapshot the others are compared
    // against, whose labels alone a report shows (a sweep takes a snapshot
    // after every failing call).
    std::vector<std::string> valueLabels;
    std::vector<ValueForm> valueForms;
    std::vector<std::string> nodeLabels;
    // The applet's own cells, getter or not.
    std::vector<std::string> cells;
    std::vector<std::string> cellLabels;
    // What a save writes: the result and the file's bytes.
    std::string saved;
    bool operator==(const Snapshot& other) const {
        return values == other.values && access == other.access && ranges == other.ranges &&
               handedOutStrings == other.handedOutStrings && sdkStrings == other.sdkStrings && cells == other.cells &&
               saved == other.saved;
    }
};

using ::testing::Test;

// One applet's sweep on one DMA index.
class Sweep {
  public:
    explicit Sweep(const SweepCase& sweepCase) : case_(sweepCase) {}
    ~Sweep() {
        started.reset();
        library.reset();
    }
    Sweep(const Sweep&) = delete;
    Sweep& operator=(const Sweep&) = delete;

    void setUp() {
        kelo::sim::reset();
        library = std::make_unique<AppletLibrary>(appletPath(applet().library));
        learnRows();
        kelo::sim::reset();
    }

    void sweepPresentValues();
    void moveFromStart();
    void moveFromPresets();

  private:
    const AppletSweep& applet() const { return *case_.applet; }
    uint32_t dma() const { return case_.dma; }

    void start() {
        started = std::make_unique<StartedApplet>(*library, 0);
        ASSERT_TRUE(started->started()) << "start result " << started->startResult();
    }

    // The registry and, per row, whether the port writes it: a read-only
    // row refuses any set with -12 before its value is looked at, and its
    // node, where it has one, says read-only. Learnt on an applet of its
    // own, so that the tests start from an untouched one.
    void learnRows() {
        start();
        if (Test::HasFatalFailure()) {
            return;
        }
        Fg_Struct* fg = started->fg();
        const int32_t count = library->Fg_getNrOfParameter(fg);
        for (int32_t i = 0; i < count; ++i) {
            Row row;
            row.id = library->Fg_getParameterId(fg, i);
            const char* name = library->Fg_getParameterName(fg, i);
            if (row.id >= kFirstDirectAccessId || name == nullptr) {
                continue;
            }
            row.name = name;
            for (int32_t port : applet().ports) {
                if (const ParameterInfoNode* node = nodeOf(library->Fg_getParameterInfo(fg, port), row.id)) {
                    row.described = true;
                    row.nodeType = node->type;
                    row.form = formOf(node->type);
                    row.elementCount = node->type == PI_NODE_UINT32_FIELD   ? node->v.u32Field.elementCount
                                       : node->type == PI_NODE_DOUBLE_FIELD ? node->v.dblField.elementCount
                                                                            : 0;
                    break;
                }
            }
            rows.push_back(row);
        }
        for (Row& row : rows) {
            const std::optional<Value> value = row.described ? currentValue(row) : std::nullopt;
            const std::array<char, 16> zeros{};
            const int32_t result = value ? started->set(row.id, value->data(), dma(), value->type)
                                         : started->set(row.id, zeros.data(), dma(), FG_TYPE_UINT32);
            const ParameterInfoNode* node =
                nodeOf(library->Fg_getParameterInfo(fg, static_cast<int32_t>(dma())), row.id);
            row.writable = !(result == FG_ERROR_NOT_AVAILABLE && (node == nullptr || node->access == PI_ACCESS_RO)) &&
                           result != FG_ERROR_INVALID_PARAMETER;
        }
        started.reset();
    }

    const Row* rowNamed(const std::string& name) const {
        for (const Row& row : rows) {
            if (row.name == name) {
                return &row;
            }
        }
        return nullptr;
    }

    bool reportsLibraryFailure(const std::string& writtenName) const {
        for (const std::string& part : applet().libraryFailureWrites) {
            if (writtenName.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // The caller's view of one row on one port: its result and value bytes.
    std::string read(const Row& row, uint32_t port) {
        std::string bytes;
        int32_t result = 0;
        if (!row.described) {
            // A row no tree describes: whatever it writes, text or number,
            // lands in a buffer a text fits.
            std::memset(text.data(), 0, 16);
            result = started->get(row.id, text.data(), port, FG_TYPE_UINT64);
            bytes.assign(text.data(), std::max<size_t>(16, std::strlen(text.c_str()) + 1));
        } else if (row.form == ValueForm::Text) {
            text[0] = '\0';
            result = started->get(row.id, text.data(), port, FG_TYPE_CHAR_BUFFER);
            bytes = text.c_str();
        } else if (row.form == ValueForm::Array) {
            // A table whole; of a double array its elements, and a margin
            // behind them that must stay untouched.
            const bool table = row.nodeType == PI_NODE_UINT32_FIELD;
            const size_t words = table ? row.elementCount : 2 * size_t{row.elementCount} + 56;
            elements.assign(words, 0);
            FieldAccess slice = table ? FieldAccess{2, 0, row.elementCount, elements.data()}
                                      : FieldAccess{5, 0, row.elementCount, elements.data()};
            result = started->get(row.id, &slice, port, FG_TYPE_FIELD_ACCESS);
            // A table is the bulk of a snapshot: its bytes are copied once,
            // behind the result.
            std::string out = std::to_string(result) + ":";
            out.append(reinterpret_cast<const char*>(elements.data()), words * sizeof(uint32_t));
            return out;
        } else {
            std::array<char, 8> value{};
            result = started->get(row.id, value.data(), port, scalarType(row.form));
            bytes.assign(value.data(), value.size());
        }
        return std::to_string(result) + ":" + bytes;
    }

    enum class Labels { Without, With };

    // Labelled for the state the later snapshots are compared against.
    Snapshot snapshot(Labels labels = Labels::Without) {
        const bool labelled = labels == Labels::With;
        Snapshot s;
        for (const Row& row : rows) {
            for (int32_t port : applet().ports) {
                s.values.push_back(read(row, static_cast<uint32_t>(port)));
                if (labelled) {
                    s.valueLabels.push_back(row.name + "@" + std::to_string(port));
                }
                s.valueForms.push_back(row.form);
            }
        }
        for (int32_t port : applet().ports) {
            walk(library->Fg_getParameterInfo(started->fg(), port), [&](const ParameterInfoNode& node) {
                s.access.push_back(node.access);
                s.ranges.push_back(rangeOf(node));
                if (labelled) {
                    s.nodeLabels.push_back(std::string(node.name != nullptr ? node.name : "?") + "@" +
                                           std::to_string(port));
                }
            });
        }
        for (const SweepCell& cell : ownCells()) {
            if (labelled) {
                s.cellLabels.push_back((cell.dma < 0 ? "shared " : "dma " + std::to_string(cell.dma) + " ") +
                                       cell.name);
            }
            s.cells.push_back(cell.value);
        }
        // Strings the runtime handed out and the caller has not released
        // yet: the runtime's count, the same for every applet.
        s.handedOutStrings =
            static_cast<kelo::core::AppletWrapper*>(static_cast<kelo::core::FgQvWrapper*>(started->fg()->applet))
                ->handedOutStringCount();
        s.sdkStrings = kelo::sim::outstandingSdkStrings();
        const std::string file = folder.file("snapshot.mcf");
        std::remove(file.c_str());
        s.saved = std::to_string(library->Fg_saveConfig(started->fg(), file.c_str())) + ":" + readFile(file);
        return s;
    }

    std::vector<SweepCell> ownCells() {
        return applet().cells ? applet().cells(started->fg()->applet) : std::vector<SweepCell>{};
    }

    std::string describeDifference(const Snapshot& before, const Snapshot& after) const {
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
        if (before.saved != after.saved) {
            out << "saved file: " << savedDifference(before.saved, after.saved) << "; ";
        }
        return out.str();
    }

    // The lines of two saves that differ, one pair at most per line number.
    static std::string savedDifference(const std::string& before, const std::string& after) {
        std::istringstream a(before);
        std::istringstream b(after);
        std::string out;
        std::string lineA;
        std::string lineB;
        while (true) {
            const bool moreA = static_cast<bool>(std::getline(a, lineA));
            const bool moreB = static_cast<bool>(std::getline(b, lineB));
            if (!moreA && !moreB) {
                break;
            }
            if (!moreA || !moreB || lineA != lineB) {
                out += "\"" + (moreA ? lineA : std::string("<end>")) + "\" -> \"" +
                       (moreB ? lineB : std::string("<end>")) + "\" ";
            }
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

    // The set of the row with the value it reads now: the default after a
    // start with defaults, else a value the row accepts.
    std::optional<Value> currentValue(const Row& row) {
        Value v;
        if (row.form == ValueForm::Text) {
            if (const auto file = applet().startTexts.find(row.name); file != applet().startTexts.end()) {
                return textValue(file->second);
            }
            text[0] = '\0';
            if (started->get(row.id, text.data(), dma(), FG_TYPE_CHAR_BUFFER) != 0) {
                return std::nullopt;
            }
            v.bytes.assign(text.c_str(), text.c_str() + std::strlen(text.c_str()) + 1);
            v.type = FG_TYPE_CHAR_BUFFER;
        } else if (row.form == ValueForm::Array) {
            v.element.index = row.elementCount / 2;
            if (started->get(row.id, &v.element, dma(), FG_TYPE_INDEXED_VALUE) != 0) {
                return std::nullopt;
            }
            v.type = FG_TYPE_INDEXED_VALUE;
        } else {
            v.bytes.assign(8, 0);
            v.type = scalarType(row.form);
            if (started->get(row.id, v.bytes.data(), dma(), v.type) != 0) {
                return std::nullopt;
            }
        }
        return v;
    }

    // ---- moving sweep --------------------------------------------------------
    enum class Pick { First, Last };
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

    std::vector<Value> otherValues(const Row& row, const Value& current, Pick pick);
    std::optional<Value> cachedValue(const Row& row);
    bool learn(const Row& row, const Value& current, Pick pick, Move& move);
    void restart();
    bool moveRow(const Row& row, Pick pick, Tally& tally);
    bool moveRowBothWays(const Row& row, Tally& tally);
    static void record(const Tally& tally);

    // The settings the present pass starts from, as (row, value).
    std::vector<std::pair<std::string, std::string>> preset;

    // A text getter may fill the whole scratch size.
    std::string text = std::string(kelo::core::kStringScratchSize, '\0');
    std::vector<uint32_t> elements;

    std::unique_ptr<AppletLibrary> library;
    std::unique_ptr<StartedApplet> started;
    TemporaryFolder folder;
    std::vector<Row> rows;
    SweepCase case_;
};

} // namespace kelo::testing::sweep
