// The fault-injection sweep engine (see kelo/testing/FaultSweep.h). Only a
// move to another value shows a cell the setter forgot to put back: setting
// what a parameter reads proves that a failed write comes back as the set's
// result and that nothing leaks, moving it proves the roll-back. Before and
// after every injected failure the sweep compares what the getters return,
// what a save writes and the design values the set wrote.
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

namespace kelo::testing {

std::vector<SweepCase> sweepCases(const AppletSweep& applet) {
    std::vector<SweepCase> cases;
    for (uint32_t dma : applet.dmas) {
        cases.push_back({&applet, dma});
    }
    return cases;
}

void PrintTo(const SweepCase& sweepCase, std::ostream* out) {
    *out << sweepCase.applet->library << " on DMA " << sweepCase.dma;
}

std::string sweepCaseName(const ::testing::TestParamInfo<SweepCase>& info) {
    return info.param.dma < 26 ? std::string("Port") + static_cast<char>('A' + info.param.dma)
                               : "Dma" + std::to_string(info.param.dma);
}

namespace {

using namespace kelo::testing::sweep;

constexpr int32_t kInjected = -77;
// Ids from here on are direct register and QV access, not the applet's own.
constexpr int32_t kFirstDirectAccessId = 1000001;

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

// ---- setting what each parameter reads -------------------------------------

void Sweep::sweepPresentValues() {
    start();
    if (Test::HasFatalFailure()) {
        return;
    }
    size_t rowsSwept = 0;
    size_t writesFailed = 0;
    std::ostringstream notSwept;
    for (const Row& row : rows) {
        if (!row.writable) {
            continue;
        }
        SCOPED_TRACE(row.name + " on DMA " + std::to_string(dma()));
        const std::optional<Value> value = currentValue(row);
        kelo::sim::clearJournal();
        const uint64_t callsBefore = kelo::sim::sdkCallCount();
        const int32_t counted = value ? started->set(row.id, value->data(), dma(), value->type) : -1;
        const uint64_t calls = kelo::sim::sdkCallCount() - callsBefore;
        if (counted != 0) {
            notSwept << row.name << "@" << dma() << " (" << counted << ") ";
            continue;
        }
        ++rowsSwept;
        std::vector<std::string> written;
        for (const std::string& name : kelo::sim::journalNames()) {
            if (std::find(written.begin(), written.end(), name) == written.end()) {
                written.push_back(name);
            }
        }
        const Snapshot before = snapshot(Labels::With);

        // Each internal write failing (a name written twice fails at its
        // first write; the sweep over every call below reaches the later
        // ones): the set reports the board's code.
        for (const std::string& name : written) {
            SCOPED_TRACE("failing write " + name);
            kelo::sim::failWrites(name, kInjected);
            const int32_t result = started->set(row.id, value->data(), dma(), value->type);
            kelo::sim::clearFailWrites(name);
            ++writesFailed;
            EXPECT_EQ(result, reportsLibraryFailure(name) ? FG_ERROR_LIBRARY : kInjected);
            const Snapshot after = snapshot();
            EXPECT_TRUE(after == before) << "result " << result << ": " << describeDifference(before, after);
            if (Test::HasFailure()) {
                return; // one case in detail beats a cascade
            }
        }

        // Each call failing, reads included: whatever the set reports, the
        // caller sees the state from before.
        for (uint64_t call = 1; call <= calls; ++call) {
            SCOPED_TRACE("failing call " + std::to_string(call) + " of " + std::to_string(calls));
            kelo::sim::failNthSdkCall(kelo::sim::sdkCallCount() + call, kInjected);
            const int32_t result = started->set(row.id, value->data(), dma(), value->type);
            kelo::sim::failNthSdkCall(0, 0);
            const Snapshot after = snapshot();
            EXPECT_TRUE(after == before) << "result " << result << ": " << describeDifference(before, after);
            if (Test::HasFailure()) {
                return;
            }
        }
        kelo::sim::clearJournal();
    }
    // Only the setters the start-up state refuses are left out.
    std::string expected;
    for (const auto& [name, code] : applet().notSwept) {
        expected += name + "@" + std::to_string(dma()) + " (" + std::to_string(code) + ") ";
    }
    EXPECT_EQ(notSwept.str(), expected);
    EXPECT_GE(writesFailed, applet().minWritesFailed);
    Test::RecordProperty("rowsSwept", static_cast<int>(rowsSwept));
    Test::RecordProperty("writesFailed", static_cast<int>(writesFailed));
    Test::RecordProperty("notSwept", notSwept.str());
}

// ---- moving sweep --------------------------------------------------------------

// Values other than the present one, as the parameter's node describes them,
// in the order to try; an enumeration's from its first or from its last
// entry.
std::vector<Value> Sweep::otherValues(const Row& row, const Value& current, Pick pick) {
    std::vector<Value> out;
    const ParameterInfoNode* node =
        nodeOf(library->Fg_getParameterInfo(started->fg(), static_cast<int32_t>(dma())), row.id);
    if (row.form == ValueForm::Text) {
        // A file of the test's own: written (or merely named) under the
        // row's own name unless the description names another.
        const auto file = applet().movedTexts.find(row.name);
        out.push_back(textValue(file != applet().movedTexts.end() ? file->second : "moved-" + row.name + ".txt"));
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

// The value the applet's cell of the row holds on this port, as the row's
// set takes it; nothing where the applet shows no such cell.
std::optional<Value> Sweep::cachedValue(const Row& row) {
    for (const SweepCell& cell : ownCells()) {
        if (cell.dma == static_cast<int32_t>(dma()) && cell.name == row.name) {
            return parsedValue(row, cell.value);
        }
    }
    return std::nullopt;
}

// A fresh applet on a fresh board with the present pass's settings.
void Sweep::restart() {
    kelo::sim::reset();
    started.reset();
    start();
    if (Test::HasFatalFailure()) {
        return;
    }
    for (const auto& [name, value] : preset) {
        const Row* row = rowNamed(name);
        ASSERT_NE(row, nullptr) << name;
        const std::optional<Value> v =
            row->form == ValueForm::Text ? std::optional<Value>(textValue(value)) : parsedValue(*row, value);
        ASSERT_TRUE(v) << "preset " << name << " = " << value;
        ASSERT_EQ(started->set(row->id, v->data(), dma(), v->type), 0) << "preset " << name << " = " << value;
    }
}

// The move of the row to a value the node offers, learnt without failures;
// false when every candidate was refused (their codes in refusals).
bool Sweep::learn(const Row& row, const Value& current, Pick pick, Move& move) {
    for (const Value& candidate : otherValues(row, current, pick)) {
        kelo::sim::clearJournal();
        const uint64_t callsBefore = kelo::sim::sdkCallCount();
        const int32_t result = started->set(row.id, candidate.data(), dma(), candidate.type);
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
bool Sweep::moveRow(const Row& row, Pick pick, Tally& tally) {
    const std::optional<Value> current = currentValue(row);
    EXPECT_TRUE(current) << "a writable row without a value";
    if (!current) {
        return false;
    }
    const Snapshot start = snapshot(Labels::With);
    // The way back: the value the applet's cell holds, where the getter
    // reports it rounded.
    const Value back = cachedValue(row).value_or(*current);
    Move move;
    if (!learn(row, *current, pick, move)) {
        tally.refused[row.name] = move.refusals.empty() ? "no other value" : move.refusals;
        return false;
    }
    ++tally.moves;
    tally.moved.insert(row.name);
    // Back to where it was. A row that refuses its own present value, or
    // whose way there and back leaves a trace (a value the getter reports
    // rounded, a rate that drifts when a generator starts), is swept from a
    // fresh applet instead: from a state the move went through already, a
    // forgotten restore of what the way there changes would not show. A
    // failing call that is rolled back leaves the fresh state as it was, so
    // only a move that succeeds needs another start.
    kelo::sim::clearJournal();
    const bool reversible = started->set(row.id, back.data(), dma(), back.type) == 0 && snapshot() == start;
    if (!reversible) {
        ++tally.fresh;
        restart();
        if (snapshot() != start) {
            // Not the state the move was learnt from: learn it again here.
            move = Move{};
            EXPECT_TRUE(learn(row, *current, pick, move)) << move.refusals;
            restart();
        }
    }
    const Snapshot before = reversible ? start : snapshot(Labels::With);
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
        const int32_t result = started->set(row.id, move.to.data(), dma(), move.to.type);
        kelo::sim::failNthSdkCall(0, 0);
        ++tally.callsFailed;
        const std::vector<kelo::sim::JournalEntry> written = kelo::sim::journal();
        // The failed call was a write when one more write was called than
        // the journal holds.
        const bool failedWrite = writeCalls() - writesBefore == written.size() + 1;
        std::string what = "a read failing";
        if (failedWrite) {
            ++tally.writesFailed;
            // The writes before the failing one are the learning move's
            // first ones; the set's writes back of them follow.
            size_t before = 0;
            while (before < written.size() && before < move.writes.size() &&
                   sameWrite(written[before], move.writes[before])) {
                ++before;
            }
            const std::string name = before < move.writes.size() ? move.writes[before].name : "?";
            what = "write " + std::to_string(before + 1) + " (" + name + ") failing";
            EXPECT_EQ(result, reportsLibraryFailure(name) ? FG_ERROR_LIBRARY : kInjected) << what;
        }
        if (result == 0 && !failedWrite) {
            // A failed read the setter may stand: it moved, so move back.
            if (reversible) {
                kelo::sim::clearJournal();
                EXPECT_EQ(started->set(row.id, back.data(), dma(), back.type), 0);
                const std::vector<kelo::sim::JournalEntry> wayBack = kelo::sim::journal();
                rememberBoard();
                board->remember(wayBack);
            } else {
                restart();
                rememberBoard();
            }
            continue;
        }
        EXPECT_EQ(board->changed(written), "") << "design values left by " << what << ", result " << result;
        const Snapshot after = snapshot();
        EXPECT_TRUE(after == before) << what << ", result " << result << ": " << describeDifference(before, after);
        if (Test::HasFailure()) {
            return true; // one case in detail beats a cascade
        }
    }
    return true;
}

// An enumeration moves to its first other entry and to its last: one step
// rarely changes everything a setter derives (the next pixel format keeps a
// Bayer pattern, the next trigger state may not start a generator).
bool Sweep::moveRowBothWays(const Row& row, Tally& tally) {
    const bool moved = moveRow(row, Pick::First, tally);
    const ParameterInfoNode* node =
        nodeOf(library->Fg_getParameterInfo(started->fg(), static_cast<int32_t>(dma())), row.id);
    if (moved && !Test::HasFailure() && node != nullptr && node->type == PI_NODE_ENUMERATION &&
        node->v.enumeration.entryCount > 2) {
        moveRow(row, Pick::Last, tally);
    }
    return moved;
}

void Sweep::record(const Tally& tally) {
    Test::RecordProperty("moves", static_cast<int>(tally.moves));
    Test::RecordProperty("rowsMoved", static_cast<int>(tally.moved.size()));
    Test::RecordProperty("callsFailed", static_cast<int>(tally.callsFailed));
    Test::RecordProperty("writesFailed", static_cast<int>(tally.writesFailed));
    Test::RecordProperty("freshMoves", static_cast<int>(tally.fresh));
}

// Every writable row moved from the start-up state. Those it cannot move
// there are the presets' rows and the unmovable ones.
void Sweep::moveFromStart() {
    preset.clear();
    start();
    if (Test::HasFatalFailure()) {
        return;
    }
    Tally tally;
    for (const Row& row : rows) {
        if (!row.writable) {
            continue;
        }
        SCOPED_TRACE(row.name + " on DMA " + std::to_string(dma()));
        moveRowBothWays(row, tally);
        if (Test::HasFailure()) {
            return;
        }
    }
    std::set<std::string> elsewhere;
    for (const SweepPreset& pass : applet().presets) {
        elsewhere.insert(pass.parameters.begin(), pass.parameters.end());
    }
    for (const auto& [name, refusal] : tally.refused) {
        EXPECT_TRUE(elsewhere.contains(name) || applet().unmovable.contains(name)) << name << " refused " << refusal;
    }
    for (const auto& [name, why] : applet().unmovable) {
        EXPECT_EQ(tally.refused[name], "no other value") << name << ": " << why;
    }
    EXPECT_GE(tally.moved.size(), applet().minRowsMoved);
    EXPECT_GE(tally.writesFailed, applet().minMoveWritesFailed);
    record(tally);
}

// The rows that need another state moved again from the presets' states.
void Sweep::moveFromPresets() {
    Tally tally;
    for (const SweepPreset& pass : applet().presets) {
        preset = pass.settings;
        restart();
        ASSERT_FALSE(Test::HasFailure()) << pass.what;
        for (const std::string& name : pass.parameters) {
            SCOPED_TRACE(name + " on DMA " + std::to_string(dma()) + ", " + pass.what);
            const Row* row = rowNamed(name);
            ASSERT_NE(row, nullptr);
            EXPECT_TRUE(moveRowBothWays(*row, tally)) << "refused: " << tally.refused[name];
            if (Test::HasFailure()) {
                return;
            }
        }
    }
    EXPECT_GE(tally.writesFailed, applet().minPresetWritesFailed);
    record(tally);
}

// A set to the value a parameter reads, with each internal write and then
// each SDK call failing in turn: the failed write is the set's result, and
// nothing of the set is left behind.
TEST_P(AppletFaultSweep, EveryFailingCallOfASetToThePresentValueLeavesNothingBehind) {
    Sweep sweep(GetParam());
    ASSERT_NO_FATAL_FAILURE(sweep.setUp());
    sweep.sweepPresentValues();
}

// Every writable parameter moved away from the start-up state (an
// enumeration to its first and to its last other entry) with each call of
// the move failing in turn.
TEST_P(AppletFaultSweep, EveryFailingCallOfAMoveFromTheStartLeavesNothingBehind) {
    Sweep sweep(GetParam());
    ASSERT_NO_FATAL_FAILURE(sweep.setUp());
    sweep.moveFromStart();
}

TEST_P(AppletFaultSweep, EveryFailingCallOfAMoveFromThePresetsLeavesNothingBehind) {
    Sweep sweep(GetParam());
    ASSERT_NO_FATAL_FAILURE(sweep.setUp());
    sweep.moveFromPresets();
}

} // namespace
} // namespace kelo::testing
