// The GenICam GenApi 1.0 register description of one port of a
// ParameterInfoTree: one register and one feature element per visible
// parameter (register address = parameter id), a category list under "Root",
// and one port element "DevicePort". Line breaks are single LF; every feature
// is followed by LF CR. Texts from the tree are written byte for byte apart
// from XML escaping.
#pragma once

#include <kelo/formats/ParameterInfoTree.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// Replaces " & ' < > by their entity references.
std::string escapeXml(std::string_view text);
// Keeps letters anywhere, digits and '_' except as the first byte; drops the
// rest: "Sensor Geometry" -> "SensorGeometry", "9_ab" -> "_ab".
std::string toIdentifier(std::string_view text);

class ParameterCategoryXML {
  public:
    // A category made with a parent appends itself to the parent's children
    // (the parent owns it).
    ParameterCategoryXML(std::string name, ParameterCategoryXML* parent);
    ParameterCategoryXML(const ParameterCategoryXML&) = delete;
    ParameterCategoryXML& operator=(const ParameterCategoryXML&) = delete;

    const std::string& name() const { return categoryName; }
    ParameterCategoryXML* addChild(const std::string& name);
    bool hasChild(const std::string& name) const { return findChild(name) != nullptr; }
    ParameterCategoryXML* findChild(const std::string& name) const;
    void addFeature(std::string featureName);
    // Copy of the i-th feature name; empty when i is out of range.
    std::string featureName(size_t index) const;
    // The i-th feature name; i below featureCount().
    const std::string& feature(size_t index) const;
    bool hasFeature(const std::string& featureName) const;
    size_t featureCount() const { return features.size(); }
    const std::vector<std::unique_ptr<ParameterCategoryXML>>& children() const { return childCategories; }

  private:
    std::string categoryName;
    std::vector<std::unique_ptr<ParameterCategoryXML>> childCategories;
    std::vector<std::string> features;
};

class ParameterInfoBuilderXML {
  public:
    ParameterInfoBuilderXML(const ParameterInfoTree& tree, std::string appletName, int32_t port);
    virtual ~ParameterInfoBuilderXML();

    // The whole document. May throw std::bad_alloc.
    std::string build();
    // The same into `document`, whose memory is used again.
    void build(std::string& document);

    // Array nodes with a selector; the document assembly does not use them.
    void writeIntegerSelector(const ParameterInfoNode* node, int32_t elementCount, int64_t min, int64_t max,
                              int64_t inc);
    void writeFloatSelector(const ParameterInfoNode* node, int32_t elementCount, double min, double max);
    const std::string& text() const { return out; }

  private:
    void writeHeader();
    void writeNode(const ParameterInfoNode* node, const ParameterInfoNode* parent);
    void writeFeature(const ParameterInfoNode* node, const ParameterInfoNode* parent);
    void addFeature(const char* categoryName, const char* featureName);
    void writeCategory(const ParameterCategoryXML& category);
    void writeInteger(const ParameterInfoNode* node);
    void writeFloat(const ParameterInfoNode* node);
    void writeString(const ParameterInfoNode* node);
    void writeEnumeration(const ParameterInfoNode* node);
    void writeRegisterBody(int32_t length, const ParameterInfoNode* node);
    void writeIntegerRegister(const ParameterInfoNode* node, const std::string& name);
    void writeIntegerFeature(const ParameterInfoNode* node, const std::string& name, int64_t min, int64_t max,
                             int64_t inc, bool alwaysInc);
    void writeFloatRegisterAndFeature(const ParameterInfoNode* node, const std::string& name, double min, double max);
    void writeDescription(const ParameterInfoNode* node);

    template <typename... Parts> void put(const Parts&... parts) { (out.append(std::string_view(parts)), ...); }

    const ParameterInfoTree& tree;
    std::string appletName;
    int32_t port;
    ParameterCategoryXML root;
    ParameterCategoryXML* lastCategory = nullptr;
    std::string out;
};

// The body of FgQvWrapper::getParameterInfoXML. *size is the buffer size on
// entry (uint64). Result, in this order of checks:
//   -2070 size is null;
//   -500  buffer given with size 0;
//   -2075 the port has no top-level node (out of range or empty);
//   -500  buffer given and the document length L is not below *size
//         (buffer and size untouched) or memory ran out;
//   0     buffer (when given) holds the document followed by zero bytes up to
//         *size; *size becomes L + 1.
// A null buffer asks for the size. The caller stores the result as its last
// error and holds its lock around the call.
int32_t getParameterInfoXML(const ParameterInfoTree& tree, const char* appletName, int32_t port, char* buffer,
                            uint64_t* size);

// The same answers, from a document kept between calls: a size query and
// the fill that follows it build the document once. The kept document is
// used while the port's nodes (every field and text the document is made
// of), the applet's name and the port are as they were when it was built;
// otherwise it is built again. The tree is read under the caller's lock; the
// kept document has a lock of its own.
class ParameterInfoXmlDocument {
  public:
    int32_t answer(const ParameterInfoTree& tree, const char* appletName, int32_t port, char* buffer, uint64_t* size);

  private:
    std::mutex mutex_;
    std::string text_;
    bool built_ = false;
    uint64_t fingerprint_ = 0;
};
