// The behaviour behind the entries of the simulated SDK library.
#include "Internal.h"
#include "State.h"
#include "kelo/sim/PixioControl.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <shared_mutex>

namespace kelo::sim::internal {

namespace {

using Guard = std::lock_guard<std::mutex>;
using ReadGuard = std::shared_lock<RegistryLock>;
using WriteGuard = std::unique_lock<RegistryLock>;

// Maps the caller's integer type codes to scalar types. Any other code, including doubles and
// text, yields nullopt, which the callers refuse with kErrorWrongType.
std::optional<ScalarType> integerTypeOf(int32_t valueType) {
    switch (valueType) {
    case FG_TYPE_INT32:
        return ScalarType::Int32;
    case FG_TYPE_UINT32:
        return ScalarType::UInt32;
    case FG_TYPE_INT64:
        return ScalarType::Int64;
    case FG_TYPE_UINT64:
        return ScalarType::UInt64;
    default:
        return std::nullopt;
    }
}

bool is32Bit(ScalarType t) {
    return t == ScalarType::Int32 || t == ScalarType::UInt32;
}

// The caller's integer of the given type, in its own domain.
Number loadInteger(const void* p, ScalarType t) {
    // memcpy reads the caller's bytes without assuming the pointer is aligned for the type. The
    // default branch covers UInt64.
    switch (t) {
    case ScalarType::Int32: {
        int32_t v;
        std::memcpy(&v, p, sizeof v);
        return Number::fromSigned(v);
    }
    case ScalarType::UInt32: {
        uint32_t v;
        std::memcpy(&v, p, sizeof v);
        return Number::fromUnsigned(v);
    }
    case ScalarType::Int64: {
        int64_t v;
        std::memcpy(&v, p, sizeof v);
        return Number::fromSigned(v);
    }
    default: {
        uint64_t v;
        std::memcpy(&v, p, sizeof v);
        return Number::fromUnsigned(v);
    }
    }
}

// `n` is already in the domain of `t`.
void storeInteger(void* p, ScalarType t, const Number& n) {
    switch (t) {
    case ScalarType::Int32: {
        // Narrowing is lossless only because convertNumber has already placed the value in this
        // type's range.
        const auto v = static_cast<int32_t>(n.s);
        std::memcpy(p, &v, sizeof v);
        break;
    }
    case ScalarType::UInt32: {
        const auto v = static_cast<uint32_t>(n.u);
        std::memcpy(p, &v, sizeof v);
        break;
    }
    case ScalarType::Int64:
        std::memcpy(p, &n.s, sizeof n.s);
        break;
    default:
        std::memcpy(p, &n.u, sizeof n.u);
        break;
    }
}

// Element bits of an array parameter, read or written at the width of the
// parameter's elements (32 or 64 bits).
Number loadElement(const unsigned char* p, ScalarType t) {
    // Doubles are read as reals, and every other type goes through loadInteger at its own width.
    if (t == ScalarType::Double) {
        double v;
        std::memcpy(&v, p, sizeof v);
        return Number::fromReal(v);
    }
    return loadInteger(p, t);
}

void storeElement(unsigned char* p, ScalarType t, const Number& n) {
    if (t == ScalarType::Double)
        std::memcpy(p, &n.d, sizeof n.d);
    else
        storeInteger(p, t, n);
}

// 32-bit integer elements accept kinds 1 and 2, doubles accept only kind 5, and 64-bit integers
// accept kinds 3 and 4.
bool fieldKindFits(int32_t kind, ScalarType t) {
    if (is32Bit(t))
        return kind == 1 || kind == 2;
    if (t == ScalarType::Double)
        return kind == 5;
    return kind == 3 || kind == 4;
}

bool sliceInside(uint32_t index, uint32_t count, uint32_t elementCount) {
    // The sum is taken in 64 bits so it cannot wrap. Index 0xFFFFFFFF with count 2 would sum to 1
    // in 32 bits and pass, but here gives 4294967297 and fails.
    return static_cast<uint64_t>(index) + count <= elementCount;
}

// A validated write, applied only after the failure checks.
struct PendingWrite {
    // Built by decodeWrite, consulted for the journal, and applied by applyWrite only once
    // injected failures and coefficient loading have passed.
    enum class Form { Scalar, Text, Element, Slice } form = Form::Scalar;
    Number scalar;
    std::string text;
    uint32_t index = 0;
    // Slice: the caller's elements, read in place during the call (a slice
    // of a table can be large; a copy of its own would cost more than the
    // write).
    const unsigned char* sliceData = nullptr;
    uint32_t sliceCount = 0;
    ScalarType sliceType = ScalarType::UInt32;

    Number sliceElement(uint32_t k) const {
        // Element k lies k times 4 or k times 8 bytes into the caller's data, depending on the
        // element width.
        const size_t width = is32Bit(sliceType) ? 4 : 8;
        return loadElement(sliceData + k * width, sliceType);
    }

    // What the journal keeps of it.
    JournalValue journalValue() const {
        JournalValue value;
        // The scalar is copied for every form, so element writes keep the element's value in the
        // journal.
        value.setScalar(scalar);
        value.index = index;
        switch (form) {
        case Form::Scalar:
            value.form = JournalValue::Form::Scalar;
            break;
        case Form::Text:
            value.form = JournalValue::Form::Text;
            value.text = std::make_unique<std::string>(text);
            break;
        case Form::Element:
            value.form = JournalValue::Form::Element;
            break;
        case Form::Slice:
            value.form = JournalValue::Form::Slice;
            value.count = sliceCount;
            // The journal keeps the full count but only the first kShownElements values of a
            // slice.
            for (uint32_t k = 0; k < sliceCount && k < JournalValue::kShownElements; ++k)
                value.setFirst(k, sliceElement(k));
            break;
        }
        return value;
    }
};

// Copies the caller's slice record and checks it against the array: its
// element width, its bounds and its data pointer.
int32_t readSliceRecord(const DesignParameter& p, const void* value, FieldAccess& access) {
    // The record is copied out first so the caller's memory needs no particular alignment. The
    // kind, the bounds and the data pointer are then checked in that order.
    std::memcpy(&access, value, sizeof access);
    if (!fieldKindFits(access.kind, p.type))
        return kErrorWrongType;
    if (!sliceInside(access.index, access.count, p.elementCount))
        return kErrorIndexRange;
    // An empty slice may carry a null data pointer.
    if (access.count > 0 && !access.data)
        return kErrorNullPointer;
    return FG_OK;
}

int32_t decodeArrayWrite(const DesignParameter& p, const void* value, int32_t type, PendingWrite& out) {
    // Slices are accepted for every element type, with their kind checked against it. Single
    // indexed values are accepted only for 32-bit elements, and indexed doubles only for double
    // arrays. 64-bit integer arrays can therefore be written only through slices.
    if (type == FG_TYPE_FIELD_ACCESS) {
        FieldAccess access;
        if (const int32_t refused = readSliceRecord(p, value, access))
            return refused;
        out.form = PendingWrite::Form::Slice;
        out.index = access.index;
        out.sliceData = static_cast<const unsigned char*>(access.data);
        out.sliceCount = access.count;
        out.sliceType = p.type;
        return FG_OK;
    }
    if (type == FG_TYPE_INDEXED_VALUE && is32Bit(p.type)) {
        IndexedValue indexed;
        std::memcpy(&indexed, value, sizeof indexed);
        // The index is checked before anything is stored in out, so a refused write leaves out
        // untouched.
        if (indexed.index >= p.elementCount)
            return kErrorIndexRange;
        out.form = PendingWrite::Form::Element;
        out.index = indexed.index;
        out.scalar = loadElement(reinterpret_cast<const unsigned char*>(&indexed.value), p.type);
        return FG_OK;
    }
    if (type == FG_TYPE_INDEXED_DOUBLE && p.type == ScalarType::Double) {
        IndexedDouble indexed;
        std::memcpy(&indexed, value, sizeof indexed);
        if (indexed.index >= p.elementCount)
            return kErrorIndexRange;
        out.form = PendingWrite::Form::Element;
        out.index = indexed.index;
        out.scalar = Number::fromReal(indexed.value);
        return FG_OK;
    }
    return kErrorWrongType;
}

int32_t decodeWrite(const DesignParameter& p, const void* value, int32_t type, PendingWrite& out) {
    // Any parameter with elements is an array, whatever its scalar type.
    if (p.elementCount > 0)
        return decodeArrayWrite(p, value, type, out);
    if (p.type == ScalarType::Text) {
        if (type != FG_TYPE_CHAR_BUFFER)
            return kErrorWrongType;
        const char* text = static_cast<const char*>(value);
        // Scanning stops one character past the limit: a text of exactly kMaxTextLength characters
        // is accepted, and a longer one is refused without reading the rest.
        const size_t length = strnlen(text, kMaxTextLength + 1);
        if (length > kMaxTextLength)
            return kErrorTextTooLong;
        out.form = PendingWrite::Form::Text;
        out.text.assign(text, length);
        return FG_OK;
    }
    if (p.type == ScalarType::Double) {
        // A double parameter takes only a double, and an integer caller type is refused rather
        // than converted.
        if (type != FG_TYPE_DOUBLE)
            return kErrorWrongType;
        double v;
        std::memcpy(&v, value, sizeof v);
        out.scalar = Number::fromReal(v);
        return FG_OK;
    }
    const auto callerType = integerTypeOf(type);
    if (!callerType)
        return kErrorWrongType;
    // The caller's integer is converted into the parameter's type. A value that does not fit, such
    // as a negative number for an unsigned parameter, is refused, and out keeps its default Scalar
    // form.
    if (!convertNumber(loadInteger(value, *callerType), p.type, out.scalar))
        return kErrorValueRange;
    return FG_OK;
}

void applyWrite(Cell& cell, const DesignParameter& p, const PendingWrite& w) {
    switch (w.form) {
    case PendingWrite::Form::Scalar:
        cell.scalar = w.scalar;
        break;
    case PendingWrite::Form::Text:
        cell.text = w.text;
        cell.hasText = true;
        break;
    case PendingWrite::Form::Element:
    case PendingWrite::Form::Slice:
        // Element storage is grown to the full array length on the first element write, so any
        // index already checked against elementCount fits.
        if (cell.elements.size() < p.elementCount)
            cell.elements.resize(p.elementCount);
        if (w.form == PendingWrite::Form::Element) {
            cell.elements.set(w.index, w.scalar);
            break;
        }
        // The run is read straight from the caller's buffer at the width of the array's element
        // type.
        switch (w.sliceType) {
        case ScalarType::Int32:
            cell.elements.setRun<int32_t>(w.index, w.sliceData, w.sliceCount, Number::Kind::Signed);
            break;
        case ScalarType::UInt32:
            cell.elements.setRun<uint32_t>(w.index, w.sliceData, w.sliceCount, Number::Kind::Unsigned);
            break;
        case ScalarType::Int64:
            cell.elements.setRun<int64_t>(w.index, w.sliceData, w.sliceCount, Number::Kind::Signed);
            break;
        case ScalarType::Double:
            cell.elements.setRun<double>(w.index, w.sliceData, w.sliceCount, Number::Kind::Real);
            break;
        default:
            cell.elements.setRun<uint64_t>(w.index, w.sliceData, w.sliceCount, Number::Kind::Unsigned);
            break;
        }
        break;
    }
}

// With the board's lock held. `name` lives in a design the board keeps, or
// is static.
void journalWrite(State& s, const Inner& h, std::string_view name, uint32_t dma, int32_t type, JournalValue value,
                  int32_t result) {
    // Appends one journal entry for a write with its board, DMA, type, value and result.
    s.appendJournal(*h.boardState, h.board, name, dma, type, std::move(value), result);
}

JournalValue scalarValue(const Number& n) {
    JournalValue value;
    value.setScalar(n);
    return value;
}

// The copy, terminator included, is owned by the handle's handouts map under its own address until
// freeParameterString erases it by that address.
char* handOut(Inner& h, const std::string& text) {
    auto copy = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(copy.get(), text.c_str(), text.size() + 1);
    char* raw = copy.get();
    h.handouts.emplace(raw, std::move(copy));
    return raw;
}

void copyText(void* buffer, const std::string& text) {
    // The caller's buffer must hold kTextCopyLimit bytes. A longer text is cut to kTextCopyLimit -
    // 1 characters, and a terminator is always written.
    const size_t length = std::min(text.size(), kTextCopyLimit - 1);
    std::memcpy(buffer, text.data(), length);
    static_cast<char*>(buffer)[length] = '\0';
}

// The type assumed for calls that give none. Arrays get their element-access form: indexed
// doubles, indexed values for 32-bit elements, and slices for 64-bit integers. Text gets a
// character buffer.
int32_t naturalType(const DesignParameter& p) {
    if (p.elementCount > 0)
        return p.type == ScalarType::Double ? FG_TYPE_INDEXED_DOUBLE
                                            : (is32Bit(p.type) ? FG_TYPE_INDEXED_VALUE : FG_TYPE_FIELD_ACCESS);
    switch (p.type) {
    case ScalarType::Int32:
        return FG_TYPE_INT32;
    case ScalarType::UInt32:
        return FG_TYPE_UINT32;
    case ScalarType::Int64:
        return FG_TYPE_INT64;
    case ScalarType::UInt64:
        return FG_TYPE_UINT64;
    case ScalarType::Double:
        return FG_TYPE_DOUBLE;
    default:
        return FG_TYPE_CHAR_BUFFER;
    }
}

int32_t naturalTypeOfSdk(const SdkParameter& sp) {
    // SDK-owned parameters are read and written as UInt64 only when their type is UInt64, and as
    // UInt32 otherwise.
    return sp.type == ScalarType::UInt64 ? FG_TYPE_UINT64 : FG_TYPE_UINT32;
}

int32_t writeSdkOwned(State& s, Inner& h, Board& board, const SdkParameter& sp, const void* value, uint32_t dma,
                      int32_t type) {
    // The type, writability and range are checked in that order, and a write refused by these
    // checks is not journaled.
    const auto callerType = integerTypeOf(type);
    if (!callerType)
        return kErrorWrongType;
    if (!sp.writable)
        return kErrorReadOnly;
    Number n;
    if (!convertNumber(loadInteger(value, *callerType), sp.type, n))
        return kErrorValueRange;
    // An injected failure is journaled with the converted value and returned, and the stored value
    // stays as it was.
    if (auto failing = s.failingWrites.find(sp.name); failing != s.failingWrites.end()) {
        journalWrite(s, h, sp.name, dma, type, scalarValue(n), failing->second);
        return failing->second;
    }
    // Values are kept per parameter id and DMA, so each DMA channel has its own value.
    board.sdkValues[{sp.id, dma}] = n;
    journalWrite(s, h, sp.name, dma, type, scalarValue(n), FG_OK);
    return FG_OK;
}

int32_t readSdkOwned(Inner& h, const Board& board, const SdkParameter& sp, void* value, uint32_t dma, int32_t type) {
    const Number n = sdkValueOf(board, sp, dma);
    // The text forms give the number formatted as text, while the integer forms convert it to the
    // caller's type and refuse values that do not fit.
    if (type == FG_TYPE_CHAR_BUFFER) {
        copyText(value, formatNumber(n));
        return FG_OK;
    }
    if (type == FG_TYPE_STRING_HANDOUT) {
        *static_cast<char**>(value) = handOut(h, formatNumber(n));
        return FG_OK;
    }
    const auto callerType = integerTypeOf(type);
    if (!callerType)
        return kErrorWrongType;
    Number out;
    if (!convertNumber(n, *callerType, out))
        return kErrorValueRange;
    storeInteger(value, *callerType, out);
    return FG_OK;
}

int32_t readArray(const Cell* cell, const DesignParameter& p, void* value, int32_t type) {
    if (type == FG_TYPE_FIELD_ACCESS) {
        FieldAccess access;
        if (const int32_t refused = readSliceRecord(p, value, access))
            return refused;
        // Elements are written straight into the caller's buffer one by one. If element k has no
        // value, the call fails after elements 0 to k - 1 have already been stored.
        const size_t width = is32Bit(p.type) ? 4 : 8;
        auto* data = static_cast<unsigned char*>(access.data);
        for (uint32_t k = 0; k < access.count; ++k) {
            const auto element = elementOf(cell, p, access.index + k);
            if (!element)
                return kErrorValueRange;
            storeElement(data + k * width, p.type, *element);
        }
        return FG_OK;
    }
    if (type == FG_TYPE_INDEXED_VALUE && is32Bit(p.type)) {
        IndexedValue indexed;
        std::memcpy(&indexed, value, sizeof indexed);
        const auto element = elementOf(cell, p, indexed.index);
        if (indexed.index >= p.elementCount)
            return kErrorIndexRange;
        if (!element)
            return kErrorValueRange;
        // The record is filled and copied back whole, so the caller's index is returned along with
        // the value.
        storeElement(reinterpret_cast<unsigned char*>(&indexed.value), p.type, *element);
        std::memcpy(value, &indexed, sizeof indexed);
        return FG_OK;
    }
    if (type == FG_TYPE_INDEXED_DOUBLE && p.type == ScalarType::Double) {
        IndexedDouble indexed;
        std::memcpy(&indexed, value, sizeof indexed);
        if (indexed.index >= p.elementCount)
            return kErrorIndexRange;
        const auto element = elementOf(cell, p, indexed.index);
        if (!element)
            return kErrorValueRange;
        indexed.value = element->d;
        std::memcpy(value, &indexed, sizeof indexed);
        return FG_OK;
    }
    return kErrorWrongType;
}

int32_t readDesign(Inner& h, const Cell* cell, const DesignParameter& p, void* value, int32_t type) {
    if (p.elementCount > 0)
        return readArray(cell, p, value, type);
    if (p.type == ScalarType::Text) {
        if (type == FG_TYPE_CHAR_BUFFER) {
            copyText(value, textOf(cell, p));
            return FG_OK;
        }
        if (type == FG_TYPE_STRING_HANDOUT) {
            *static_cast<char**>(value) = handOut(h, textOf(cell, p));
            return FG_OK;
        }
        return kErrorWrongType;
    }
    // An empty result from scalarOf is refused with kErrorValueRange for both double and integer
    // reads.
    const auto current = scalarOf(cell, p);
    if (p.type == ScalarType::Double) {
        if (type != FG_TYPE_DOUBLE)
            return kErrorWrongType;
        if (!current)
            return kErrorValueRange;
        std::memcpy(value, &current->d, sizeof current->d);
        return FG_OK;
    }
    const auto callerType = integerTypeOf(type);
    if (!callerType)
        return kErrorWrongType;
    Number out;
    if (!current || !convertNumber(*current, *callerType, out))
        return kErrorValueRange;
    storeInteger(value, *callerType, out);
    return FG_OK;
}

constexpr int32_t kCoefficientFiles = 2;

// The design reads its coefficient files as the board's loader would: the
// whole of each named file, before the write that asks for it returns. The
// files are read into the board's spare images, which then take the place
// of what the parameter read last; those become the spare ones. Images of
// one size loaded again and again so reuse their memory.
int32_t readCoefficientFiles(Board& board, const Design& design, const std::string& loadName, uint32_t dma) {
    // The parameter's name minus its kLoadCoefficients suffix is the prefix of the two file-name
    // parameters, "CoefficientFile 0" and "CoefficientFile 1".
    const std::string prefix = loadName.substr(0, loadName.size() - kLoadCoefficients.size());
    std::vector<CoefficientImage>& images = board.spareCoefficients;
    images.resize(kCoefficientFiles);
    for (int32_t file = 0; file < kCoefficientFiles; ++file) {
        const DesignParameter* named = design.parameter(prefix + "CoefficientFile " + std::to_string(file));
        // A missing or non-text file-name parameter, or a file that loadInto cannot read, returns
        // kErrorFile before the swap. The images in use then stay as they were.
        if (!named || named->type != ScalarType::Text)
            return kErrorFile;
        const std::string fileName = textOf(board, *named, dma);
        CoefficientImage& image = images[static_cast<size_t>(file)];
        if (kelo::sim::pixio::loadInto(fileName.c_str(), image.pixels, image.width, image.height,
                                       image.bitsPerSample) == 0)
            return kErrorFile;
    }
    // After the swap, the previous images become the spares that the next load fills.
    std::swap(board.coefficients[CellKey{loadName, dma}], images);
    return FG_OK;
}

// A call on a handle: the registry for reading, then the handle's board.
template <typename Body> int32_t onHandle(const char* entry, Fg_Struct* handle, Body&& body) noexcept {
    // The registry's read lock is taken before the board's mutex, the order every call on a handle
    // uses.
    try {
        State& s = state();
        ReadGuard registry(s.registry);
        Inner* h = s.inner(handle);
        std::unique_lock<std::mutex> board;
        if (h)
            board = std::unique_lock<std::mutex>(h->boardState->mutex);
        // Injected results are counted and returned even for unknown handles. They are stored as
        // the handle's last error when the handle is known.
        if (const auto injected = s.countCall(h ? h->boardState : nullptr, entry)) {
            if (h)
                h->lastError = *injected;
            return *injected;
        }
        if (!h)
            return kErrorInvalidHandle;
        const int32_t result = body(s, *h);
        // Read by the same handle's later calls; a plain store suffices and
        // spares every call a full barrier.
        h->lastError.store(result, std::memory_order_relaxed);
        return result;
    } catch (...) {
        return kErrorInternal;
    }
}

// Only its address is used, as the non-null result of a successful allocShading.
char shadingCookie;

} // namespace

void sdkLibraryLoaded() noexcept {
    ++state().sdkLoads;
}

void sdkLibraryUnloaded() noexcept {
    ++state().sdkUnloads;
}

Fg_Struct* initHandle(const char* entry, const char* hapName, void* board, void* package, int32_t flags) noexcept {
    try {
        State& s = state();
        // Held for writing because the call may add board state and always adds a handle on
        // success.
        WriteGuard registry(s.registry);
        if (const auto injected = s.countCall(nullptr, entry)) {
            s.lastInitError = *injected;
            return nullptr;
        }
        {
            // The arguments and hapName are recorded before any failure check, so a refused init
            // still leaves them behind.
            Guard record(s.recordMutex);
            s.lastArgs[entry] = {static_cast<int64_t>(reinterpret_cast<intptr_t>(board)),
                                 static_cast<int64_t>(reinterpret_cast<intptr_t>(package)), flags};
        }
        s.lastInitName = boundedText(hapName, kMaxTextLength);
        if (s.initFails) {
            s.lastInitError = s.initFailNumber;
            return nullptr;
        }
        if (!board) {
            s.lastInitError = kErrorInvalidHandle;
            return nullptr;
        }
        const Package* p = s.package(package);
        if (!p) {
            s.lastInitError = kErrorInitFailed;
            return nullptr;
        }
        auto inner = std::make_unique<Inner>();
        inner->board = board;
        inner->design = p->design;
        inner->tree = std::make_unique<SdkTree>(*p->design);
        // Board state is created on the first init of a board and shared by all its handles. Its
        // current design follows the latest init, and the list of designs gains an entry only when
        // the design differs from the last one.
        Board& boardState = s.boards[board];
        boardState.design = p->design;
        if (boardState.designs.empty() || boardState.designs.back() != p->design)
            boardState.designs.push_back(p->design);
        inner->boardState = &boardState;
        // The handle is the address of a member of the heap-owned Inner, so it stays fixed while
        // the handle is registered.
        Fg_Struct* handle = &inner->fg;
        s.inners.emplace(handle, std::move(inner));
        s.lastInitError = FG_OK;
        return handle;
    } catch (...) {
        state().lastInitError = kErrorInternal;
        return nullptr;
    }
}

int32_t getLastErrorNumber(Fg_Struct* inner) noexcept {
    State& s = state();
    ReadGuard registry(s.registry);
    // A null handle reports the last init error, and an unregistered one reports
    // kErrorInvalidHandle. Injected results are consulted before either.
    const Inner* h = inner ? s.inner(inner) : nullptr;
    try {
        std::unique_lock<std::mutex> board;
        if (h)
            board = std::unique_lock<std::mutex>(h->boardState->mutex);
        if (const auto injected = s.countCall(h ? h->boardState : nullptr, "Fg_getLastErrorNumber"))
            return *injected;
    } catch (...) {
        return kErrorInternal;
    }
    if (!inner)
        return s.lastInitError;
    return h ? h->lastError.load() : kErrorInvalidHandle;
}

int32_t getParameterIdByName(Fg_Struct* inner, const char* name) noexcept {
    return onHandle("Fg_getParameterIdByName", inner, [&](State&, Inner& h) -> int32_t {
        if (!name)
            return kErrorUnknownId;
        // Names are bounded one character past kMaxNameLength, so an overlong name cannot be
        // shortened into an existing one.
        const DesignParameter* p = h.design->parameter(boundedText(name, kMaxNameLength + 1));
        return p ? p->id : kErrorUnknownId;
    });
}

int32_t setParameter(const char* entry, Fg_Struct* inner, int32_t id, const void* value, uint32_t dma, int32_t type,
                     bool typed) noexcept {
    return onHandle(entry, inner, [&](State& s, Inner& h) -> int32_t {
        if (!value)
            return kErrorNullPointer;
        if (dma >= kDmaLimit)
            return kErrorDmaRange;
        Board& board = *h.boardState;
        // SDK-owned ids are checked before the design's own parameters, so they take precedence
        // over a design parameter with the same id.
        if (const SdkParameter* sp = sdkParameter(id))
            return writeSdkOwned(s, h, board, *sp, value, dma, typed ? type : naturalTypeOfSdk(*sp));
        const DesignParameter* p = h.design->parameter(id);
        if (!p)
            return kErrorUnknownId;
        if (!typed)
            type = naturalType(*p);
        PendingWrite write;
        if (const int32_t error = decodeWrite(*p, value, type, write))
            return error;
        // The injected failure is checked after decoding, so the journal shows the value that
        // would have been written.
        if (auto failing = s.failingWrites.find(p->name); failing != s.failingWrites.end()) {
            journalWrite(s, h, p->name, dma, type, write.journalValue(), failing->second);
            return failing->second;
        }
        // Coefficient files are loaded before the cell changes, so a failed load journals the
        // error and leaves the cell untouched.
        if (p->loadsCoefficients) {
            if (const int32_t error = readCoefficientFiles(board, *h.design, p->name, dma)) {
                journalWrite(s, h, p->name, dma, type, write.journalValue(), error);
                return error;
            }
        }
        applyWrite(handleCell(h, *p, dma), *p, write);
        journalWrite(s, h, p->name, dma, type, write.journalValue(), FG_OK);
        return FG_OK;
    });
}

int32_t getParameter(const char* entry, Fg_Struct* inner, int32_t id, void* value, uint32_t dma, int32_t type,
                     bool typed) noexcept {
    return onHandle(entry, inner, [&](State& s, Inner& h) -> int32_t {
        if (!value)
            return kErrorNullPointer;
        if (dma >= kDmaLimit)
            return kErrorDmaRange;
        const Board& board = *h.boardState;
        const auto failing = [&](std::string_view name) -> std::optional<int32_t> {
            // The empty check spares most reads a map lookup.
            if (s.failingReads.empty())
                return std::nullopt;
            const auto found = s.failingReads.find(name);
            return found != s.failingReads.end() ? std::optional<int32_t>(found->second) : std::nullopt;
        };
        if (const SdkParameter* sp = sdkParameter(id)) {
            if (const auto code = failing(sp->name))
                return *code;
            return readSdkOwned(h, board, *sp, value, dma, typed ? type : naturalTypeOfSdk(*sp));
        }
        const DesignParameter* p = h.design->parameter(id);
        if (!p)
            return kErrorUnknownId;
        if (const auto code = failing(p->name))
            return *code;
        // Reads are not journaled. Injected read failures are matched by the parameter's name, the
        // same way as for SDK-owned parameters.
        return readDesign(h, &handleCell(h, *p, dma), *p, value, typed ? type : naturalType(*p));
    });
}

int32_t freeParameterString(Fg_Struct* inner, int32_t, void* str, uint32_t, int32_t type) noexcept {
    return onHandle("Fg_freeParameterStringWithType", inner, [&](State&, Inner& h) -> int32_t {
        // Only strings this handle handed out can be freed, and a second free of the same pointer
        // returns kErrorNotHandedOut. The id and DMA are ignored.
        if (type != FG_TYPE_STRING_HANDOUT)
            return kErrorWrongType;
        if (!str)
            return kErrorNullPointer;
        return h.handouts.erase(static_cast<const char*>(str)) ? FG_OK : kErrorNotHandedOut;
    });
}

ParameterInfoNode* getParameterInfo(Fg_Struct* inner, int32_t port) noexcept {
    ParameterInfoNode* root = nullptr;
    onHandle("Fg_getParameterInfo", inner, [&](State&, Inner& h) -> int32_t {
        // Only port 0 has a tree. Other ports, unknown handles and injected failures all return
        // null, and the tree stays owned by the handle.
        if (port == 0)
            root = h.tree->root();
        return FG_OK;
    });
    return root;
}

namespace {

// Entries with no configured result report 0.
int64_t resultOf(const State& s, std::string_view entry) {
    auto it = s.entryResults.find(entry);
    return it == s.entryResults.end() ? 0 : it->second;
}

int32_t narrowResult(int64_t result) {
    // A configured result outside the int32 range cannot be returned as a code and becomes
    // kErrorValueRange.
    if (result < std::numeric_limits<int32_t>::min() || result > std::numeric_limits<int32_t>::max())
        return kErrorValueRange;
    return static_cast<int32_t>(result);
}

} // namespace

int32_t saveConfig(Fg_Struct* inner, const char* fileName) noexcept {
    return onHandle("Fg_saveConfig", inner, [&](State& s, Inner& h) -> int32_t {
        if (!fileName)
            return kErrorNullPointer;
        const std::string name = boundedText(fileName, kMaxTextLength);
        {
            Guard record(s.recordMutex);
            s.lastSavedConfig = name;
        }
        // A nonzero configured result is returned before the file is touched, while the name is
        // still recorded.
        if (const int32_t result = narrowResult(resultOf(s, "Fg_saveConfig")))
            return result;
        std::FILE* file = std::fopen(name.c_str(), "w");
        if (!file)
            return kErrorFile;
        const bool written =
            std::fprintf(file, "# kelo-sim design configuration\ndesign=%s\n", h.design->name.c_str()) > 0;
        return (std::fclose(file) == 0 && written) ? FG_OK : kErrorFile;
    });
}

int32_t loadConfig(Fg_Struct* inner, const char* fileName) noexcept {
    return onHandle("Fg_loadConfig", inner, [&](State& s, Inner&) -> int32_t {
        if (!fileName)
            return kErrorNullPointer;
        std::string name = boundedText(fileName, kMaxTextLength);
        {
            Guard record(s.recordMutex);
            s.lastLoadedConfig = std::move(name);
        }
        // Only the name is recorded. No file is read, and the configured result is returned.
        return narrowResult(resultOf(s, "Fg_loadConfig"));
    });
}

int32_t freeGrabber(Fg_Struct* inner) noexcept {
    try {
        State& s = state();
        // Takes the registry for writing itself, since it removes the handle. Strings the handle
        // handed out go with it, while the board state it used remains.
        WriteGuard registry(s.registry);
        if (const auto injected = s.countCall(nullptr, "Fg_FreeGrabber"))
            return *injected;
        auto it = s.inners.find(inner);
        if (it == s.inners.end())
            return kErrorInvalidHandle;
        s.inners.erase(it);
        return narrowResult(resultOf(s, "Fg_FreeGrabber"));
    } catch (...) {
        return kErrorInternal;
    }
}

int64_t recordCall(const char* entry, Fg_Struct* inner, std::initializer_list<int64_t> args) noexcept {
    int64_t result = 0;
    const int32_t code = onHandle(entry, inner, [&](State& s, Inner&) -> int32_t {
        std::vector<int64_t> recorded(args);
        {
            Guard record(s.recordMutex);
            s.lastArgs[entry] = std::move(recorded);
        }
        result = resultOf(s, entry);
        // A negative configured result becomes the error code. A non-negative one is returned in
        // full as a 64-bit value, so a configured 5 returns 5 while the handle's last error is
        // FG_OK.
        return result < 0 ? narrowResult(result) : FG_OK;
    });
    return code != FG_OK ? code : result;
}

void* allocShading(Fg_Struct* inner, uintptr_t a, uintptr_t b, uintptr_t c) noexcept {
    bool succeeded = false;
    const int32_t code = onHandle("Fg_AllocShading", inner, [&](State& s, Inner&) -> int32_t {
        {
            Guard record(s.recordMutex);
            s.lastArgs["Fg_AllocShading"] = {static_cast<int64_t>(a), static_cast<int64_t>(b), static_cast<int64_t>(c)};
        }
        auto it = s.entryResults.find(std::string_view("Fg_AllocShading"));
        // With no configured result the allocation succeeds, and a configured 0 makes it return
        // null.
        succeeded = it == s.entryResults.end() || it->second != 0;
        return FG_OK;
    });
    return code == FG_OK && succeeded ? &shadingCookie : nullptr;
}

} // namespace kelo::sim::internal
