// Which setter and getter a parameter gets from the rows of the families an
// applet lists and of the applet itself: a row takes the place of another's
// only where it says so, and a row that says so must find one to replace.
#include <features/framework/HandlerAttachment.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace kelo::features::test {
namespace {

// Four distinct empty handlers: only their addresses matter, compared with the ones
// resolveHandlers picks.
void firstSetter(Applet&, const Camera&, const kelo::core::ParameterAccess&) {}
void secondSetter(Applet&, const Camera&, const kelo::core::ParameterAccess&) {}
void firstGetter(Applet&, const Camera&, const kelo::core::ParameterAccess&) {}
void secondGetter(Applet&, const Camera&, const kelo::core::ParameterAccess&) {}

// The id the rows are resolved for; only the "another id" case uses kId + 1, whose row must be
// ignored.
constexpr int32_t kId = 100;
// Spells out the fourth field of a HandlerRow below, which marks the row as taking an earlier
// row's place.
constexpr bool kReplaces = true;

// Each inner vector is one family's rows, in profile order. When refused is set, resolveHandlers
// must throw std::logic_error. Otherwise set and get are the handlers it must pick, and nullptr
// means none.
struct ReplacementCase {
    const char* name;
    std::vector<std::vector<HandlerRow>> families; // in the profile's order; the last may be the applet's own
    bool refused;
    CameraHandler set;
    CameraHandler get;
};

// The cases trace the rule. A setter or getter for kId that meets an earlier one is refused unless
// its row declares a replacement, and this holds even within one family. A declared replacement
// needs a handler of the same kind before it, so a getter alone does not let a setter replace. In
// "replacements in turn", firstSetter is replaced by secondSetter, which firstSetter then
// replaces, so the last row wins.
const ReplacementCase kReplacementCases[] = {
    {"one family", {{{kId, &firstSetter, &firstGetter}}}, false, &firstSetter, &firstGetter},
    {"setter from one family, getter from another",
     {{{kId, &firstSetter, nullptr}}, {{kId, nullptr, &firstGetter}}},
     false,
     &firstSetter,
     &firstGetter},
    {"another id is no clash",
     {{{kId, &firstSetter, nullptr}}, {{kId + 1, &secondSetter, nullptr}}},
     false,
     &firstSetter,
     nullptr},
    {"a second setter that does not say it replaces",
     {{{kId, &firstSetter, &firstGetter}}, {{kId, &secondSetter, nullptr}}},
     true,
     nullptr,
     nullptr},
    {"a second getter that does not say it replaces",
     {{{kId, nullptr, &firstGetter}}, {{kId, nullptr, &secondGetter}}},
     true,
     nullptr,
     nullptr},
    {"two setters in one family's rows",
     {{{kId, &firstSetter, nullptr}, {kId, &secondSetter, nullptr}}},
     true,
     nullptr,
     nullptr},
    {"a declared replacement of the setter keeps the getter",
     {{{kId, &firstSetter, &firstGetter}}, {{kId, &secondSetter, nullptr, kReplaces}}},
     false,
     &secondSetter,
     &firstGetter},
    {"a declared replacement may bring a getter of its own",
     {{{kId, &firstSetter, nullptr}}, {{kId, &secondSetter, &secondGetter, kReplaces}}},
     false,
     &secondSetter,
     &secondGetter},
    {"replacements in turn, family then applet",
     {{{kId, &firstSetter, nullptr}},
      {{kId, &secondSetter, nullptr, kReplaces}},
      {{kId, &firstSetter, nullptr, kReplaces}}},
     false,
     &firstSetter,
     nullptr},
    {"a declared replacement with nothing before it",
     {{{kId, &secondSetter, nullptr, kReplaces}}},
     true,
     nullptr,
     nullptr},
    {"a declared replacement of a setter where only a getter was",
     {{{kId, nullptr, &firstGetter}}, {{kId, &secondSetter, nullptr, kReplaces}}},
     true,
     nullptr,
     nullptr},
};

TEST(FamilyHandlers, ARowTakesAnotherRowsPlaceOnlyWhereItSaysSo) {
    for (const ReplacementCase& c : kReplacementCases) {
        SCOPED_TRACE(c.name);
        // The spans only view the case's vectors, which live in the static array for the whole
        // loop.
        std::vector<std::span<const HandlerRow>> tables(c.families.begin(), c.families.end());
        if (c.refused) {
            // A refused case has no handlers to compare, so it goes straight to the next case.
            EXPECT_THROW(resolveHandlers(kId, tables), std::logic_error);
            continue;
        }
        // Only rows whose id is kId count, which is why the kId + 1 row leaves its setter out of
        // the result.
        const ResolvedHandlers handlers = resolveHandlers(kId, tables);
        EXPECT_EQ(handlers.set, c.set);
        EXPECT_EQ(handlers.get, c.get);
    }
}

} // namespace
} // namespace kelo::features::test
