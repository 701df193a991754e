/*
 * Answers info queries from a static table. answerInfo takes the first row whose query matches,
 * then either returns a code or writes values into the caller's cells, depending on the row's
 * answer kind. EnumValueIndex turns the table's enum rows into a name-to-value map on the first
 * lookup, built once across threads.
 */
#include <kelo/applet/InfoAnswers.h>

#include <kelo/core/FgQvWrapper.h>
#include <kelo/fg_applet.h>

#include <cstring>

namespace kelo::applet {

namespace {

// Names from outside are compared with this bound.
constexpr size_t kMaxEnumNameLength = 4096;

// memcpy makes no alignment demand on the caller's cell. A null cell is skipped, and the caller
// still gets success.
template <typename T> void store(void* cell, T value) {
    if (cell != nullptr) {
        std::memcpy(cell, &value, sizeof value);
    }
}

} // namespace

std::optional<int32_t> EnumValueIndex::find(std::string_view name) const {
    // With call_once, concurrent first lookups wait for a single build. If the build throws, the
    // flag stays unset and the next call tries again.
    std::call_once(buildOnce, [this] {
        for (const EnumNameRow& row : rows) {
            // emplace keeps the first row when a name repeats.
            valueByName.emplace(row.name, row.value);
        }
        // The release pairs with the acquire in built(), so a true there means the map is
        // complete.
        isBuilt.store(true, std::memory_order_release);
    });
    const auto found = valueByName.find(name);
    if (found == valueByName.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool EnumValueIndex::built() const noexcept {
    return isBuilt.load(std::memory_order_acquire);
}

int32_t answerInfo(const InfoTable& table, int32_t query, uint32_t index, uint32_t subIndex, void* value,
                   void* data) noexcept {
    const InfoRow* row = nullptr;
    for (const InfoRow& candidate : table.rows) {
        if (candidate.query == query) {
            row = &candidate;
            break;
        }
    }
    if (row == nullptr) {
        return FG_ERROR_NOT_SUPPORTED;
    }
    // A portCount of zero or less means no port exists. A portCount of 2 admits index 0 and 1.
    const bool portExists = table.portCount > 0 && index < static_cast<uint32_t>(table.portCount);
    switch (row->answer) {
    case InfoAnswer::Result:
        return row->result;
    case InfoAnswer::Text:
        store(data, row->text);
        return 0;
    case InfoAnswer::Block: {
        const InfoBlock block = row->block != nullptr ? row->block() : InfoBlock{nullptr, 0};
        store(value, block.size);
        store(data, block.bytes);
        return 0;
    }
    case InfoAnswer::WriteZero:
        store(value, int32_t{0});
        return 0;
    case InfoAnswer::BoardHandle:
        store(value, kelo::core::rememberBoardHandle(nullptr));
        return 0;
    case InfoAnswer::PackageHandle:
        store(value, kelo::core::rememberPackageHandle(nullptr));
        return 0;
    case InfoAnswer::EnumValue: {
        // Here value carries the name in, and the number found comes back as the return value
        // rather than through a cell.
        if (value == nullptr || table.enumValues == nullptr) {
            return FG_ERROR_INVALID_PARAMETER;
        }
        const char* name = static_cast<const char*>(value);
        try {
            const std::optional<int32_t> found =
                table.enumValues->find(std::string_view(name, strnlen(name, kMaxEnumNameLength)));
            return found ? *found : FG_ERROR_INVALID_PARAMETER;
        } catch (...) {
            // A failure while building the map, such as an allocation failure, is reported as this
            // code.
            return FG_ERROR_BUFFER_TOO_SMALL;
        }
    }
    case InfoAnswer::PortResult:
        return portExists ? row->result : FG_ERROR_INVALID_PARAMETER;
    case InfoAnswer::PortIndex:
        // With portCount 2, index 1 and subIndex 0 return 1; any other subIndex is rejected.
        return portExists && subIndex == 0 ? static_cast<int32_t>(index) : FG_ERROR_INVALID_PARAMETER;
    }
    // Reached only for an answer value outside the enumerators.
    return FG_ERROR_NOT_SUPPORTED;
}

} // namespace kelo::applet
