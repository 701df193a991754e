/*
 * Parses the line-based package text into a shared Design and provides the number conversions and
 * Design lookups used with it. parsePackage splits the text into lines, rejects overlong lines and
 * control characters, and breaks each line into Tokens with tokenize. It then passes the tokens to
 * a Parser, which dispatches on the leading keyword and fills the design's parameters, registers,
 * events and info-tree nodes. Every failure is thrown as ParseError and turned into a "line N:
 * what" message, so a result holds either a design or an error. Line order matters: the header
 * comes first, features need their category and parameter declared earlier, and entries attach to
 * the latest enumeration feature.
 */
#include "Package.h"

#include "kelo/sim/SimControl.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <set>

namespace kelo::sim {

namespace {

// Ids takeId skips when numbering parameters; with nine entries, a linear search in isSdkOwnedId
// is enough.
constexpr std::array<int32_t, 9> kSdkOwnedIds = {600, 601, 3050, 3060, 3070, 3080, 3090, 5210, 24092};

// A sign and an absolute value, so that a single range check covers both signed and unsigned
// inputs; `value` reaches 2^63 for INT64_MIN.
struct Magnitude {
    bool negative;
    uint64_t value;
};

Magnitude magnitudeOf(const Number& n) {
    // Writing -(s + 1) + 1 avoids negating INT64_MIN: for -9223372036854775808, s + 1 is
    // -9223372036854775807, which negates and casts to 9223372036854775807, and adding 1 in
    // uint64_t gives 2^63 without signed overflow.
    if (n.kind == Number::Kind::Signed && n.s < 0)
        return {true, static_cast<uint64_t>(-(n.s + 1)) + 1u};
    return {false, n.kind == Number::Kind::Signed ? static_cast<uint64_t>(n.s) : n.u};
}

Number signedFrom(Magnitude m) {
    if (!m.negative)
        return Number::fromSigned(static_cast<int64_t>(m.value));
    // The inverse of magnitudeOf for negatives: a value of 2^63 becomes 2^63 - 1, which fits
    // int64_t, is negated and then lowered by 1 to INT64_MIN. Callers must first check that a
    // negative magnitude is at most 2^63.
    return Number::fromSigned(-static_cast<int64_t>(m.value - 1u) - 1);
}

} // namespace

bool isSdkOwnedId(int32_t id) {
    return std::find(kSdkOwnedIds.begin(), kSdkOwnedIds.end(), id) != kSdkOwnedIds.end();
}

bool convertNumber(const Number& in, ScalarType type, Number& out) {
    // Text types and unset inputs never convert.
    if (type == ScalarType::Text || !in.set())
        return false;
    // Only a Real converts to Double, and a Real never converts to an integer type, so no rounding
    // or truncation happens here.
    if (type == ScalarType::Double) {
        if (in.kind != Number::Kind::Real)
            return false;
        out = in;
        return true;
    }
    if (in.kind == Number::Kind::Real)
        return false;
    const Magnitude m = magnitudeOf(in);
    constexpr uint64_t int32Max = 0x7fffffffu;
    constexpr uint64_t int64Max = 0x7fffffffffffffffu;
    switch (type) {
    case ScalarType::Int32:
        // A negative value is allowed one more unit of magnitude: 2147483648 is accepted when
        // negative (giving -2147483648) and rejected when positive.
        if (m.value > (m.negative ? int32Max + 1u : int32Max))
            return false;
        out = signedFrom(m);
        return true;
    case ScalarType::UInt32:
        if (m.negative || m.value > 0xffffffffu)
            return false;
        out = Number::fromUnsigned(m.value);
        return true;
    case ScalarType::Int64:
        if (m.value > (m.negative ? int64Max + 1u : int64Max))
            return false;
        out = signedFrom(m);
        return true;
    // No upper bound is needed, because the magnitude is already a uint64_t.
    case ScalarType::UInt64:
        if (m.negative)
            return false;
        out = Number::fromUnsigned(m.value);
        return true;
    default:
        return false;
    }
}

// The 64-byte buffer holds any int64 or uint64, and also the shortest round-trip form that
// std::to_chars gives a double without a precision; r.ptr marks the end of the written text.
std::string formatNumber(const Number& n) {
    char buffer[64];
    std::to_chars_result r{};
    switch (n.kind) {
    case Number::Kind::Signed:
        r = std::to_chars(buffer, buffer + sizeof buffer, n.s);
        break;
    case Number::Kind::Unsigned:
        r = std::to_chars(buffer, buffer + sizeof buffer, n.u);
        break;
    case Number::Kind::Real:
        r = std::to_chars(buffer, buffer + sizeof buffer, n.d);
        break;
    default:
        return "<unset>";
    }
    return std::string(buffer, r.ptr);
}

const DesignParameter* Design::parameter(std::string_view wanted) const {
    // A std::string key is built because parameterByName is an unordered_map keyed by std::string;
    // an unknown name yields nullptr.
    auto it = parameterByName.find(std::string(wanted));
    return it == parameterByName.end() ? nullptr : &parameters[it->second];
}

const DesignParameter* Design::parameter(int32_t id) const {
    // Negative ids and ids past the table yield nullptr, as do slots inside it that hold
    // kNoParameter, such as the skipped SDK ids.
    if (id < 0 || static_cast<size_t>(id) >= parameterById.size())
        return nullptr;
    const uint32_t at = parameterById[static_cast<size_t>(id)];
    return at == kNoParameter ? nullptr : &parameters[at];
}

const DesignRegister* Design::registerWithId(int32_t id) const {
    auto it = registerById.find(id);
    return it == registerById.end() ? nullptr : &registers[it->second];
}

namespace {

// One word of a line: a bare word, a quoted text, or key=value where the
// value may be quoted.
struct Token {
    std::string key;
    std::string value;
    bool hasKey = false;
    bool quoted = false;
};

struct ParseError {
    std::string what;
};

bool isNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Splits on blanks and tabs. A '#' at the start of a word ends the line, but a '#' inside a word
// or a quote is kept. Backslash escapes only a quote or another backslash. For example, name="a b"
// gives key "name", value "a b", quoted true, and a=b=c gives key "a" and value "b=c". A quote may
// start only a word or a value, and nothing but a blank may follow its closing quote.
std::vector<Token> tokenize(std::string_view line) {
    std::vector<Token> tokens;
    size_t pos = 0;
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (true) {
        while (pos < line.size() && isBlank(line[pos]))
            ++pos;
        if (pos >= line.size() || line[pos] == '#')
            break;
        Token token;
        std::string current;
        bool afterQuote = false;
        while (pos < line.size() && !isBlank(line[pos])) {
            const char c = line[pos];
            // Throws on any non-blank character that directly follows a closing quote, as in "a"b.
            if (afterQuote)
                throw ParseError{"unexpected character after a closing quote"};
            if (c == '"') {
                if (!current.empty())
                    throw ParseError{"a quote inside a word"};
                ++pos;
                bool closed = false;
                while (pos < line.size()) {
                    char q = line[pos++];
                    if (q == '"') {
                        closed = true;
                        break;
                    }
                    if (q == '\\') {
                        if (pos >= line.size() || (line[pos] != '"' && line[pos] != '\\'))
                            throw ParseError{"unknown escape in a quoted text"};
                        q = line[pos++];
                    }
                    current.push_back(q);
                }
                if (!closed)
                    throw ParseError{"unterminated quoted text"};
                token.quoted = true;
                afterQuote = true;
                continue;
            }
            // Only the first '=' splits the key from the value; any later '=' stays in the value.
            if (c == '=' && !token.hasKey) {
                if (current.empty())
                    throw ParseError{"'=' without a key"};
                token.key = std::move(current);
                token.hasKey = true;
                current.clear();
                ++pos;
                continue;
            }
            current.push_back(c);
            ++pos;
        }
        token.value = std::move(current);
        tokens.push_back(std::move(token));
    }
    return tokens;
}

// Rejects text that std::from_chars does not consume completely, such as "12x". It also rejects
// values outside T, such as "4294967296" for uint32_t, and leading '+' or blanks. For an unsigned
// T, "-1" fails instead of wrapping.
template <typename T> T parseInteger(const std::string& text, const char* what) {
    T value{};
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        throw ParseError{std::string("bad ") + what + " '" + text + "'"};
    return value;
}

// Beyond the integer rules, rejects "inf" and "nan" through std::isfinite; std::from_chars already
// reports out of range for a value like 1e400.
double parseDouble(const std::string& text, const char* what) {
    double value = 0.0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value))
        throw ParseError{std::string("bad ") + what + " '" + text + "'"};
    return value;
}

// Accepts 1 to kMaxNameLength ASCII letters, digits or underscores; the error message quotes at
// most 64 characters of the name.
void checkName(const std::string& name, const char* what) {
    if (name.empty() || name.size() > kMaxNameLength || !std::all_of(name.begin(), name.end(), isNameChar))
        throw ParseError{std::string("bad ") + what + " '" + name.substr(0, 64) + "'"};
}

// Some designs name a parameter with a blank before its last part
// ("..._CoefficientFile 0"); such a name is written quoted.
void checkParameterName(const std::string& name) {
    // True only when the name is non-empty, has no leading or trailing blank and no doubled blank.
    // The blanks are then replaced with '_' only for the checkName test. "X_CoefficientFile 0" is
    // therefore checked as "X_CoefficientFile_0", while p.name keeps the blank.
    const bool blanksInside =
        !name.empty() && name.front() != ' ' && name.back() != ' ' && name.find("  ") == std::string::npos;
    std::string withoutBlanks = name;
    std::replace(withoutBlanks.begin(), withoutBlanks.end(), ' ', '_');
    if (!blanksInside)
        throw ParseError{"bad parameter name '" + name.substr(0, 64) + "'"};
    checkName(withoutBlanks, "parameter name");
}

// Bounds only the length; any character the tokenizer let through is allowed.
void checkText(const std::string& text, const char* what) {
    if (text.size() > kMaxTextLength)
        throw ParseError{std::string(what) + " longer than the limit"};
}

// Maps the package's type words to ScalarType; an unknown word gives nullopt, which parameterLine
// reports.
std::optional<ScalarType> scalarTypeNamed(const std::string& name) {
    static const std::map<std::string, ScalarType> types = {
        {"int32", ScalarType::Int32},   {"uint32", ScalarType::UInt32}, {"int64", ScalarType::Int64},
        {"uint64", ScalarType::UInt64}, {"double", ScalarType::Double}, {"text", ScalarType::Text}};
    auto it = types.find(name);
    if (it == types.end())
        return std::nullopt;
    return it->second;
}

// Parses within the declared type's own range, so "-1" for a uint32 parameter fails here instead
// of wrapping.
Number parseNumberOf(ScalarType type, const std::string& text) {
    switch (type) {
    case ScalarType::Int32:
        return Number::fromSigned(parseInteger<int32_t>(text, "int32 value"));
    case ScalarType::UInt32:
        return Number::fromUnsigned(parseInteger<uint32_t>(text, "uint32 value"));
    case ScalarType::Int64:
        return Number::fromSigned(parseInteger<int64_t>(text, "int64 value"));
    case ScalarType::UInt64:
        return Number::fromUnsigned(parseInteger<uint64_t>(text, "uint64 value"));
    case ScalarType::Double:
        return Number::fromReal(parseDouble(text, "double value"));
    default:
        throw ParseError{"no number for a text parameter"};
    }
}

// Key=value options that follow the positional words of a line.
class Options {
  public:
    // Every token from `first` on must be key=value, with its key in `allowed`, and each key may
    // appear at most once. With an empty `allowed`, as the single-use temporaries below pass, the
    // only effect is to reject trailing words.
    Options(const std::vector<Token>& tokens, size_t first, std::set<std::string> allowed) {
        for (size_t i = first; i < tokens.size(); ++i) {
            const Token& t = tokens[i];
            if (!t.hasKey)
                throw ParseError{"unexpected word '" + t.value.substr(0, 64) + "'"};
            if (!allowed.count(t.key))
                throw ParseError{"unknown option '" + t.key.substr(0, 64) + "'"};
            if (!values_.emplace(t.key, t.value).second)
                throw ParseError{"option '" + t.key + "' given twice"};
        }
    }
    // The pointer stays valid only while this Options lives; an absent key gives nullptr.
    const std::string* get(const std::string& key) const {
        auto it = values_.find(key);
        return it == values_.end() ? nullptr : &it->second;
    }

  private:
    std::map<std::string, std::string> values_;
};

// A quoted word counts as positional; only a missing token or a key=value token fails.
const std::string& positional(const std::vector<Token>& tokens, size_t index, const char* what) {
    if (index >= tokens.size() || tokens[index].hasKey)
        throw ParseError{std::string("missing ") + what};
    return tokens[index].value;
}

// Holds the state carried from line to line. parsePackage calls line() for each non-empty token
// list and then finish() once.
class Parser {
  public:
    // Filled in place; parsePackage moves it out only after finish() succeeds.
    std::shared_ptr<Design> design = std::make_shared<Design>();

    void line(const std::vector<Token>& tokens) {
        const Token& head = tokens.front();
        if (head.hasKey || head.quoted)
            throw ParseError{"a line must begin with a keyword"};
        if (!headerSeen_) {
            // The header must be exactly two tokens, with the second equal to "1".
            if (head.value != "kelo-package" || tokens.size() != 2 || tokens[1].hasKey || tokens[1].value != "1")
                throw ParseError{"the first line must be 'kelo-package 1'"};
            headerSeen_ = true;
            return;
        }
        // Any line other than an entry ends the run of entries, so entries cannot attach to an
        // enumeration after a param or a category line. Blank and comment lines never reach
        // line(), so they do not break the run.
        if (head.value != "entry")
            lastEnumeration_ = -1;
        if (head.value == "design")
            designLine(tokens);
        else if (head.value == "param")
            parameterLine(tokens);
        else if (head.value == "register")
            registerLine(tokens);
        else if (head.value == "event")
            eventLine(tokens);
        else if (head.value == "category")
            categoryLine(tokens);
        else if (head.value == "feature")
            featureLine(tokens);
        else if (head.value == "entry")
            entryLine(tokens);
        else
            throw ParseError{"unknown keyword '" + head.value.substr(0, 64) + "'"};
    }

    // Catches input with no lines at all, which never reaches the header check in line().
    void finish() {
        if (!headerSeen_)
            throw ParseError{"the first line must be 'kelo-package 1'"};
    }

  private:
    bool headerSeen_ = false;
    bool designSeen_ = false;
    // The next candidate parameter id; takeId advances it past SDK-owned ids.
    int32_t nextId_ = 1;
    // Running sum of element counts over all array parameters, checked against kMaxTotalElements.
    uint64_t totalElements_ = 0;
    // Index in design->nodes of the enumeration that entry lines extend; -1 when there is none.
    int lastEnumeration_ = -1;
    // Category keys are used only while parsing and map to node indexes; the Design keeps no
    // record of them.
    std::map<std::string, int32_t> categoryByKey_;

    // At most one design line is allowed; finish() does not require one.
    void designLine(const std::vector<Token>& tokens) {
        if (designSeen_)
            throw ParseError{"design given twice"};
        const std::string& name = positional(tokens, 1, "design name");
        checkName(name, "design name");
        Options(tokens, 2, {});
        design->name = name;
        designSeen_ = true;
    }

    // For example, once 599 has been handed out, 600 and 601 are skipped and the next id is 602.
    // Apart from these gaps the ids are consecutive, which keeps parameterById small.
    int32_t takeId() {
        while (isSdkOwnedId(nextId_))
            ++nextId_;
        return nextId_++;
    }

    // Form: param NAME TYPE START [count=N]. All checks run before takeId and the table updates,
    // so the id, index and both lookup tables are written together.
    void parameterLine(const std::vector<Token>& tokens) {
        if (design->parameters.size() >= kMaxParameters)
            throw ParseError{"too many parameters"};
        DesignParameter p;
        p.name = positional(tokens, 1, "parameter name");
        checkParameterName(p.name);
        auto type = scalarTypeNamed(positional(tokens, 2, "parameter type"));
        if (!type)
            throw ParseError{"unknown parameter type '" + tokens[2].value.substr(0, 64) + "'"};
        p.type = *type;
        if (tokens.size() < 4 || tokens[3].hasKey)
            throw ParseError{"missing start value"};
        const Token& start = tokens[3];
        // A text start value is taken as written, quoted or bare, and is bounded only in length; a
        // numeric start must be bare.
        if (p.type == ScalarType::Text) {
            checkText(start.value, "start text");
            p.startText = start.value;
        } else {
            if (start.quoted)
                throw ParseError{"a number must not be quoted"};
            p.start = parseNumberOf(p.type, start.value);
        }
        Options options(tokens, 4, {"count"});
        if (const std::string* count = options.get("count")) {
            if (p.type == ScalarType::Text)
                throw ParseError{"a text parameter cannot be an array"};
            // count makes the parameter an array of 1 to kMaxElementCount elements; without it
            // elementCount stays 0, meaning a scalar.
            p.elementCount = parseInteger<uint32_t>(*count, "element count");
            if (p.elementCount < 1 || p.elementCount > kMaxElementCount)
                throw ParseError{"element count outside 1.." + std::to_string(kMaxElementCount)};
            totalElements_ += p.elementCount;
            // With count=1048576 on each array, eight arrays reach exactly 8388608
            // (kMaxTotalElements), and a ninth array fails.
            if (totalElements_ > kMaxTotalElements)
                throw ParseError{"too many array elements in the package"};
        }
        if (design->parameterByName.count(p.name))
            throw ParseError{"parameter '" + p.name + "' declared twice"};
        p.id = takeId();
        // Recorded before push_back, so parameters.size() is the new element's position; p.index
        // and parameterByName hold the same value.
        design->parameterByName.emplace(p.name, design->parameters.size());
        p.index = static_cast<uint32_t>(design->parameters.size());
        p.loadsCoefficients = p.name.ends_with(kLoadCoefficients);
        const auto slot = static_cast<size_t>(p.id);
        // Growing the table fills any skipped ids in between with kNoParameter.
        if (slot >= design->parameterById.size())
            design->parameterById.resize(slot + 1, Design::kNoParameter);
        design->parameterById[slot] = p.index;
        design->parameters.push_back(std::move(p));
    }

    // Form: register NAME ID WIDTH rw|ro. Both the name and the id must be unique, and both maps
    // store the position in registers.
    void registerLine(const std::vector<Token>& tokens) {
        if (design->registers.size() >= kMaxRegisters)
            throw ParseError{"too many registers"};
        DesignRegister r;
        r.name = positional(tokens, 1, "register name");
        checkName(r.name, "register name");
        r.id = parseInteger<int32_t>(positional(tokens, 2, "register id"), "register id");
        if (r.id < 0 || r.id > kMaxRegisterId)
            throw ParseError{"register id outside 0.." + std::to_string(kMaxRegisterId)};
        r.width = parseInteger<int32_t>(positional(tokens, 3, "register width"), "register width");
        if (r.width < 0 || r.width > 64)
            throw ParseError{"register width outside 0..64"};
        const std::string& access = positional(tokens, 4, "register access");
        if (access != "rw" && access != "ro")
            throw ParseError{"register access must be rw or ro"};
        r.writable = access == "rw";
        Options(tokens, 5, {});
        if (design->registerByName.count(r.name) || design->registerById.count(r.id))
            throw ParseError{"register '" + r.name + "' or its id declared twice"};
        design->registerByName.emplace(r.name, design->registers.size());
        design->registerById.emplace(r.id, design->registers.size());
        design->registers.push_back(std::move(r));
    }

    // Form: event INDEX NAME KIND. Events are kept in a map by index, so indexes may come in any
    // order and leave gaps; the kind can be any int32.
    void eventLine(const std::vector<Token>& tokens) {
        const int32_t index = parseInteger<int32_t>(positional(tokens, 1, "event index"), "event index");
        if (index < 0 || index > kMaxEventIndex)
            throw ParseError{"event index outside 0.." + std::to_string(kMaxEventIndex)};
        DesignEvent e;
        e.name = positional(tokens, 2, "event name");
        checkName(e.name, "event name");
        e.kind = parseInteger<int32_t>(positional(tokens, 3, "event kind"), "event kind");
        Options(tokens, 4, {});
        if (!design->events.emplace(index, std::move(e)).second)
            throw ParseError{"event index " + std::to_string(index) + " declared twice"};
    }

    // The returned reference points into nodes and is valid only until the next node is added.
    DesignNode& newNode() {
        if (design->nodes.size() >= kMaxNodes)
            throw ParseError{"too many tree nodes"};
        return design->nodes.emplace_back();
    }

    // Form: category KEY DISPLAY [parent=KEY] [name=TEXT]. The parent is looked up before this key
    // is registered, so it must be declared earlier and cannot be the category itself. A parent's
    // index is therefore always lower than its child's. Category nodes have type 0.
    void categoryLine(const std::vector<Token>& tokens) {
        const std::string& key = positional(tokens, 1, "category key");
        checkName(key, "category key");
        if (categoryByKey_.count(key))
            throw ParseError{"category '" + key + "' declared twice"};
        if (tokens.size() < 3 || tokens[2].hasKey)
            throw ParseError{"missing category display name"};
        // The display name may be quoted or bare, and is copied so that the node does not refer to
        // the tokens.
        const std::string displayName = tokens[2].value;
        checkText(displayName, "display name");
        Options options(tokens, 3, {"parent", "name"});
        int32_t parent = -1;
        if (const std::string* parentKey = options.get("parent"))
            parent = categoryIndex(*parentKey);
        DesignNode& node = newNode();
        node.type = 0;
        node.parent = parent;
        node.displayName = displayName;
        if (const std::string* name = options.get("name")) {
            checkText(*name, "category name");
            node.name = *name;
            node.hasName = true;
        }
        categoryByKey_.emplace(key, static_cast<int32_t>(design->nodes.size() - 1));
    }

    int32_t categoryIndex(const std::string& key) const {
        auto it = categoryByKey_.find(key);
        if (it == categoryByKey_.end())
            throw ParseError{"unknown category '" + key.substr(0, 64) + "'"};
        return it->second;
    }

    // Form: feature TYPE PARENTKEY NAME DISPLAY [options]. TYPE maps to the numeric node type
    // through nodeTypes.
    void featureLine(const std::vector<Token>& tokens) {
        static const std::map<std::string, int32_t> nodeTypes = {
            {"uint32", 1}, {"enum", 3}, {"string", 5}, {"double", 6}, {"uint64", 9}, {"int32", 11}, {"int64", 12}};
        auto type = nodeTypes.find(positional(tokens, 1, "feature type"));
        if (type == nodeTypes.end())
            throw ParseError{"unknown feature type '" + tokens[1].value.substr(0, 64) + "'"};
        const int32_t parent = categoryIndex(positional(tokens, 2, "parent category"));
        const std::string& name = positional(tokens, 3, "feature name");
        checkName(name, "feature name");
        if (tokens.size() < 5 || tokens[4].hasKey)
            throw ParseError{"missing feature display name"};
        const std::string displayName = tokens[4].value;
        checkText(displayName, "display name");
        Options options(tokens, 5, {"min", "max", "inc", "value", "access", "aux", "visible", "unit", "text", "id"});

        DesignNode node;
        node.type = type->second;
        node.parent = parent;
        node.displayName = displayName;
        node.name = name;
        node.hasName = true;
        // An explicit id= wins and is not checked against the parameters. Without it, a parameter
        // with the same name must already have been declared.
        if (const std::string* id = options.get("id")) {
            node.id = parseInteger<int32_t>(*id, "id");
        } else if (const DesignParameter* p = design->parameter(name)) {
            node.id = p->id;
        } else {
            throw ParseError{"feature '" + name + "' names no parameter and gives no id"};
        }
        const auto integerOption = [&](const char* key, int32_t fallback) {
            const std::string* text = options.get(key);
            return text ? parseInteger<int32_t>(*text, key) : fallback;
        };
        // These fallbacks equal DesignNode's own defaults.
        node.access = integerOption("access", 7);
        node.aux = integerOption("aux", 1);
        node.visible = integerOption("visible", 1);
        if (const std::string* unit = options.get("unit")) {
            checkText(*unit, "unit");
            node.unit = *unit;
            node.hasUnit = true;
        }
        static const char* const rangeKeys[4] = {"min", "max", "inc", "value"};
        // k indexes min, max, inc and value, in the same order as the four slots of u, i and d.
        for (int k = 0; k < 4; ++k) {
            const std::string* text = options.get(rangeKeys[k]);
            if (!text)
                continue;
            switch (node.type) {
            case 1:
                node.u[k] = parseInteger<uint32_t>(*text, rangeKeys[k]);
                break;
            case 9:
                node.u[k] = parseInteger<uint64_t>(*text, rangeKeys[k]);
                break;
            case 11:
                node.i[k] = parseInteger<int32_t>(*text, rangeKeys[k]);
                break;
            case 12:
                // Type 12 shares the int64_t array `i` with type 11 but is parsed with the full
                // int64 range.
                node.i[k] = parseInteger<int64_t>(*text, rangeKeys[k]);
                break;
            case 6:
                node.d[k] = parseDouble(*text, rangeKeys[k]);
                break;
            case 3:
                // An enumeration accepts only value=, which goes to enumValue; its choices come
                // from the entry lines that follow.
                if (k != 3)
                    throw ParseError{std::string("an enumeration has no ") + rangeKeys[k]};
                node.enumValue = parseInteger<int32_t>(*text, "value");
                break;
            default:
                // Only type 5 (string) reaches here, since every other type in nodeTypes has a
                // case above.
                throw ParseError{std::string("a string feature has no ") + rangeKeys[k]};
            }
        }
        if (const std::string* text = options.get("text")) {
            if (node.type != 5)
                throw ParseError{"only a string feature has a text"};
            checkText(*text, "text");
            node.text = *text;
            node.hasText = true;
        }
        // The node is built in a local and appended only after every option has parsed, so a
        // failing line adds no node; newNode still enforces kMaxNodes.
        newNode() = std::move(node);
        if (type->second == 3)
            lastEnumeration_ = static_cast<int>(design->nodes.size() - 1);
    }

    // Form: entry TEXT VALUE [SYMBOL]. For example, after feature enum Cat Mode "Mode", the lines
    // entry "Free run" 0 FreeRun and entry Trigger 1 add two entries to that node, the second
    // without a symbol. A key=value token in the symbol position fails as a missing symbol, and
    // anything after the symbol is rejected.
    void entryLine(const std::vector<Token>& tokens) {
        if (lastEnumeration_ < 0)
            throw ParseError{"an entry must follow an enumeration feature or another entry"};
        DesignNode& node = design->nodes[static_cast<size_t>(lastEnumeration_)];
        if (node.entries.size() >= kMaxEnumEntries)
            throw ParseError{"too many enumeration entries"};
        if (tokens.size() < 2 || tokens[1].hasKey)
            throw ParseError{"missing entry text"};
        DesignEnumEntry entry;
        entry.text = tokens[1].value;
        checkText(entry.text, "entry text");
        entry.value = parseInteger<int32_t>(positional(tokens, 2, "entry value"), "entry value");
        if (tokens.size() > 3) {
            entry.symbol = positional(tokens, 3, "entry symbol");
            checkName(entry.symbol, "entry symbol");
            entry.hasSymbol = true;
        }
        Options(tokens, 4, {});
        node.entries.push_back(std::move(entry));
    }
};

} // namespace

ParseResult parsePackage(std::string_view text) {
    ParseResult result;
    size_t lineNumber = 0;
    try {
        if (text.size() > kMaxPackageBytes)
            throw ParseError{"package larger than " + std::to_string(kMaxPackageBytes) + " bytes"};
        Parser parser;
        size_t pos = 0;
        while (pos < text.size()) {
            ++lineNumber;
            size_t end = text.find('\n', pos);
            if (end == std::string_view::npos)
                end = text.size();
            std::string_view line = text.substr(pos, end - pos);
            // Without a final newline, pos goes one past the size and the loop ends. A final '\n'
            // adds no empty line, because pos then equals the size.
            pos = end + 1;
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            if (line.size() > kMaxLineLength)
                throw ParseError{"line longer than " + std::to_string(kMaxLineLength) + " bytes"};
            for (char c : line) {
                const auto byte = static_cast<unsigned char>(c);
                if ((byte < 0x20 && c != '\t') || byte == 0x7f)
                    throw ParseError{"control character in the line"};
            }
            std::vector<Token> tokens = tokenize(line);
            if (!tokens.empty())
                parser.line(tokens);
        }
        ++lineNumber;
        parser.finish();
        result.design = std::move(parser.design);
    } catch (const ParseError& e) {
        result.error = "line " + std::to_string(lineNumber) + ": " + e.what;
    } catch (const std::exception&) {
        result.error = "line " + std::to_string(lineNumber) + ": out of memory";
    }
    return result;
}

} // namespace kelo::sim
