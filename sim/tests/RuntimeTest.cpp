/*
 * Exercises the package runtime's lookups and the register access layer on the test design that
 * SimFixture opens. Registers are found by 1-based index, by exact name and by id. Events are
 * found by index, and indices without an event give null. A package also opens from a file path
 * relative to the working folder, and releasing a package leaves SDK handles opened from it
 * usable. Register writes go through kelohw_writeRegister: they are masked to the declared width,
 * refused on read-only or unknown registers, and recorded apart from the parameter journal.
 */
#include "SimTestSupport.h"

#include "kelo/platform/kelo_hw.h"
#include "kelo/testing/EnvironmentGuard.h"

#include <filesystem>

namespace kelo::sim::testing {
namespace {

using PackageRuntime = SimFixture;

// Indices run from 1 to the count, so 0 and count + 1 give null. Names match case-sensitively. A
// pointer that is not a package gives count 0 and no names.
TEST_F(PackageRuntime, RegistersAreListedByIndexNameAndId) {
    ASSERT_EQ(pkgrt_registerCount(package), 3);
    EXPECT_STREQ(pkgrt_registerName(package, 1), "Width");
    EXPECT_STREQ(pkgrt_registerName(package, 3), "Wide");
    EXPECT_EQ(pkgrt_registerName(package, 0), nullptr);
    EXPECT_EQ(pkgrt_registerName(package, 4), nullptr);
    EXPECT_EQ(pkgrt_registerId(package, "Status"), 7);
    EXPECT_LT(pkgrt_registerId(package, "status"), 0);
    EXPECT_LT(pkgrt_registerId(package, nullptr), 0);
    // Widths and writability are looked up by id. Id 7 is Status, 40 bits wide and read-only, and
    // id 6 is no register at all.
    EXPECT_EQ(pkgrt_registerWidth(package, 7), 40);
    EXPECT_LT(pkgrt_registerWidth(package, 6), 0);
    EXPECT_NE(pkgrt_registerWritable(package, 5), 0);
    EXPECT_EQ(pkgrt_registerWritable(package, 7), 0);
    int unknown = 0;
    EXPECT_EQ(pkgrt_registerCount(&unknown), 0);
    EXPECT_EQ(pkgrt_registerName(&unknown, 1), nullptr);
}

// Event indices may skip numbers: 2 has no event while 3 does. Negative indices and a null package
// give null.
TEST_F(PackageRuntime, EventsAreFoundByIndexWithGaps) {
    const PkgrtEvent* first = pkgrt_designEvent(package, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->name, "Device1_Process0_Overflow_Overflow");
    EXPECT_EQ(first->kind, 1);
    EXPECT_EQ(pkgrt_designEvent(package, 1)->kind, 2);
    EXPECT_EQ(pkgrt_designEvent(package, 2), nullptr);
    EXPECT_STREQ(pkgrt_designEvent(package, 3)->name, "Device1_Process2_AfterGap");
    EXPECT_EQ(pkgrt_designEvent(package, 4), nullptr);
    EXPECT_EQ(pkgrt_designEvent(package, -1), nullptr);
    EXPECT_EQ(pkgrt_designEvent(nullptr, 0), nullptr);
}

// The working folder is switched only around the two opens and restored right after them, before
// any ASSERT can return early and leave the process in the temporary folder.
TEST(PackageFiles, APackageOpensByARelativeFileName) {
    reset();
    kelo::testing::TemporaryFolder folder;
    std::filesystem::create_directories(folder.file("Mk2"));
    kelo::testing::writeFile(folder.file("Mk2/DuoAreaBayer.hap"), kelo::testing::readFile(KELO_SIM_TEST_PACKAGE_FILE));
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    void* package = pkgrt_openFromFile("Mk2/DuoAreaBayer.hap", 2646, 1);
    void* missing = pkgrt_openFromFile("Mk2/Missing.hap", 2646, 1);
    std::filesystem::current_path(previous);
    ASSERT_NE(package, nullptr) << lastPackageError();
    EXPECT_EQ(pkgrt_registerCount(package), 3);
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(lastPackageError(), "cannot open package file 'Mk2/Missing.hap'");
    EXPECT_EQ(pkgrt_openFromFile(nullptr, 0, 1), nullptr);
    EXPECT_EQ(packageOpens(), 1u);
    pkgrt_release(package);
    EXPECT_EQ(packageReleases(), 1u);
    EXPECT_EQ(openPackageCount(), 0u);
}

TEST(PackageFiles, TheEmbeddedPackageHoldsTheFileBytes) {
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(kSimTestPackageBytes), kSimTestPackageSize),
              kelo::testing::readFile(KELO_SIM_TEST_PACKAGE_FILE));
    // Reading index kSimTestPackageSize looks one byte past the data. The test requires that byte
    // to be zero, so the embedded bytes also work as a C string.
    EXPECT_EQ(kSimTestPackageBytes[kSimTestPackageSize], 0) << "a terminating zero follows the bytes";
}

// Releasing the package right after the fixture opened its handle must not break name lookups on
// that handle.
TEST_F(PackageRuntime, AHandleStaysUsableAfterItsPackageIsReleased) {
    pkgrt_release(package);
    package = nullptr;
    EXPECT_EQ(sdk->idByName(inner, "Device1_Process0_Gain"), 5);
}

using RegisterAccess = SimFixture;

// Width is 12 bits wide, so 0x1fff is stored as 0xfff, while register 9 keeps all 64 bits.
// presetRegister sets the read-only register 7 even though writes to it fail. A failed read leaves
// the output untouched. All five write calls are recorded, failures included: registers 5, 9, 7
// and 6 on board A, then register 5 on board B.
TEST_F(RegisterAccess, RegistersPersistPerBoardAndAreMaskedToTheirWidth) {
    EXPECT_EQ(kelohw_writeRegister(&boardA, 5, 0x1fff), FG_OK);
    uint64_t value = 0;
    EXPECT_EQ(kelohw_readRegister(&boardA, 5, &value), FG_OK);
    EXPECT_EQ(value, 0xfffu) << "Width is 12 bits wide";
    EXPECT_EQ(kelohw_writeRegister(&boardA, 9, ~uint64_t{0}), FG_OK);
    EXPECT_EQ(kelohw_readRegister(&boardA, 9, &value), FG_OK);
    EXPECT_EQ(value, ~uint64_t{0});

    presetRegister(&boardA, 7, uint64_t{1} << 39);
    EXPECT_EQ(kelohw_readRegister(&boardA, 7, &value), FG_OK);
    EXPECT_EQ(value, uint64_t{1} << 39);
    EXPECT_EQ(kelohw_writeRegister(&boardA, 7, 1), kErrorReadOnly);
    EXPECT_EQ(readRegister(&boardA, 7), Value(uint64_t{1} << 39));

    value = 42;
    EXPECT_EQ(kelohw_readRegister(&boardA, 6, &value), kErrorUnknownRegister);
    EXPECT_EQ(value, 42u);
    EXPECT_EQ(kelohw_writeRegister(&boardA, 6, 1), kErrorUnknownRegister);
    EXPECT_EQ(kelohw_readRegister(&boardA, 5, nullptr), kErrorNullPointer);
    EXPECT_EQ(kelohw_writeRegister(&boardB, 5, 1), kErrorUnknownRegister) << "no design was opened on board B";
    EXPECT_EQ(kelohw_readRegister(nullptr, 5, &value), kErrorInvalidHandle);

    const auto writes = registerWrites();
    ASSERT_EQ(writes.size(), 5u);
    EXPECT_EQ(writes[0].registerNumber, 5);
    EXPECT_EQ(writes[0].value, 0x1fffu);
    EXPECT_EQ(writes[0].result, FG_OK);
    EXPECT_EQ(writes[2].result, kErrorReadOnly);
    EXPECT_EQ(writes[4].board, &boardB);
    EXPECT_TRUE(journal().empty()) << "register writes are kept apart from parameter writes";
}

} // namespace
} // namespace kelo::sim::testing
