/*
 * Turns the parameter tree of one port into a register-description XML document. build walks the
 * port's top-level nodes depth first, writes register and feature elements for each visible
 * integer, float, enumeration or string node, and records each written feature under a
 * ParameterCategoryXML named after its enclosing category; only after the walk does writeCategory
 * emit that collected category tree, so features must be written first. getParameterInfoXML builds
 * a new document per call, while ParameterInfoXmlDocument::answer keeps one under a mutex and
 * rebuilds it only when a fingerprint of the tree changes. Both hand the text out through the same
 * size-query protocol.
 */
#include <kelo/formats/ParameterInfoBuilderXML.h>

#include "TextFile.h"

#include <cstring>
#include <map>
#include <new>

using namespace kelo::formats;

namespace {

// Used as the default namespace and, with the schema file name, in schemaLocation.
constexpr const char* GenApiNamespace = "http://www.genicam.org/GenApi/Version_1_0";
constexpr const char* SchemaInstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";
// Features whose direct parent category has this display name are left out of the document and the
// category tree.
constexpr const char* HiddenCategory = "Direct Register Access";

std::string textOf(const char* text) {
    return text != nullptr ? std::string(text) : std::string();
}

// ASCII letters only, so bytes above 127 never count as letters.
bool isLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

} // namespace

namespace {

// The text with " & ' < > replaced, appended to `out`: runs without any of
// them go in whole.
void appendEscaped(std::string& out, std::string_view textValue) {
    // start marks the first character not yet copied: for "a<b" the loop appends "a" and "&lt;",
    // and the final append adds "b".
    size_t start = 0;
    for (size_t i = 0; i < textValue.size(); ++i) {
        const char* entity = nullptr;
        switch (textValue[i]) {
        case '"':
            entity = "&quot;";
            break;
        case '&':
            entity = "&amp;";
            break;
        case '\'':
            entity = "&apos;";
            break;
        case '<':
            entity = "&lt;";
            break;
        case '>':
            entity = "&gt;";
            break;
        default:
            continue;
        }
        out.append(textValue.substr(start, i - start));
        out.append(entity);
        start = i + 1;
    }
    out.append(textValue.substr(start));
}

std::string_view viewOf(const char* text) {
    return text != nullptr ? std::string_view(text) : std::string_view();
}

} // namespace

// The input length is a lower bound, since escaping only lengthens text.
std::string escapeXml(std::string_view textValue) {
    std::string escaped;
    escaped.reserve(textValue.size());
    appendEscaped(escaped, textValue);
    return escaped;
}

// Keeps ASCII letters anywhere, and digits or underscores only when they are not the input's first
// character; every other byte is dropped. The test is on the input position, so "1a2" gives "a2",
// "9_x" gives "_x" and "Image Width" gives "ImageWidth".
std::string toIdentifier(std::string_view textValue) {
    std::string identifier;
    for (size_t i = 0; i < textValue.size(); ++i) {
        const auto c = static_cast<unsigned char>(textValue[i]);
        if (isLetter(c) || (i > 0 && (isDigit(c) || c == '_'))) {
            identifier += static_cast<char>(c);
        }
    }
    return identifier;
}

ParameterCategoryXML::ParameterCategoryXML(std::string name, ParameterCategoryXML* parent)
    : categoryName(std::move(name)) {
    (void)parent; // children are made through addChild, which hands ownership to the parent
}

// Children are owned through unique_ptr, so the returned pointer stays valid as more children are
// added.
ParameterCategoryXML* ParameterCategoryXML::addChild(const std::string& name) {
    childCategories.push_back(std::make_unique<ParameterCategoryXML>(name, this));
    return childCategories.back().get();
}

// Looks only at direct children, in insertion order, by exact name.
ParameterCategoryXML* ParameterCategoryXML::findChild(const std::string& name) const {
    for (const auto& child : childCategories) {
        if (child->name() == name) {
            return child.get();
        }
    }
    return nullptr;
}

void ParameterCategoryXML::addFeature(std::string featureName) {
    features.push_back(std::move(featureName));
}

// Bounds-checked, giving an empty string past the end, whereas feature below needs index <
// featureCount().
std::string ParameterCategoryXML::featureName(size_t index) const {
    return index < features.size() ? features[index] : std::string();
}

const std::string& ParameterCategoryXML::feature(size_t index) const {
    return features[index];
}

bool ParameterCategoryXML::hasFeature(const std::string& featureName) const {
    for (const auto& feature : features) {
        if (feature == featureName) {
            return true;
        }
    }
    return false;
}

// The root category is named "Root", which writeCategory tags with the standard namespace.
ParameterInfoBuilderXML::ParameterInfoBuilderXML(const ParameterInfoTree& infoTree, std::string name, int32_t portIndex)
    : tree(infoTree), appletName(std::move(name)), port(portIndex), root("Root", nullptr) {}

ParameterInfoBuilderXML::~ParameterInfoBuilderXML() = default;

std::string ParameterInfoBuilderXML::build() {
    std::string document;
    build(document);
    return document;
}

void ParameterInfoBuilderXML::build(std::string& document) {
    // The caller's string is built in place: the memory it kept from the
    // document before is used again.
    out.swap(document);
    // The swap back runs even when building throws, so the caller's string then holds the partial
    // text and the member buffer gets its own string back.
    struct GiveBack {
        std::string& from;
        std::string& to;
        ~GiveBack() { from.swap(to); }
    } giveBack{out, document};
    // The reused string may still hold an earlier document; only its capacity is wanted.
    out.clear();
    out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n\n";
    writeHeader();
    // Top-level nodes give no element of their own; their children are written with the top-level
    // node as parent.
    for (const ParameterInfoNode* category = tree.firstTopLevelNode(port); category != nullptr;
         category = category->next) {
        for (int32_t i = 0; i < category->v.category.childCount; ++i) {
            writeNode(category->v.category.children[i], category);
        }
    }
    // Must follow the walk, because addFeature fills the category tree as features are written.
    writeCategory(root);
    out += "<Port Name=\"DevicePort\"></Port>\n";
    out += "</RegisterDescription>\n";
}

void ParameterInfoBuilderXML::writeHeader() {
    const std::string ns = GenApiNamespace;
    out += "<RegisterDescription\n";
    put("ModelName=\"");
    appendEscaped(out, appletName);
    put("\"\n");
    out += "VendorName=\"MaroviaSystems\"\n";
    out += "StandardNameSpace=\"None\"\n";
    out += "SchemaMajorVersion=\"1\"\n";
    out += "SchemaMinorVersion=\"0\"\n";
    out += "SchemaSubMinorVersion=\"1\"\n";
    out += "MajorVersion=\"1\"\n";
    out += "MinorVersion=\"0\"\n";
    out += "SubMinorVersion=\"0\"\n";
    out += "ProductGuid=\"0\"\n";
    out += "VersionGuid=\"0\"\n";
    out += "xmlns=\"" + ns + "\"\n";
    out += std::string("xmlns:xsi=\"") + SchemaInstanceNamespace + "\"\n";
    out += "xsi:schemaLocation=\"" + ns + " GenApiSchema_Version_1_0.xsd\">\n";
}

// A nested category passes itself as parent to its children, so a feature is grouped by its
// nearest category; every such category ends up as a direct child of Root rather than nested.
void ParameterInfoBuilderXML::writeNode(const ParameterInfoNode* node, const ParameterInfoNode* parent) {
    if (node == nullptr) {
        return;
    }
    if (node->type == PI_NODE_CATEGORY) {
        for (int32_t i = 0; i < node->v.category.childCount; ++i) {
            writeNode(node->v.category.children[i], node);
        }
        return;
    }
    writeFeature(node, parent);
}

// On the paths from build parent is never null. Invisible features and node types without a case
// add nothing to the document or the category tree.
void ParameterInfoBuilderXML::writeFeature(const ParameterInfoNode* node, const ParameterInfoNode* parent) {
    if (node->visible == 0 ||
        (parent->displayName != nullptr && std::strcmp(parent->displayName, HiddenCategory) == 0)) {
        return;
    }
    switch (node->type) {
    case PI_NODE_UINT32:
    case PI_NODE_INT32:
        writeInteger(node);
        break;
    case PI_NODE_ENUMERATION:
        writeEnumeration(node);
        break;
    case PI_NODE_STRING:
        writeString(node);
        break;
    case PI_NODE_DOUBLE:
        writeFloat(node);
        break;
    default:
        return;
    }
    addFeature(parent->displayName, node->name);
    out += "\n\r";
}

// A null or empty category name files the feature under Root. Otherwise the name goes through
// toIdentifier, so display names differing only in dropped characters share one category.
void ParameterInfoBuilderXML::addFeature(const char* categoryName, const char* featureName) {
    const std::string_view category = viewOf(categoryName);
    ParameterCategoryXML* target = &root;
    if (!category.empty()) {
        const std::string identifier = toIdentifier(category);
        // Features of one category come in runs: the category of the last
        // feature is looked at first.
        if (lastCategory != nullptr && lastCategory->name() == identifier) {
            target = lastCategory;
        } else {
            target = root.findChild(identifier);
            if (target == nullptr) {
                target = root.addChild(identifier);
            }
            lastCategory = target;
        }
    }
    target->addFeature(toIdentifier(toIdentifier(viewOf(featureName))));
}

// Child categories are listed as pFeature entries before the features, and each child's own
// Category element follows once this one is closed.
void ParameterInfoBuilderXML::writeCategory(const ParameterCategoryXML& category) {
    put("<Category Name='", category.name(), "' ");
    if (category.name() == "Root") {
        out += "NameSpace='Standard'";
    }
    out += " >\n";
    for (const auto& child : category.children()) {
        put("<pFeature>", child->name(), "</pFeature>\n");
    }
    for (size_t i = 0; i < category.featureCount(); ++i) {
        put("<pFeature>", category.feature(i), "</pFeature>\n");
    }
    out += "</Category>\n";
    for (const auto& child : category.children()) {
        writeCategory(*child);
    }
}

// Bit 1 of access means readable and bit 2 writable: 3 gives RW, 1 RO, 2 WO, and with neither bit
// no AccessMode is written. The Address element is left out when id is 0.
void ParameterInfoBuilderXML::writeRegisterBody(int32_t length, const ParameterInfoNode* node) {
    if (node->id != 0) {
        put("<Address>", text::formatInt(node->id), "</Address>\n");
    }
    put("<Length>", text::formatInt(length), "</Length>\n");
    const bool readable = (node->access & 1) != 0;
    const bool writable = (node->access & 2) != 0;
    if (readable || writable) {
        put("<AccessMode>", readable && writable ? "RW" : readable ? "RO" : "WO", "</AccessMode>\n");
    }
    out += "<pPort>DevicePort</pPort>\n";
}

void ParameterInfoBuilderXML::writeDescription(const ParameterInfoNode* node) {
    if (node->displayName != nullptr && node->displayName[0] != '\0') {
        out += "<Description>";
        appendEscaped(out, node->displayName);
        out += "</Description>\n";
    }
}

// The register is named name_Reg, which the matching feature's pValue points to; FG_TRANSFER_LEN
// is the only node given an 8-byte register.
void ParameterInfoBuilderXML::writeIntegerRegister(const ParameterInfoNode* node, const std::string& name) {
    put("<IntReg Name=\"", name, "_Reg\">\n");
    writeRegisterBody(viewOf(node->name) == "FG_TRANSFER_LEN" ? 8 : 4, node);
    out += "<Sign>Signed</Sign>\n";
    out += "<Endianess>LittleEndian</Endianess>\n";
    out += "</IntReg>\n";
}

// Inc appears only when nonzero unless alwaysInc forces it. The element ends without a newline;
// through writeFeature the separator is added afterwards.
void ParameterInfoBuilderXML::writeIntegerFeature(const ParameterInfoNode* node, const std::string& name, int64_t min,
                                                  int64_t max, int64_t inc, bool alwaysInc) {
    put("<Integer Name='", name, "'>\n");
    writeDescription(node);
    put("<pValue>", name, "_Reg</pValue>\n");
    put("<Min>", text::formatInt(min), "</Min>\n");
    put("<Max>", text::formatInt(max), "</Max>\n");
    if (alwaysInc || inc != 0) {
        put("<Inc>", text::formatInt(inc), "</Inc>\n");
    }
    out += "</Integer>";
}

// Both the unsigned and the signed bounds are widened to int64 before formatting, so large
// unsigned values print as positive numbers.
void ParameterInfoBuilderXML::writeInteger(const ParameterInfoNode* node) {
    const std::string name = escapeXml(textOf(node->name));
    writeIntegerRegister(node, name);
    if (node->type == PI_NODE_UINT32) {
        writeIntegerFeature(node, name, node->v.u32.min, node->v.u32.max, node->v.u32.inc, false);
    } else {
        writeIntegerFeature(node, name, node->v.i32.min, node->v.i32.max, node->v.i32.inc, false);
    }
}

// Float registers are always 8 bytes long.
void ParameterInfoBuilderXML::writeFloatRegisterAndFeature(const ParameterInfoNode* node, const std::string& name,
                                                           double min, double max) {
    put("<FloatReg Name=\"", name, "_Reg\">\n");
    writeRegisterBody(8, node);
    out += "<Endianess>LittleEndian</Endianess>\n";
    out += "</FloatReg>\n";
    put("<Float Name=\"", name, "\">\n");
    writeDescription(node);
    put("<pValue>", name, "_Reg</pValue>\n");
    put("<Min>", text::formatGeneral12(min), "</Min>\n");
    put("<Max>", text::formatGeneral12(max), "</Max>\n");
    out += "</Float>";
}

void ParameterInfoBuilderXML::writeFloat(const ParameterInfoNode* node) {
    writeFloatRegisterAndFeature(node, escapeXml(textOf(node->name)), node->v.dbl.min, node->v.dbl.max);
}

// A string gets one 4096-byte StringReg and no separate feature element, with its name escaped
// straight into the output.
void ParameterInfoBuilderXML::writeString(const ParameterInfoNode* node) {
    out += "<StringReg Name=\"";
    appendEscaped(out, viewOf(node->name));
    out += "\">\n";
    writeDescription(node);
    writeRegisterBody(4096, node);
    out += "</StringReg>";
}

void ParameterInfoBuilderXML::writeEnumeration(const ParameterInfoNode* node) {
    const std::string name = escapeXml(textOf(node->name));
    const auto& e = node->v.enumeration;
    std::map<int32_t, std::string_view> entries; // ascending signed values; a later symbol replaces an earlier one
    for (int32_t i = 0; i < e.entryCount; ++i) {
        // Entries without a symbol are skipped.
        if (e.entrySymbols != nullptr && e.entrySymbols[i] != nullptr) {
            entries[e.entryValues[i]] = e.entrySymbols[i];
        }
    }
    put("<Enumeration Name='", name, "'>\n");
    writeDescription(node);
    for (const auto& [value, symbol] : entries) {
        out += "<EnumEntry Name=\"";
        appendEscaped(out, symbol);
        out += "\">\n";
        put("<Value>", text::formatInt(value), "</Value>\n");
        out += "</EnumEntry>\n";
    }
    put("<pValue>", name, "_Reg</pValue>\n");
    out += "</Enumeration>\n\n";
    // The enumeration's backing register is always 4 bytes and unsigned.
    put("<IntReg Name=\"", name, "_Reg\">\n");
    writeRegisterBody(4, node);
    out += "<Sign>Unsigned</Sign>\n";
    out += "<Endianess>LittleEndian</Endianess>\n";
    out += "</IntReg>";
}

// The selector's range runs from 0 to elementCount - 1, computed in 64 bits: 4 elements give Max
// 3, and 0 elements give -1 without wrapping.
void ParameterInfoBuilderXML::writeIntegerSelector(const ParameterInfoNode* node, int32_t elementCount, int64_t min,
                                                   int64_t max, int64_t inc) {
    const std::string name = escapeXml(textOf(node->name));
    out += "<Integer Name='" + name + "_Selector'>\n";
    out += "<Value>0</Value>\n<Min>0</Min>\n";
    out += "<Max>" + text::formatInt(int64_t{elementCount} - 1) + "</Max>\n";
    out += "<Inc>1</Inc>\n";
    out += "<pSelect>" + name + "_Reg</pSelect>\n";
    out += "</Integer>";
    writeIntegerRegister(node, name);
    writeIntegerFeature(node, name, min, max, inc, true);
}

void ParameterInfoBuilderXML::writeFloatSelector(const ParameterInfoNode* node, int32_t elementCount, double min,
                                                 double max) {
    const std::string name = escapeXml(textOf(node->name));
    out += "<Integer Name='" + name + "_Selector'>\n";
    out += "<Value>0</Value>\n<Min>0</Min>\n";
    out += "<Max>" + text::formatInt(int64_t{elementCount} - 1) + "</Max>\n";
    out += "<Inc>1</Inc>\n";
    out += "<pSelect>" + name + "_Reg</pSelect>\n";
    out += "</Integer>";
    writeFloatRegisterAndFeature(node, name, min, max);
}

namespace {

// The checks before a document is needed: 0 to go on.
int32_t checkRequest(const ParameterInfoTree& tree, int32_t port, const char* buffer, const uint64_t* size) {
    // A null buffer with any size is a size query, while a buffer with size 0 cannot hold even the
    // terminator. A port with no top-level node has no document.
    if (size == nullptr) {
        return FG_ERROR_INVALID_PARAMETER;
    }
    if (*size == 0 && buffer != nullptr) {
        return FG_ERROR_BUFFER_TOO_SMALL;
    }
    if (tree.firstTopLevelNode(port) == nullptr) {
        return FG_ERROR_INVALID_FORMAT;
    }
    return FG_OK;
}

// The document to the caller: its size, and with a buffer the text.
int32_t handOut(const std::string& document, char* buffer, uint64_t* size) {
    // The buffer must be strictly longer than the text so a terminator fits: a 100-character
    // document needs *size of at least 101. On success the rest of the buffer is zeroed and *size
    // becomes length + 1 for queries and copies alike; on failure *size is left as it was.
    const uint64_t length = document.size();
    if (buffer != nullptr) {
        if (length >= *size) {
            return FG_ERROR_BUFFER_TOO_SMALL;
        }
        std::memcpy(buffer, document.data(), length);
        std::memset(buffer + length, 0, static_cast<size_t>(*size - length));
    }
    *size = length + 1;
    return FG_OK;
}

// A 64-bit hash over what the document of a port is made of, eight bytes a
// step.
class Fingerprint {
  public:
    // Full eight-byte words are mixed one at a time; the 0 to 7 bytes left over go into one last
    // word tagged with their count in the top byte, so the count enters the hash as well.
    void add(const void* bytes, size_t count) {
        const auto* p = static_cast<const unsigned char*>(bytes);
        for (; count >= 8; p += 8, count -= 8) {
            uint64_t word = 0;
            std::memcpy(&word, p, sizeof word);
            mix(word);
        }
        uint64_t tail = count;
        std::memcpy(&tail, p, count);
        mix(tail ^ (uint64_t{count} << 56));
    }
    void addText(const char* text) {
        if (text == nullptr) {
            mix(0x6E756C6CULL); // "null"
            return;
        }
        add(text, std::strlen(text));
    }
    // Since the node's raw bytes include its pointer values, the same contents at new addresses
    // give a new fingerprint, which only causes a rebuild.
    void addNode(const ParameterInfoNode* node, int depth) {
        if (node == nullptr) {
            mix(0);
            return;
        }
        // Every field as it is, then what the pointers lead to.
        add(node, sizeof *node);
        addText(node->displayName);
        addText(node->name);
        addText(node->unit);
        addText(node->parentName);
        switch (node->type) {
        case PI_NODE_CATEGORY:
            // A cycle someone made of the nodes ends here instead of never.
            if (depth < 64 && node->v.category.children != nullptr) {
                for (int32_t i = 0; i < node->v.category.childCount; ++i) {
                    addNode(node->v.category.children[i], depth + 1);
                }
            }
            break;
        case PI_NODE_ENUMERATION: {
            const auto& e = node->v.enumeration;
            for (int32_t i = 0; i < e.entryCount; ++i) {
                // Values are hashed as their 32-bit pattern, and a null value array counts as 0
                // for each entry.
                mix(e.entryValues != nullptr ? static_cast<uint32_t>(e.entryValues[i]) : 0);
                addText(e.entryTexts != nullptr ? e.entryTexts[i] : nullptr);
                addText(e.entrySymbols != nullptr ? e.entrySymbols[i] : nullptr);
            }
            break;
        }
        case PI_NODE_STRING:
            addText(node->v.string.text);
            break;
        default:
            break;
        }
    }
    uint64_t value() const { return hash_; }

  private:
    void mix(uint64_t word) {
        hash_ = (hash_ ^ word) * 0x9E3779B97F4A7C15ULL;
        hash_ ^= hash_ >> 29;
    }
    uint64_t hash_ = 0xCBF29CE484222325ULL;
};

// The applet name and port enter the hash as well as the nodes, because both appear in the
// document.
uint64_t fingerprintOf(const ParameterInfoTree& tree, const char* appletName, int32_t port) {
    Fingerprint fingerprint;
    fingerprint.addText(appletName);
    fingerprint.add(&port, sizeof port);
    for (const ParameterInfoNode* category = tree.firstTopLevelNode(port); category != nullptr;
         category = category->next) {
        fingerprint.addNode(category, 0);
    }
    return fingerprint.value();
}

} // namespace

// A new document is built on every call, so a size query and the copy that follows each build one;
// any exception while building is reported as FG_ERROR_BUFFER_TOO_SMALL.
int32_t getParameterInfoXML(const ParameterInfoTree& tree, const char* appletName, int32_t port, char* buffer,
                            uint64_t* size) {
    if (const int32_t refused = checkRequest(tree, port, buffer, size); refused != FG_OK) {
        return refused;
    }
    std::string document;
    try {
        ParameterInfoBuilderXML builder(tree, textOf(appletName), port);
        builder.build(document);
    } catch (...) {
        return FG_ERROR_BUFFER_TOO_SMALL;
    }
    return handOut(document, buffer, size);
}

// The fingerprint is taken before locking, and the lock is held through handOut, so no other
// caller can rebuild the text while it is copied. A size query and the copy after it get the same
// text as long as the tree is unchanged.
int32_t ParameterInfoXmlDocument::answer(const ParameterInfoTree& tree, const char* appletName, int32_t port,
                                         char* buffer, uint64_t* size) {
    if (const int32_t refused = checkRequest(tree, port, buffer, size); refused != FG_OK) {
        return refused;
    }
    const uint64_t fingerprint = fingerprintOf(tree, appletName, port);
    std::lock_guard lock(mutex_);
    if (!built_ || fingerprint != fingerprint_) {
        // Cleared first so a build that throws leaves no half-built text marked as valid.
        built_ = false;
        try {
            ParameterInfoBuilderXML builder(tree, textOf(appletName), port);
            builder.build(text_);
        } catch (...) {
            text_.clear();
            return FG_ERROR_BUFFER_TOO_SMALL;
        }
        built_ = true;
        fingerprint_ = fingerprint;
    }
    return handOut(text_, buffer, size);
}
