#include <kelo/formats/ParameterInfoBuilderXML.h>

#include "TextFile.h"

#include <cstring>
#include <map>
#include <new>

using namespace kelo::formats;

namespace {

constexpr const char* GenApiNamespace = "http://www.genicam.org/GenApi/Version_1_0";
constexpr const char* SchemaInstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* HiddenCategory = "Direct Register Access";

std::string textOf(const char* text) {
    return text != nullptr ? std::string(text) : std::string();
}

bool isLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::string escapeXml(std::string_view textValue) {
    std::string escaped;
    escaped.reserve(textValue.size());
    for (const char c : textValue) {
        switch (c) {
        case '"':
            escaped += "&quot;";
            break;
        case '&':
            escaped += "&amp;";
            break;
        case '\'':
            escaped += "&apos;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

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

ParameterCategoryXML* ParameterCategoryXML::addChild(const std::string& name) {
    childCategories.push_back(std::make_unique<ParameterCategoryXML>(name, this));
    return childCategories.back().get();
}

ParameterCategoryXML* ParameterCategoryXML::findChild(const std::string& name) const {
    for (const auto& child : childCategories) {
        if (child->name() == name) {
            return child.get();
        }
    }
    return nullptr;
}

void ParameterCategoryXML::addFeature(const std::string& featureName) {
    features.push_back(featureName);
}

std::string ParameterCategoryXML::featureName(size_t index) const {
    return index < features.size() ? features[index] : std::string();
}

bool ParameterCategoryXML::hasFeature(const std::string& featureName) const {
    for (const auto& feature : features) {
        if (feature == featureName) {
            return true;
        }
    }
    return false;
}

ParameterInfoBuilderXML::ParameterInfoBuilderXML(const ParameterInfoTree& infoTree, std::string name, int32_t portIndex)
    : tree(infoTree), appletName(std::move(name)), port(portIndex), root("Root", nullptr) {}

ParameterInfoBuilderXML::~ParameterInfoBuilderXML() = default;

std::string ParameterInfoBuilderXML::build() {
    out.clear();
    out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n\n";
    writeHeader();
    for (const ParameterInfoNode* category = tree.firstTopLevelNode(port); category != nullptr;
         category = category->next) {
        for (int32_t i = 0; i < category->v.category.childCount; ++i) {
            writeNode(category->v.category.children[i], category);
        }
    }
    writeCategory(root);
    out += "<Port Name=\"DevicePort\"></Port>\n";
    out += "</RegisterDescription>\n";
    return out;
}

void ParameterInfoBuilderXML::writeHeader() {
    const std::string ns = GenApiNamespace;
    out += "<RegisterDescription\n";
    out += "ModelName=\"" + escapeXml(appletName) + "\"\n";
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

void ParameterInfoBuilderXML::addFeature(const char* categoryName, const char* featureName) {
    const std::string category = textOf(categoryName);
    ParameterCategoryXML* target = &root;
    if (!category.empty()) {
        const std::string identifier = toIdentifier(category);
        target = root.findChild(identifier);
        if (target == nullptr) {
            target = root.addChild(identifier);
        }
    }
    target->addFeature(toIdentifier(toIdentifier(textOf(featureName))));
}

void ParameterInfoBuilderXML::writeCategory(const ParameterCategoryXML& category) {
    out += "<Category Name='" + category.name() + "' ";
    if (category.name() == "Root") {
        out += "NameSpace='Standard'";
    }
    out += " >\n";
    for (const auto& child : category.children()) {
        out += "<pFeature>" + child->name() + "</pFeature>\n";
    }
    for (size_t i = 0; i < category.featureCount(); ++i) {
        out += "<pFeature>" + category.featureName(i) + "</pFeature>\n";
    }
    out += "</Category>\n";
    for (const auto& child : category.children()) {
        writeCategory(*child);
    }
}

void ParameterInfoBuilderXML::writeRegisterBody(int32_t length, const ParameterInfoNode* node) {
    if (node->id != 0) {
        out += "<Address>" + text::formatInt(node->id) + "</Address>\n";
    }
    out += "<Length>" + text::formatInt(length) + "</Length>\n";
    const bool readable = (node->access & 1) != 0;
    const bool writable = (node->access & 2) != 0;
    if (readable || writable) {
        out += std::string("<AccessMode>") + (readable && writable ? "RW" : readable ? "RO" : "WO") + "</AccessMode>\n";
    }
    out += "<pPort>DevicePort</pPort>\n";
}

void ParameterInfoBuilderXML::writeDescription(const ParameterInfoNode* node) {
    if (node->displayName != nullptr && node->displayName[0] != '\0') {
        out += "<Description>" + escapeXml(node->displayName) + "</Description>\n";
    }
}

void ParameterInfoBuilderXML::writeIntegerRegister(const ParameterInfoNode* node, const std::string& name) {
    out += "<IntReg Name=\"" + name + "_Reg\">\n";
    writeRegisterBody(textOf(node->name) == "FG_TRANSFER_LEN" ? 8 : 4, node);
    out += "<Sign>Signed</Sign>\n";
    out += "<Endianess>LittleEndian</Endianess>\n";
    out += "</IntReg>\n";
}

void ParameterInfoBuilderXML::writeIntegerFeature(const ParameterInfoNode* node, const std::string& name, int64_t min,
                                                  int64_t max, int64_t inc, bool alwaysInc) {
    out += "<Integer Name='" + name + "'>\n";
    writeDescription(node);
    out += "<pValue>" + name + "_Reg</pValue>\n";
    out += "<Min>" + text::formatInt(min) + "</Min>\n";
    out += "<Max>" + text::formatInt(max) + "</Max>\n";
    if (alwaysInc || inc != 0) {
        out += "<Inc>" + text::formatInt(inc) + "</Inc>\n";
    }
    out += "</Integer>";
}

void ParameterInfoBuilderXML::writeInteger(const ParameterInfoNode* node) {
    const std::string name = escapeXml(textOf(node->name));
    writeIntegerRegister(node, name);
    if (node->type == PI_NODE_UINT32) {
        writeIntegerFeature(node, name, node->v.u32.min, node->v.u32.max, node->v.u32.inc, false);
    } else {
        writeIntegerFeature(node, name, node->v.i32.min, node->v.i32.max, node->v.i32.inc, false);
    }
}

void ParameterInfoBuilderXML::writeFloatRegisterAndFeature(const ParameterInfoNode* node, const std::string& name,
                                                           double min, double max) {
    out += "<FloatReg Name=\"" + name + "_Reg\">\n";
    writeRegisterBody(8, node);
    out += "<Endianess>LittleEndian</Endianess>\n";
    out += "</FloatReg>\n";
    out += "<Float Name=\"" + name + "\">\n";
    writeDescription(node);
    out += "<pValue>" + name + "_Reg</pValue>\n";
    out += "<Min>" + text::formatGeneral12(min) + "</Min>\n";
    out += "<Max>" + text::formatGeneral12(max) + "</Max>\n";
    out += "</Float>";
}

void ParameterInfoBuilderXML::writeFloat(const ParameterInfoNode* node) {
    writeFloatRegisterAndFeature(node, escapeXml(textOf(node->name)), node->v.dbl.min, node->v.dbl.max);
}

void ParameterInfoBuilderXML::writeString(const ParameterInfoNode* node) {
    out += "<StringReg Name=\"" + escapeXml(textOf(node->name)) + "\">\n";
    writeDescription(node);
    writeRegisterBody(4096, node);
    out += "</StringReg>";
}

void ParameterInfoBuilderXML::writeEnumeration(const ParameterInfoNode* node) {
    const std::string name = escapeXml(textOf(node->name));
    const auto& e = node->v.enumeration;
    std::map<int32_t, std::string> entries; // ascending signed values; a later symbol replaces an earlier one
    for (int32_t i = 0; i < e.entryCount; ++i) {
        if (e.entrySymbols != nullptr && e.entrySymbols[i] != nullptr) {
            entries[e.entryValues[i]] = e.entrySymbols[i];
        }
    }
    out += "<Enumeration Name='" + name + "'>\n";
    writeDescription(node);
    for (const auto& [value, symbol] : entries) {
        out += "<EnumEntry Name=\"" + escapeXml(symbol) + "\">\n";
        out += "<Value>" + text::formatInt(value) + "</Value>\n";
        out += "</EnumEntry>\n";
    }
    out += "<pValue>" + name + "_Reg</pValue>\n";
    out += "</Enumeration>\n\n";
    out += "<IntReg Name=\"" + name + "_Reg\">\n";
    writeRegisterBody(4, node);
    out += "<Sign>Unsigned</Sign>\n";
    out += "<Endianess>LittleEndian</Endianess>\n";
    out += "</IntReg>";
}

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

int32_t getParameterInfoXML(const ParameterInfoTree& tree, const char* appletName, int32_t port, char* buffer,
                            uint64_t* size) {
    if (size == nullptr) {
        return FG_ERROR_INVALID_PARAMETER;
    }
    if (*size == 0 && buffer != nullptr) {
        return FG_ERROR_BUFFER_TOO_SMALL;
    }
    if (tree.firstTopLevelNode(port) == nullptr) {
        return FG_ERROR_INVALID_FORMAT;
    }
    std::string document;
    try {
        ParameterInfoBuilderXML builder(tree, textOf(appletName), port);
        document = builder.build();
    } catch (...) {
        return FG_ERROR_BUFFER_TOO_SMALL;
    }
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
