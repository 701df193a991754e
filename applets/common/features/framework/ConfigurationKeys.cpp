#include <features/framework/ConfigurationKeys.h>

#include "ParameterRanges.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace kelo::features {

namespace {

int32_t valueTypeOf(KeyKind kind) {
    switch (kind) {
    case KeyKind::Int:
        return FG_TYPE_INT32;
    case KeyKind::Double:
        return FG_TYPE_DOUBLE;
    case KeyKind::Text:
        return FG_TYPE_CHAR_BUFFER;
    case KeyKind::Int64:
        return FG_TYPE_INT64;
    }
    return FG_TYPE_INT32;
}

uint32_t dmaOf(const kelo::core::AppletWrapper& wrapper, int32_t process) {
    for (const auto& [dma, mapped] : wrapper.processByDma) {
        if (mapped == process) {
            return static_cast<uint32_t>(dma);
        }
    }
    return static_cast<uint32_t>(process);
}

// The getter's value; false when the parameter has no getter or it fails.
bool getValue(kelo::core::AppletWrapper& wrapper, int32_t process, const ConfigurationKey& key, KeyValue& value) {
    const kelo::core::ParameterRow* row = wrapper.findRow(key.id, process);
    if (row == nullptr || !row->get) {
        return false;
    }
    kelo::core::ParameterAccess access;
    access.process = process;
    access.dma = dmaOf(wrapper, process);
    access.valueType = valueTypeOf(key.kind);
    access.form = row->form;
    uint64_t cell = 0; // room for the widest number form
    std::vector<char> text;
    if (key.kind == KeyKind::Text) {
        text.assign(kConfigurationTextLimit + 1, '\0');
        access.value = text.data();
        access.textCapacity = text.size();
    } else {
        access.value = &cell;
    }
    try {
        row->get(access);
    } catch (...) {
        return false;
    }
    switch (key.kind) {
    case KeyKind::Int:
        value.integer = access.read<int32_t>();
        break;
    case KeyKind::Double:
        value.real = access.read<double>();
        break;
    case KeyKind::Text:
        text.back() = '\0';
        value.text = text.data();
        break;
    case KeyKind::Int64:
        value.wide = access.read<int64_t>();
        break;
    }
    return true;
}

// The setter's answer to a loaded value: false when it refused or failed.
bool setLoadedValue(kelo::core::AppletWrapper& wrapper, int32_t process, int32_t id, KeyKind kind,
                    const KeyValue& value) {
    const kelo::core::ParameterRow* row = wrapper.findRow(id, process);
    if (row == nullptr || row->readOnly || !row->set) {
        return false;
    }
    kelo::core::ParameterAccess access;
    access.process = process;
    access.dma = dmaOf(wrapper, process);
    access.valueType = valueTypeOf(kind);
    access.form = row->form;
    access.throwOnError = true;
    access.origin = kelo::core::SetOrigin::Load;
    int32_t narrow = value.integer;
    int64_t wide = value.integer;
    double real = value.real;
    switch (kind) {
    case KeyKind::Int:
        if (row->form == kelo::core::ValueForm::Int64 || row->form == kelo::core::ValueForm::UInt64) {
            access.valueType = row->form == kelo::core::ValueForm::Int64 ? FG_TYPE_INT64 : FG_TYPE_UINT64;
            access.value = &wide;
        } else {
            access.value = &narrow;
        }
        break;
    case KeyKind::Double:
        access.value = &real;
        break;
    case KeyKind::Text:
        access.value = const_cast<char*>(value.text.c_str());
        break;
    case KeyKind::Int64:
        wide = value.wide;
        access.value = &wide;
        break;
    }
    try {
        row->set(access);
    } catch (...) {
        return false;
    }
    return true;
}

bool parseInteger(const char* text, int32_t& value) {
    const char* end = text + std::strlen(text);
    const auto [last, error] = std::from_chars(text, end, value);
    return error == std::errc() && last == end && last != text;
}

bool parseWide(const char* text, int64_t& value) {
    const char* end = text + std::strlen(text);
    const auto [last, error] = std::from_chars(text, end, value);
    return error == std::errc() && last == end && last != text;
}

bool parseReal(const char* text, double& value) {
    const char* end = text + std::strlen(text);
    const auto [last, error] = std::from_chars(text, end, value);
    return error == std::errc() && last == end && last != text;
}

// A getter that reads the design can report a value no setter wrote: the
// design's start value, 0, when a start-up default failed to reach it. Below
// the parameter's minimum such a value would make the saved file fail to
// load, so the cache, which the setters keep, is saved instead. (Maxima are
// not compared: some follow other parameters and a derived rate may read
// slightly above the one last published.)
bool loadsBack(kelo::core::AppletWrapper& wrapper, int32_t port, const ConfigurationKey& key, const KeyValue& value) {
    if (key.kind != KeyKind::Double) {
        return true;
    }
    if (!std::isfinite(value.real)) {
        return false;
    }
    const ParameterInfoNode* node = kelo::features::findNode(wrapper.parameterNodeIndex, port, key.id);
    return node == nullptr || node->type != PI_NODE_DOUBLE || value.real >= node->v.dbl.min;
}

} // namespace

void writeSection(kelo::core::AppletWrapper& wrapper, Fg_ConfigFileParser& parser, int32_t port, int32_t process,
                  std::span<const ConfigurationKey> keys, ConfigurationCache& cache) {
    parser.writePortSection(port);
    for (const ConfigurationKey& key : keys) {
        KeyValue value;
        if (!getValue(wrapper, process, key, value) || !loadsBack(wrapper, port, key, value)) {
            value = cache.cached(key);
        }
        switch (key.kind) {
        case KeyKind::Int:
            parser.writeConfigFileIntKey(key.name, value.integer);
            break;
        case KeyKind::Double:
            parser.wrtiteConfigFileDoubleKey(key.name, value.real);
            break;
        case KeyKind::Text:
            parser.writeConfigFile(key.name, value.text.c_str());
            break;
        case KeyKind::Int64:
            parser.writeConfigFileUInt64Key(key.name, value.wide);
            break;
        }
    }
}

bool parseSection(Fg_ConfigFileParser& parser, int32_t port, std::span<const ConfigurationKey> keys,
                  std::vector<KeyValue>& values) {
    values.assign(keys.size(), KeyValue{});
    for (size_t i = 0; i < keys.size(); ++i) {
        const ConfigurationKey& key = keys[i];
        if (key.onLoad == OnLoad::NotRead) {
            continue;
        }
        char text[Fg_ConfigFileParser::ValueSize] = {};
        const int32_t found = key.kind == KeyKind::Text ? parser.parsePortTextKey(port, key.name, text)
                                                        : parser.parsePortKey(port, key.name, text);
        if (found != 0) {
            return false;
        }
        text[sizeof text - 1] = '\0';
        bool parsed = false;
        switch (key.kind) {
        case KeyKind::Int:
            parsed = parseInteger(text, values[i].integer);
            break;
        case KeyKind::Double:
            parsed = parseReal(text, values[i].real);
            break;
        case KeyKind::Text:
            // The rule the writer and the setters keep: a line longer than
            // the reader takes may have been cut, and a cut text must not
            // pass for the saved one (the parser has already refused a line
            // that is not exactly name='text';).
            parsed = Fg_ConfigFileParser::isStorableText(key.name, text);
            values[i].text = text;
            break;
        case KeyKind::Int64:
            parsed = parseWide(text, values[i].wide);
            break;
        }
        if (!parsed) {
            return false;
        }
    }
    return true;
}

bool applySection(kelo::core::AppletWrapper& wrapper, int32_t process, std::span<const ConfigurationKey> keys,
                  const std::vector<KeyValue>& values, ConfigurationCache& cache) {
    // The setters compare with the file's values of the other keys, so the
    // cache holds all of them before the first setter runs.
    std::vector<KeyValue> previous(keys.size());
    std::vector<bool> accepted(keys.size(), true);
    bool allAccepted = true;
    for (size_t i = 0; i < keys.size(); ++i) {
        const OnLoad onLoad = keys[i].onLoad;
        if (onLoad == OnLoad::CachedThenSet || onLoad == OnLoad::CachedOnly) {
            previous[i] = cache.cached(keys[i]);
            if (!cache.store(keys[i], values[i])) {
                accepted[i] = false;
                allAccepted = false;
            }
        }
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        const ConfigurationKey& key = keys[i];
        if (!accepted[i] || (key.onLoad != OnLoad::CachedThenSet && key.onLoad != OnLoad::SetOnly)) {
            continue;
        }
        if (!setLoadedValue(wrapper, process, key.id, key.kind, values[i])) {
            accepted[i] = false;
            allAccepted = false;
            if (key.onLoad == OnLoad::CachedThenSet) {
                cache.store(key, previous[i]);
            }
        }
    }
    cache.afterApply(keys, accepted, previous);
    return allAccepted;
}

} // namespace kelo::features
