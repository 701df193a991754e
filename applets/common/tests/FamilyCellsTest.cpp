// A camera's cache holds the cells of the families the applet's profile lists
// and no others: the image path's always, a lookup table's entries only where
// the applet lists the lookup table. Reaching the cells of a family the
// applet does not list stops the process rather than touching memory no
// family owns.
#include <features/families/ComposedApplet.h>

#include <kelo/sim/SimControl.h>
#include <kelo/sim/TestDispatcher.h>
#include <kelo/testing/AppletLibrary.h>
#include <kelo/testing/EnvironmentGuard.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kelo::features::test {
namespace {

class FamilyCellsTest : public ::testing::TestWithParam<std::string> {
  protected:
    static void SetUpTestSuite() {
        installation =
            new kelo::testing::EnvironmentGuard("REZEDUZ5_64", kelo::sim::TestDispatcher::installDirectory().c_str());
    }
    static void TearDownTestSuite() { delete installation; }

    static inline kelo::testing::EnvironmentGuard* installation = nullptr;
};

TEST_P(FamilyCellsTest, ACameraHoldsExactlyTheCellsOfItsFamilies) {
    kelo::sim::reset();
    kelo::testing::AppletLibrary library(kelo::testing::appletPath(GetParam()));
    kelo::testing::StartedApplet started(library, 0);
    ASSERT_TRUE(started.started()) << "start result " << started.startResult();
    const auto& applet = *static_cast<Applet*>(static_cast<kelo::core::FgQvWrapper*>(started.fg()->applet));

    std::set<FamilyId> listed;
    for (const Family* family : applet.profile.base.families) {
        listed.insert(family->id);
    }
    ASSERT_EQ(listed.count(FamilyId::ImagePath), 1u) << "every design has the image path";
    ASSERT_GT(applet.cameraCount(), 0);
    for (int32_t camera = 0; camera < applet.cameraCount(); ++camera) {
        SCOPED_TRACE("camera " + std::to_string(camera));
        const ProcessCache& cache = applet.cameras[static_cast<size_t>(camera)].cache;
        for (size_t f = 0; f < kFamilyCount; ++f) {
            const auto family = static_cast<FamilyId>(f);
            EXPECT_EQ(cache.holds(family), listed.count(family) != 0) << "family " << f;
        }
        // The shared cells, then one cells struct per listed family.
        size_t visited = 0;
        cache.forEachHeld([&](const auto&) { ++visited; });
        EXPECT_EQ(visited, 1 + listed.size());
        if (listed.count(FamilyId::LookupTable) != 0) {
            const LookupTableCells& lut = cache.lookupTable();
            const size_t entries = applet.profile.lookupTable.entryCount;
            EXPECT_EQ(lut.FG_LUT_VALUE_RED.size(), entries);
            EXPECT_EQ(lut.FG_LUT_VALUE_GREEN.size(), entries);
            EXPECT_EQ(lut.FG_LUT_VALUE_BLUE.size(), entries);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Applets, FamilyCellsTest, ::testing::ValuesIn(kelo::testing::appletList(KELO_FAMILY_APPLETS)),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// The cells of an area design: a copy (a test keeps a camera's state to
// compare with) holds the same families, with cells of its own.
TEST(FamilyCells, ACopyHoldsTheSameFamiliesWithCellsOfItsOwn) {
    ProcessCache cache({FamilyId::ImagePath, FamilyId::LookupTable, FamilyId::AreaTrigger});
    cache.areaTrigger().FG_TRIGGERSTATE = 2;
    cache.lookupTable().FG_LUT_VALUE_RED.resize(4);
    ProcessCache copy = cache;
    copy.areaTrigger().FG_TRIGGERSTATE = 1;
    copy.lookupTable().FG_LUT_VALUE_RED[3] = 9;
    EXPECT_EQ(cache.areaTrigger().FG_TRIGGERSTATE, 2);
    EXPECT_EQ(cache.lookupTable().FG_LUT_VALUE_RED[3], 0);
    for (size_t f = 0; f < kFamilyCount; ++f) {
        EXPECT_EQ(copy.holds(static_cast<FamilyId>(f)), cache.holds(static_cast<FamilyId>(f))) << f;
    }
    EXPECT_FALSE(copy.holds(FamilyId::LineScan));
    copy = ProcessCache({FamilyId::LineScan});
    EXPECT_TRUE(copy.holds(FamilyId::LineScan));
    EXPECT_FALSE(copy.holds(FamilyId::AreaTrigger));
}

TEST(FamilyCellsDeathTest, ReachingTheCellsOfAFamilyNotListedStopsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ProcessCache cache({FamilyId::ImagePath, FamilyId::AreaTrigger});
    EXPECT_DEATH(cache.lineScan().FG_LINEPERIODE = 1.0, "the cells of the line scan family were reached");
    EXPECT_DEATH((void)cachedCell<&LookupTableCells::FG_LUT_TYPE>(cache), "lookup table family");
    // The cache's own and the listed families' cells are there.
    cache.FG_SENDSOFTWARETRIGGER = 3;
    cache.imagePath().FG_WIDTH = 64;
    cachedCell<&AreaTriggerCells::FG_TRIGGERSTATE>(cache) = 1;
    EXPECT_EQ(cache.areaTrigger().FG_TRIGGERSTATE, 1);
}

} // namespace
} // namespace kelo::features::test
