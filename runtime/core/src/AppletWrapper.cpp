/*
 * Answers the wrapper's identity and lookup calls and builds, at start-up, the name and index
 * registries that those lookups read. The constructor turns the descriptor's camera processes into
 * a bit mask, reads the direct-register switch once, and loads "inspect.conf" from the directory
 * of the library that holds this code. runStartupSteps then fills the registries in a fixed order:
 * rows, direct register names, direct QV keys and events, then the parameter-info tree, then the
 * profile's per-camera step, then the defaults. parameterIdByName and parameterNameByIndex are
 * filled side by side, each new index being the index map's current size. The lookups go through
 * registryEntry, which sets the last error on both hit and miss.
 */
#include "kelo/core/AppletWrapper.h"

#include "AppletWrapperState.h"

#include "kelo/os/Platform.h"
#include "kelo/platform/kelo_hw.h"
#include "kelo/platform/pkgrt.h"
#include "kelo/support/InspectConfig.h"
#include "kelo/support/StringHelpers.h"
#include "kelo/templates/platform/CriticalSection.h"
#include "kelo/tools/logging/Logging.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <locale>
#include <stdexcept>
#include <unordered_set>

namespace kelo::core {

namespace {

// Design texts (register and event names, node names) are copied with this
// bound.
constexpr size_t kMaxDesignNameLength = 4096;

// Passed to logLazily for every warning this file raises.
constexpr int32_t kWarningLevel = 4;
// Only design events of this kind are published under their own names; bindings match events of
// any kind.
constexpr int32_t kDesignEventKind = 1;
// Equal to the bits of a uint64_t event mask, so the mask 1 << i is defined for every counted
// event.
constexpr int32_t kMaxDesignEvents = 64;
// DMA indices the array map of processes covers; a larger one (which no
// applet has) is answered from processByDma.
constexpr size_t kDmaTableLimit = 64;

// A null text gives an empty string; otherwise the copy stops at the first NUL or after 4096
// characters, whichever comes first.
std::string boundedText(const char* text) {
    return text != nullptr ? std::string(text, strnlen(text, kMaxDesignNameLength)) : std::string();
}

// An unset variable counts as off; a set one is judged with the classic locale, so the result does
// not follow the process locale.
bool switchIsOn(const char* variable) {
    const auto value = kelo::os::environmentValue(variable);
    return value.has_value() && kelo::support::readsAsTrue(*value, std::locale::classic());
}

} // namespace

// A descriptor without a profile runs as the 2019 generation.
AppletWrapper::AppletWrapper(const AppletDescriptor& descriptor)
    : FgQvWrapper(descriptor.portCount, descriptor.profile != nullptr ? *descriptor.profile : kRuntime2019),
      descriptor_(descriptor), state_(std::make_unique<State>()) {
    for (int32_t camera : descriptor_.cameraProcesses) {
        // A negative process number becomes a huge unsigned value and, like any number from 64 up,
        // sets no bit; process 3 sets 0x8.
        const auto bit = static_cast<uint32_t>(camera);
        if (bit < 64) {
            cameraProcessMask_ |= uint64_t{1} << bit;
        }
    }
    // Read once here, so changing the variable later has no effect on this wrapper.
    draEnabled = switchIsOn("KELO_ENABLE_DRA");
    state_->inspectConfig.setKeepCase(true);
    // The library that holds this code is the applet: its file name names the
    // applet and its directory holds "inspect.conf".
    const std::string path = kelo::os::libraryPathOf(reinterpret_cast<const void*>(&kRuntime2019));
    const std::string directory = kelo::os::directoryOf(path);
    const std::string stem = kelo::os::fileStem(path);
    // When the path cannot be split, appletName keeps its earlier value and no configuration file
    // is read.
    if (!directory.empty() && !stem.empty()) {
        appletName = stem;
        state_->inspectConfig.load(directory + "inspect.conf", true, true);
    }
}

AppletWrapper::~AppletWrapper() {
    // The wrapper owns every string it handed out and frees them all here with delete[].
    for (char* text : handedOutStrings) {
        delete[] text;
    }
}

kelo::support::InspectConfig& AppletWrapper::inspectConfig() noexcept {
    return state_->inspectConfig;
}
kelo::templates::platform::CriticalSection& AppletWrapper::wrapperLock() noexcept {
    return state_->wrapperLock;
}
kelo::templates::patterns::GenericLock* AppletWrapper::wrapperLockOrNull() noexcept {
    return &state_->wrapperLock;
}

size_t AppletWrapper::handedOutStringCount() const {
    // The list is read under the wrapper lock, the same one that other wrapper calls hold.
    kelo::templates::platform::CriticalSectionGuard guard(state_->wrapperLock);
    return handedOutStrings.size();
}

// ---- rows ------------------------------------------------------------------

void AppletWrapper::addParameterRow(ParameterRow row) {
    const int32_t id = row.id;
    // The id is taken before the move; rowIndex_ maps it to the row's position in rows_.
    rows_.push_back(std::move(row));
    rowIndex_.insert(static_cast<uint32_t>(id), static_cast<uint32_t>(rows_.size() - 1));
}

bool AppletWrapper::isListedCameraProcess(int32_t process) const noexcept {
    for (int32_t camera : descriptor_.cameraProcesses) {
        if (camera == process) {
            return true;
        }
    }
    return false;
}

// ---- identity --------------------------------------------------------------

kelo::tools::logging::Logger* AppletWrapper::getLogger() {
    // A generation without the logger slot never gets a logger. Otherwise one is fetched on first
    // use, named "kelo.wrapper." plus the applet name, and kept.
    if (!runtimeProfile().logs()) {
        return nullptr;
    }
    if (logger == nullptr) {
        logger = kelo::tools::logging::Logging::getLogger(std::string("kelo.wrapper.") + descriptor_.appletName);
    }
    return logger;
}

const char* AppletWrapper::getVendorName() {
    return descriptor_.vendorName;
}
const char* AppletWrapper::getAppletName() {
    return descriptor_.appletName;
}
const char* AppletWrapper::getAppletVersion() {
    return descriptor_.appletVersion;
}
int32_t AppletWrapper::getAppletId() {
    return descriptor_.appletId;
}

int32_t AppletWrapper::processChannelToDma(int32_t, int32_t) {
    throw std::runtime_error("processChannelToDma() is not implemented.");
}
int32_t AppletWrapper::mapDmaToFormat(int32_t) {
    throw std::runtime_error("mapDmaToFormat() is not implemented.");
}
int32_t AppletWrapper::setDmaAlignment(int32_t, int32_t) {
    throw std::runtime_error("setDmaAlignment() is not implemented.");
}
int32_t AppletWrapper::getDmaAlignment(int32_t) {
    throw std::runtime_error("getDmaAlignment() is not implemented.");
}

void AppletWrapper::logWarning(const std::function<std::string()>& makeText) {
    logLazily(kWarningLevel, makeText);
}

// ---- lookups ---------------------------------------------------------------

namespace {

// The registry's entry for a key, with last error 0; null with -2070 when
// the map has none.
template <typename Map, typename Key>
const typename Map::mapped_type* registryEntry(FgQvWrapper& wrapper, const Map& map, const Key& key) {
    const auto found = map.find(key);
    if (found == map.end()) {
        wrapper.setLastError(FG_ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A hit clears the last error, so an error left by an earlier call is not reported with this
    // answer.
    wrapper.setLastError(0);
    return &found->second;
}

} // namespace

int32_t AppletWrapper::getParameterIdByName(const char* name) {
    // A null or empty name fails before any lookup.
    if (name == nullptr || name[0] == '\0') {
        return setLastError(FG_ERROR_INVALID_PARAMETER);
    }
    const int32_t* id = registryEntry(*this, parameterIdByName, name);
    return id != nullptr ? *id : FG_ERROR_INVALID_PARAMETER;
}

const char* AppletWrapper::getParameterName(int32_t index) {
    const std::string* name = registryEntry(*this, parameterNameByIndex, index);
    return name != nullptr ? name->c_str() : nullptr;
}

int32_t AppletWrapper::getParameterId(int32_t index) {
    // Two steps: index to name, then name to id; a miss at either step fails with the same error.
    const auto name = parameterNameByIndex.find(index);
    if (name != parameterNameByIndex.end()) {
        if (const int32_t* id = registryEntry(*this, parameterIdByName, name->second)) {
            return *id;
        }
    }
    return setLastError(FG_ERROR_INVALID_PARAMETER);
}

int32_t AppletWrapper::getNrOfParameter() {
    // Clamped so that a registry larger than INT32_MAX cannot turn into a negative count.
    return static_cast<int32_t>(std::min<size_t>(parameterNameByIndex.size(), INT32_MAX));
}

uint64_t AppletWrapper::getEventMask(const char* name) {
    if (name == nullptr) {
        // 0 is also the answer for an unknown name, so only the last error tells the two cases
        // apart from a real mask.
        setLastError(FG_ERROR_INVALID_PARAMETER);
        return 0;
    }
    const uint64_t* mask = registryEntry(*this, eventMaskByName, name);
    return mask != nullptr ? *mask : 0;
}

const char* AppletWrapper::getEventName(uint64_t mask) {
    const std::string* name = registryEntry(*this, eventNameByMask, mask);
    return name != nullptr ? name->c_str() : nullptr;
}

// ---- start-up ----------------------------------------------------------------

void AppletWrapper::runStartupSteps(int32_t flags) {
    // The registry must exist before the QV ids are resolved and the tree is built. Bit 0 of flags
    // skips the defaults: flags 1 skips them, flags 2 applies them.
    buildParameterRegistry();
    resolveQvParameterIds();
    initParameterInfo();
    switch (runtimeProfile().cameraSetUpStep) {
    case CameraSetUpStep::ReadDesignDescription:
        readDesignDescription();
        break;
    case CameraSetUpStep::PrepareCameraProcesses:
        prepareCameraProcesses();
        break;
    }
    if ((flags & 1) == 0) {
        applyDefaults();
    }
}

void AppletWrapper::markDirectQvParameters() {
    // Marks each published QV leaf under the root's categories "On" in the applet's section of the
    // inspect configuration, which publishedDirectQvKeys reads later.
    ParameterInfoNode* root = sdkGetParameterInfoRoot();
    if (root == nullptr) {
        return;
    }
    // Last in, first out, as the design lists its categories; a node met
    // twice (a cycle in a foreign tree) is not walked again.
    std::vector<ParameterInfoNode*> work{root};
    std::unordered_set<const ParameterInfoNode*> seen{root};
    while (!work.empty()) {
        ParameterInfoNode* node = work.back();
        work.pop_back();
        // A root that is not a category marks nothing.
        if (node->type != PI_NODE_CATEGORY) {
            continue;
        }
        const int32_t childCount = node->v.category.childCount;
        // A category with a null children array has no children, whatever its count says.
        for (int32_t i = 0; node->v.category.children != nullptr && i < childCount; ++i) {
            ParameterInfoNode* child = node->v.category.children[i];
            if (child == nullptr) {
                continue;
            }
            if (child->type == PI_NODE_CATEGORY) {
                if (seen.insert(child).second) {
                    work.push_back(child);
                }
            } else if (isPublishedQvNodeType(child->type) && child->name != nullptr) {
                inspectConfig().setValue(appletName + "::" + boundedText(child->name), "On");
            }
        }
        ParameterInfoNode* next = node->next;
        // Only sibling categories are followed through next; leaf siblings are reached through
        // their parent's children array.
        if (next != nullptr && next->type == PI_NODE_CATEGORY && seen.insert(next).second) {
            work.push_back(next);
        }
    }
}

void AppletWrapper::addDirectRegisterNames() {
    void* package = getPackageHandle();
    const int32_t count = pkgrt_registerCount(package);
    // Registers are numbered from 1 up to the count, with the count included.
    for (int32_t i = 1; i <= count; ++i) {
        const char* name = pkgrt_registerName(package, i);
        if (name == nullptr) {
            continue;
        }
        const int32_t registerId = pkgrt_registerId(package, name);
        // An id that would overflow int32 once the offset is added is skipped.
        if (registerId > INT32_MAX - DirectRegisterIdOffset) {
            continue;
        }
        // A name the package lists twice is published once: the id map and
        // the index must describe the same set of names.
        const std::string published = "DRA_" + boundedText(name);
        // emplace keeps an existing entry, whether it came from a row or from an earlier register.
        if (parameterIdByName.emplace(published, registerId + DirectRegisterIdOffset).second) {
            parameterNameByIndex[static_cast<int32_t>(parameterNameByIndex.size())] = published;
        }
    }
}

// Keys of the applet's section that read as true, whether from inspect.conf or from
// markDirectQvParameters, are looked up in the SDK. Key "Gain" with SDK id 5 becomes "DQVA_Gain",
// stored in qvParameterIdByName as 5 plus DirectQvIdOffset.
std::vector<std::string> AppletWrapper::publishedDirectQvKeys() {
    std::vector<std::string> published;
    for (const std::string& key : inspectConfig().getKeysOfSection(appletName)) {
        if (!kelo::support::readsAsTrue(inspectConfig().getValue(appletName + "::" + key), std::locale::classic())) {
            continue;
        }
        const int32_t id = sdkGetParameterIdByName(key.c_str());
        // Ids below 1 are skipped, and so are ids that would overflow once the offset is added.
        if (id < 1 || id > INT32_MAX - DirectQvIdOffset) {
            continue;
        }
        qvParameterIdByName["DQVA_" + key] = id + DirectQvIdOffset;
        published.push_back("DQVA_" + key);
    }
    return published;
}

void AppletWrapper::buildParameterRegistry() {
    // Marking has to come before publishedDirectQvKeys below, which reads the marks.
    if (switchIsOn("KELO_ENABLE_DQVA")) {
        markDirectQvParameters();
    }
    for (size_t dma = 0; dma < descriptor_.cameraProcesses.size(); ++dma) {
        // DMA i maps to the i-th listed camera process; entries already in processByDma for other
        // DMAs remain.
        processByDma[static_cast<int32_t>(dma)] = descriptor_.cameraProcesses[dma];
    }
    processTable_.clear();
    // Builds the flat table for DMAs 0 to 63, filling gaps with kNoProcess: processByDma {0:0,
    // 2:5} gives [0, kNoProcess, 5].
    for (const auto& [dma, process] : processByDma) {
        if (dma >= 0 && static_cast<size_t>(dma) < kDmaTableLimit) {
            if (processTable_.size() <= static_cast<size_t>(dma)) {
                processTable_.resize(static_cast<size_t>(dma) + 1, kNoProcess);
            }
            processTable_[static_cast<size_t>(dma)] = process;
        }
    }
    for (const ParameterRow& row : rows_) {
        parameterIdByName[row.name] = row.id;
        parameterNameByIndex[static_cast<int32_t>(parameterNameByIndex.size())] = row.name;
    }
    if (draEnabled) {
        addDirectRegisterNames();
    }
    for (const std::string& name : publishedDirectQvKeys()) {
        parameterNameByIndex[static_cast<int32_t>(parameterNameByIndex.size())] = name;
    }
    // Events come last; their lookups use separate maps.
    buildEvents();
}

void AppletWrapper::buildEvents() {
    void* package = getPackageHandle();
    int32_t count = 0;
    // Counts only the leading run of events, stopping at the first null or at 64.
    while (count < kMaxDesignEvents && pkgrt_designEvent(package, count) != nullptr) {
        ++count;
    }
    auto publishDesignEvents = [&] {
        for (int32_t i = 0; i < count; ++i) {
            const PkgrtEvent* event = pkgrt_designEvent(package, i);
            if (event != nullptr && event->kind == kDesignEventKind && event->name != nullptr) {
                const std::string name = boundedText(event->name);
                eventMaskByName[name] = uint64_t{1} << i;
                eventNameByMask[uint64_t{1} << i] = name;
            }
        }
    };
    publishDesignEvents();
    const std::vector<EventBinding>& bindings = descriptor_.eventBindings;
    // A port count of zero or less is treated as one.
    const size_t ports = descriptor_.portCount > 0 ? static_cast<size_t>(descriptor_.portCount) : 1;
    // With the per-camera pass, bindings are split evenly by port: 6 bindings over 3 ports gives 2
    // per camera, so design names are published again before index 2 and index 4. With fewer
    // bindings than ports this is 0, so no further pass runs.
    const size_t perCamera = descriptor_.designPassBeforeEachCamera ? bindings.size() / ports : 0;
    for (size_t index = 0; index < bindings.size(); ++index) {
        if (perCamera != 0 && index != 0 && index % perCamera == 0) {
            // Republishing restores the design names of the published bits before the next
            // camera's bindings bind user names to them again.
            publishDesignEvents();
        }
        const EventBinding& binding = bindings[index];
        bool bound = false;
        // The first design event whose name matches wins; the name compare is bounded like the
        // copies.
        for (int32_t i = 0; i < count && !bound; ++i) {
            const PkgrtEvent* event = pkgrt_designEvent(package, i);
            if (event != nullptr && event->name != nullptr &&
                std::strncmp(event->name, binding.designName, kMaxDesignNameLength) == 0) {
                eventMaskByName[binding.userName] = uint64_t{1} << i;
                eventNameByMask[uint64_t{1} << i] = binding.userName;
                bound = true;
            }
        }
        if (!bound) {
            // The text is only assembled inside the callback handed to logLazily.
            logWarning([&] {
                return std::string("cannot retrieve event id for internal event: '") + binding.designName + "'";
            });
        }
    }
}

void AppletWrapper::applyOneDefault(const ParameterRow& row, int32_t process) {
    const DefaultValue& start = row.defaultValue;
    ParameterAccess access;
    access.process = process;
    access.dma = 0;
    access.form = row.form;
    access.throwOnError = false;
    access.origin = SetOrigin::Defaults;
    // Int32 and UInt32 defaults keep only the low 32 bits of the stored 64-bit integer. All three
    // locals outlive row.set, so the pointer held in access stays valid.
    int32_t narrow = static_cast<int32_t>(start.integer);
    int64_t wide = start.integer;
    double real = start.real;
    switch (row.form) {
    case ValueForm::Int32:
    case ValueForm::UInt32:
        access.valueType = row.form == ValueForm::Int32 ? FG_TYPE_INT32 : FG_TYPE_UINT32;
        access.value = &narrow;
        break;
    case ValueForm::Int64:
    case ValueForm::UInt64:
        access.valueType = row.form == ValueForm::Int64 ? FG_TYPE_INT64 : FG_TYPE_UINT64;
        access.value = &wide;
        break;
    case ValueForm::Double:
        access.valueType = FG_TYPE_DOUBLE;
        access.value = &real;
        break;
    case ValueForm::Text:
        access.valueType = FG_TYPE_CHAR_BUFFER;
        access.value = const_cast<char*>(start.text.c_str());
        break;
    case ValueForm::Array:
        // Array rows get no default.
        return;
    }
    // The first DMA found that maps to this process is used; when none maps to it, DMA 0 stays.
    for (const auto& [dma, mapped] : processByDma) {
        if (mapped == process) {
            access.dma = static_cast<uint32_t>(dma);
            break;
        }
    }
    try {
        row.set(access);
    } catch (...) {
        // A failing default is dropped: the setter has restored its cache.
    }
}

// Defaults run per listed camera process in order, and within each process in row order; a row
// counts only when writable, when it has a setter and a default, and when findRow knows it for
// that process.
void AppletWrapper::applyDefaults() {
    for (int32_t process : descriptor_.cameraProcesses) {
        for (const ParameterRow& row : rows_) {
            if (!row.readOnly && row.set && row.defaultValue.present && findRow(row.id, process) != nullptr) {
                applyOneDefault(row, process);
            }
        }
    }
}

} // namespace kelo::core
