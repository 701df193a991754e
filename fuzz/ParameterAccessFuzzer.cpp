// Set and get on a started applet with any id, DMA index, value type and
// value, with direct register and QV access switched on. The harness keeps
// the caller's side of every contract, so that what breaks is the applet's
// checking: value buffers hold every value type, a FieldAccess record's data
// holds exactly the count it states, strings handed out are released, and
// the text buffer of a get is as large as the interface promises.
//
// The input is a sequence of operations; each takes what it needs from the
// front of the remaining bytes.
#include "FuzzSupport.h"
#include "kelo/sim/SimControl.h"

#include "kelo/core/AppletWrapper.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using kelo::fuzz::FuzzApplet;

// Big enough for any value type, a FieldAccess record included.
constexpr size_t kValueCellSize = 32;
// The largest slice an operation asks for; larger ones only cost time.
constexpr uint32_t kMaxSliceCount = 1 << 17;
constexpr size_t kMaxTextLength = 8192;
constexpr size_t kTextBound = kelo::core::kStringScratchSize;

constexpr int32_t kValueTypes[] = {FG_TYPE_INT32,
                                   FG_TYPE_UINT32,
                                   FG_TYPE_INT64,
                                   FG_TYPE_UINT64,
                                   FG_TYPE_DOUBLE,
                                   FG_TYPE_CHAR_BUFFER,
                                   FG_TYPE_STRING_HANDOUT,
                                   FG_TYPE_FIELD_ACCESS,
                                   FG_TYPE_INDEXED_VALUE,
                                   FG_TYPE_INDEXED_DOUBLE,
                                   0,
                                   -1};

// Ids every applet answers specially, besides those it lists.
constexpr int32_t kSpecialIds[] = {600,   601,   3050, 3060, 3070,    3080,    3090,    5210,
                                   24092, 24114, 0,    -1,   1000000, 1000001, 2000000, 2000001};

struct Session {
    FuzzApplet* fuzz = nullptr;
    std::vector<int32_t> ids;
    // The text buffer of a type-6 get: the interface lets a getter write
    // this many bytes.
    std::unique_ptr<char[]> textBuffer;
};

Session& session() {
    static Session* s = [] {
        setenv("KELO_ENABLE_DRA", "1", 1);
        setenv("KELO_ENABLE_DQVA", "1", 1);
        auto* created = new Session;
        created->fuzz = &kelo::fuzz::startedApplet();
        auto& library = *created->fuzz->library;
        Fg_Struct* fg = created->fuzz->applet->fg();
        const int32_t count = library.Fg_getNrOfParameter(fg);
        for (int32_t i = 0; i < count; ++i) {
            created->ids.push_back(library.Fg_getParameterId(fg, i));
        }
        created->ids.insert(created->ids.end(), std::begin(kSpecialIds), std::end(kSpecialIds));
        created->textBuffer = std::make_unique<char[]>(kTextBound);
        return created;
    }();
    return *s;
}

// KELO_FUZZ_TRACE=1 lists the operations of a reproducer on stderr.
void trace(const char* what, int32_t id, uint32_t dma, int32_t type) {
    static const bool enabled = std::getenv("KELO_FUZZ_TRACE") != nullptr;
    if (enabled) {
        std::fprintf(stderr, "kelo-fuzz: %s id %d dma %u type %d\n", what, id, dma, type);
    }
}

void check(const char* what, int32_t result, int32_t id, uint32_t dma, int32_t type) {
    if (!kelo::fuzz::isKnownResult(result)) {
        kelo::fuzz::unexpectedResult(what, result, id, dma, type);
    }
}

int32_t chooseId(FuzzedDataProvider& in, const Session& s) {
    if (in.ConsumeIntegralInRange<int>(0, 7) != 0) {
        return s.ids[in.ConsumeIntegralInRange<size_t>(0, s.ids.size() - 1)];
    }
    return in.ConsumeIntegral<int32_t>();
}

uint32_t chooseDma(FuzzedDataProvider& in) {
    return in.ConsumeBool() ? in.ConsumeIntegralInRange<uint32_t>(0, 3) : in.ConsumeIntegral<uint32_t>();
}

int32_t chooseType(FuzzedDataProvider& in) {
    if (in.ConsumeIntegralInRange<int>(0, 15) != 0) {
        return in.PickValueInArray(kValueTypes);
    }
    return in.ConsumeIntegral<int32_t>();
}

// A FieldAccess record and the data it points to, sized by its own kind and
// count (the widest element for a kind that has none).
struct Slice {
    FieldAccess record{};
    std::vector<unsigned char> data;
};

void fillSlice(FuzzedDataProvider& in, Slice& slice) {
    slice.record.kind = in.ConsumeBool() ? in.ConsumeIntegralInRange<int32_t>(0, 6) : in.ConsumeIntegral<int32_t>();
    slice.record.index = in.ConsumeBool() ? in.ConsumeIntegralInRange<uint32_t>(0, 64) : in.ConsumeIntegral<uint32_t>();
    slice.record.count = in.ConsumeIntegralInRange<uint32_t>(0, kMaxSliceCount);
    // Kinds 1 and 2 carry 32-bit elements; 3 to 5 and unknown kinds get
    // 64-bit room.
    const size_t width = slice.record.kind == 1 || slice.record.kind == 2 ? sizeof(uint32_t) : sizeof(uint64_t);
    slice.data.resize(static_cast<size_t>(slice.record.count) * width);
    const std::vector<uint8_t> pattern = in.ConsumeBytes<uint8_t>(16);
    for (size_t i = 0; !pattern.empty() && i < slice.data.size(); ++i) {
        slice.data[i] = pattern[i % pattern.size()];
    }
    // A null data pointer is the caller's mistake the applet must catch.
    slice.record.data = in.ConsumeIntegralInRange<int>(0, 15) == 0 ? nullptr : slice.data.data();
}

void doSet(FuzzedDataProvider& in, Session& s) {
    const int32_t id = chooseId(in, s);
    const uint32_t dma = chooseDma(in);
    const int32_t type = chooseType(in);
    Slice slice;
    std::vector<char> cell;
    if (type == FG_TYPE_FIELD_ACCESS) {
        fillSlice(in, slice);
        cell.resize(kValueCellSize);
        std::memcpy(cell.data(), &slice.record, sizeof slice.record);
    } else {
        // Bytes for a number or a record, or a text; zero-terminated either
        // way and never shorter than the largest value type.
        std::string bytes = in.ConsumeRandomLengthString(kMaxTextLength);
        // Some texts are file names the applet writes to (a LUT to save, a
        // design configuration): without a slash they stay in the working
        // folder, which scripts/fuzz.sh makes a scratch folder.
        std::replace(bytes.begin(), bytes.end(), '/', '_');
        cell.assign(std::max(kValueCellSize, bytes.size() + 1), '\0');
        std::memcpy(cell.data(), bytes.data(), bytes.size());
    }
    trace("set", id, dma, type);
    const int32_t result = s.fuzz->applet->set(id, cell.data(), dma, type);
    check("set", result, id, dma, type);
}

void doGet(FuzzedDataProvider& in, Session& s) {
    const int32_t id = chooseId(in, s);
    const uint32_t dma = chooseDma(in);
    const int32_t type = chooseType(in);
    auto& library = *s.fuzz->library;
    Fg_Struct* fg = s.fuzz->applet->fg();
    char* buffer = s.textBuffer.get();
    if (type == FG_TYPE_FIELD_ACCESS) {
        // The record lies at the start of a buffer that also holds a text:
        // a text parameter writes its text whatever the type.
        Slice slice;
        fillSlice(in, slice);
        std::memcpy(buffer, &slice.record, sizeof slice.record);
        trace("get slice", id, dma, type);
        check("get slice", s.fuzz->applet->get(id, buffer, dma, type), id, dma, type);
        return;
    }
    std::memset(buffer, 0, kValueCellSize);
    if (id == kelo::core::FG_PARAM_DESCR_ID) {
        // The description query reads a parameter name from the buffer.
        const std::string name = in.ConsumeRandomLengthString(256);
        std::memcpy(buffer, name.c_str(), name.size() + 1);
    } else {
        // The element index of an IndexedValue or IndexedDouble record.
        const std::vector<uint8_t> record = in.ConsumeBytes<uint8_t>(sizeof(IndexedDouble));
        if (!record.empty()) {
            std::memcpy(buffer, record.data(), record.size());
        }
    }
    trace("get", id, dma, type);
    const int32_t result = s.fuzz->applet->get(id, buffer, dma, type);
    check("get", result, id, dma, type);
    // An applet of the older generation has no string release: it writes
    // the text into the buffer instead.
    if (type != FG_TYPE_STRING_HANDOUT || result != 0 || library.Fg_freeParameterStringWithType == nullptr) {
        return;
    }
    // A string was handed out, or a number was written where the pointer
    // would be: the release must tell them apart without touching the
    // latter.
    char* text = nullptr;
    std::memcpy(&text, buffer, sizeof text);
    const int32_t released = library.Fg_freeParameterStringWithType(fg, id, text, dma, type);
    check("release", released, id, dma, type);
    // A second release of the same pointer must be refused, not repeated.
    if (released == 0 && library.Fg_freeParameterStringWithType(fg, id, text, dma, type) == 0) {
        kelo::fuzz::unexpectedResult("second release", 0, id, dma, type);
    }
}

void doRelease(FuzzedDataProvider& in, Session& s) {
    // Memory the applet never handed out: refused, never freed.
    const int32_t id = chooseId(in, s);
    const uint32_t dma = chooseDma(in);
    const int32_t type = chooseType(in);
    if (s.fuzz->library->Fg_freeParameterStringWithType == nullptr) {
        return;
    }
    char foreign[16] = "not handed out";
    const int32_t result =
        s.fuzz->library->Fg_freeParameterStringWithType(s.fuzz->applet->fg(), id, foreign, dma, type);
    check("release of foreign memory", result, id, dma, type);
}

void doLookups(FuzzedDataProvider& in, Session& s) {
    auto& library = *s.fuzz->library;
    Fg_Struct* fg = s.fuzz->applet->fg();
    const std::string name = in.ConsumeRandomLengthString(512);
    library.Fg_getParameterIdByName(fg, name.c_str());
    library.Fg_getEventMask(fg, name.c_str());
    if (const char* event = library.Fg_getEventName(fg, in.ConsumeIntegral<uint64_t>())) {
        (void)strnlen(event, kTextBound);
    }
    if (const char* parameter = library.Fg_getParameterName(fg, in.ConsumeIntegral<int32_t>())) {
        (void)strnlen(parameter, kTextBound);
    }
    library.Fg_getParameterId(fg, in.ConsumeIntegral<int32_t>());
}

void doXml(FuzzedDataProvider& in, Session& s) {
    auto& library = *s.fuzz->library;
    Fg_Struct* fg = s.fuzz->applet->fg();
    const int32_t port = in.ConsumeBool() ? in.ConsumeIntegralInRange<int32_t>(-1, 3) : in.ConsumeIntegral<int32_t>();
    uint64_t size = 0;
    const int32_t measured = library.Fg_getParameterInfoXML(fg, port, nullptr, &size);
    check("XML size", measured, port, 0, 0);
    if (measured != 0 || size == 0 || size > (uint64_t{64} << 20)) {
        return;
    }
    // The buffer is exactly the size the caller states; a short one is
    // refused.
    uint64_t given = in.ConsumeBool() ? size : in.ConsumeIntegralInRange<uint64_t>(0, size);
    std::vector<char> buffer(static_cast<size_t>(given));
    check("XML", library.Fg_getParameterInfoXML(fg, port, buffer.empty() ? nullptr : buffer.data(), &given), port, 0,
          0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    kelo::fuzz::selectApplet(kelo::fuzz::kTargetApplet);
    kelo::fuzz::ensureSdkOnLibraryPath(argc, argv);
    session();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Session& s = session();
    FuzzedDataProvider in(data, size);
    // The simulated board journals every write; one input's worth is enough.
    kelo::sim::clearJournal();
    for (int operations = 0; in.remaining_bytes() > 0 && operations < 64; ++operations) {
        switch (in.ConsumeIntegralInRange<int>(0, 15)) {
        case 0:
            doRelease(in, s);
            break;
        case 1:
            doLookups(in, s);
            break;
        case 2:
            doXml(in, s);
            break;
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
            doSet(in, s);
            break;
        default:
            doGet(in, s);
            break;
        }
    }
    return 0;
}
