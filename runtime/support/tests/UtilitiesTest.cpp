/*
 * Tests temporary-file creation from a template with six X before a suffix, coefficient temporary
 * files under TMPDIR, the legacy log's output format and SleepDuration's waits. makeUniqueFile
 * rewrites the template in place, so the helpers build writable NUL-terminated buffers and,
 * through writeTempNameDigits, reproduce the name that a given counter value turns into. The
 * detail function that takes ticks is called with 0 so that the candidate names follow
 * tempNameCounterValue alone, which lets one test plant a file and a link on exactly the names
 * that will be tried.
 */
#include "kelo/os/Platform.h"
#include "kelo/support/LegacyLog.h"
#include "kelo/support/SleepDuration.h"
#include "kelo/support/TempFiles.h"
#include "kelo/testing/EnvironmentGuard.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

namespace {

using kelo::support::makeUniqueFile;
using kelo::testing::EnvironmentGuard;
using kelo::testing::readFile;
using kelo::testing::TemporaryFolder;
using kelo::testing::writeFile;

// The returned buffer ends in a NUL so that it can be rewritten in place and read back as a C
// string.
std::vector<char> buffer(const std::string& text) {
    std::vector<char> chars(text.begin(), text.end());
    chars.push_back('\0');
    return chars;
}

std::string candidateName(const std::string& directory, uint64_t counter) {
    // Six name characters plus the terminating NUL make 7.
    char digits[7] = {};
    kelo::support::detail::writeTempNameDigits(counter, digits);
    return directory + "/f-" + digits + ".tmp";
}

bool exists(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, so a dangling symbolic link counts as existing.
    return ::lstat(path.c_str(), &st) == 0;
}

TEST(MakeUniqueFile, CreatesDistinctNewPrivateFiles) {
    TemporaryFolder folder;
    const std::string pattern = folder.file("f-XXXXXX.tmp");
    auto first = buffer(pattern);
    auto second = buffer(pattern);
    // Both calls use the same template and zero ticks, yet they must still produce different
    // names.
    const int firstFd = kelo::support::detail::makeUniqueFileWithTicks(first.data(), 4, 0);
    const int secondFd = kelo::support::detail::makeUniqueFileWithTicks(second.data(), 4, 0);
    ASSERT_GE(firstFd, 0);
    ASSERT_GE(secondFd, 0);
    ::close(firstFd);
    ::close(secondFd);
    EXPECT_STRNE(first.data(), second.data());
    for (const char* name : {first.data(), second.data()}) {
        EXPECT_TRUE(std::regex_match(name, std::regex(".*/f-[a-zA-Z0-9]{6}\\.tmp"))) << name;
        struct stat st {};
        ASSERT_EQ(::stat(name, &st), 0);
        EXPECT_EQ(st.st_size, 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
}

// Trace of the first case: "XXXXX.tmp" has 9 characters, fewer than suffix 4 plus 6 = 10. The
// NAME_MAX case has a final component of NAME_MAX + 6 characters. Every refusal must leave the
// buffer exactly as it was given.
TEST(MakeUniqueFile, MalformedOrOverLongTemplatesAreRefusedUnchanged) {
    TemporaryFolder folder;
    const struct {
        const char* name;
        std::string pattern;
        int32_t suffixLength;
    } cases[] = {
        {"shorter than suffix + 6", "XXXXX.tmp", 4},
        {"not six X before the suffix", folder.file("f-XXXXXY.tmp"), 4},
        {"suffix length off by one", folder.file("f-XXXXXX.tmp"), 3},
        {"negative suffix length", folder.file("f-XXXXXX"), -1},
        {"file name longer than NAME_MAX", folder.file(std::string(NAME_MAX, 'n') + "XXXXXX"), 0},
        {"path longer than PATH_MAX", "/" + std::string(PATH_MAX, 'p') + "XXXXXX", 0},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        auto name = buffer(testCase.pattern);
        EXPECT_EQ(makeUniqueFile(name.data(), testCase.suffixLength), -1);
        EXPECT_EQ(std::string(name.data()), testCase.pattern);
    }
}

// Trace: the first candidate is taken by a regular file, and the second, 7777 counter steps later,
// is a symbolic link. Both are skipped, the third candidate is used, the taken file keeps its
// text, and the link's target is never created.
TEST(MakeUniqueFile, TakenNamesAndSymbolicLinksAreSkippedNotReused) {
    TemporaryFolder folder;
    const uint64_t start = kelo::support::detail::tempNameCounterValue();
    const std::string taken = candidateName(folder.path(), start);
    const std::string link = candidateName(folder.path(), start + 7777);
    const std::string linkTarget = folder.file("target");
    writeFile(taken, "keep");
    ASSERT_EQ(::symlink(linkTarget.c_str(), link.c_str()), 0);

    auto name = buffer(folder.file("f-XXXXXX.tmp"));
    const int fd = kelo::support::detail::makeUniqueFileWithTicks(name.data(), 4, 0);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(std::string(name.data()), candidateName(folder.path(), start + 2 * 7777));
    EXPECT_EQ(readFile(taken), "keep");
    EXPECT_FALSE(exists(linkTarget));
}

// The directory does not exist, so every try fails; once the tries run out, the template is
// emptied by a NUL in its first byte.
TEST(MakeUniqueFile, GivesUpAfterAllTriesAndEmptiesTheTemplate) {
    auto name = buffer("/nonexistent-kelo-directory/f-XXXXXX.tmp");
    EXPECT_EQ(makeUniqueFile(name.data(), 4), -1);
    EXPECT_EQ(name[0], '\0');
}

TEST(CoefficientTempFile, IsANewEmptyFileInTheTemporaryDirectory) {
    TemporaryFolder folder;
    EnvironmentGuard tmpdir("TMPDIR", folder.path().c_str());
    char* path = kelo::support::createCoefficientTempFile();
    ASSERT_NE(path, nullptr);
    const std::string name = path;
    // Dots in the folder path are escaped so that the regex matches them literally.
    EXPECT_TRUE(std::regex_match(
        name, std::regex(std::regex_replace(folder.path(), std::regex("[.]"), "\\.") + "/coef-[a-zA-Z0-9]{6}\\.tiff")))
        << name;
    EXPECT_EQ(readFile(name), "");
    kelo::support::removeCoefficientTempFile(path);
    EXPECT_FALSE(exists(name));
}

TEST(CoefficientTempFile, TemporaryDirectoryOf243CharactersOrMoreIsRefused) {
    TemporaryFolder folder;
    // The temporary directory as the runtime sees it ends with a slash.
    const auto directoryOfLength = [&](size_t lengthWithSlash) {
        std::string path = folder.path();
        while (path.size() + 1 < lengthWithSlash) {
            const size_t part = std::min<size_t>(100, lengthWithSlash - path.size() - 2);
            path += "/" + std::string(part, 'd');
            ::mkdir(path.c_str(), 0700);
        }
        return path;
    };
    const std::string fits = directoryOfLength(242);
    const std::string tooLong = directoryOfLength(243);
    ASSERT_EQ(fits.size() + 1, 242u);
    ASSERT_EQ(tooLong.size() + 1, 243u);
    {
        EnvironmentGuard tmpdir("TMPDIR", fits.c_str());
        char* path = kelo::support::createCoefficientTempFile();
        ASSERT_NE(path, nullptr);
        // 16 is the length of "coef-XXXXXX.tiff", appended to the 242-character directory with its
        // slash.
        EXPECT_EQ(std::strlen(path), 242u + 16u);
        kelo::support::removeCoefficientTempFile(path);
    }
    {
        EnvironmentGuard tmpdir("TMPDIR", tooLong.c_str());
        EXPECT_EQ(kelo::support::createCoefficientTempFile(), nullptr);
        struct stat st {};
        ASSERT_EQ(::stat(tooLong.c_str(), &st), 0);
        EXPECT_EQ(st.st_nlink, 2u); // still empty
    }
}

// With no stream, every call writes nothing and close has nothing to do.
TEST(LegacyLog, WritesOnlyWithAnOpenStream) {
    kelo::support::LegacyLog closed;
    closed.error("x");
    closed.info("x", 1);
    closed.errorWithCode("x", "y", 2);
    closed.errorWithValue("x", "y", 3.0);
    closed.print("%d", 4);
    closed.writeHeader();
    closed.close();

    TemporaryFolder folder;
    const std::string path = folder.file("legacy.log");
    kelo::support::LegacyLog log;
    log.stream = std::fopen(path.c_str(), "w");
    ASSERT_NE(log.stream, nullptr);
    log.error("bad key");
    log.info("loaded", 7);
    log.errorWithCode("parse", "FG_WIDTH", -5000);
    log.errorWithValue("range", "FG_GAIN", 1.0 / 3.0);
    // The values are written with up to 12 significant digits, as printf's %.12g would: 1/3 gives
    // 0.333333333333 and 2.5e-20 stays 2.5e-20. trace and note write nothing even with an open
    // stream.
    log.errorWithValue("range", "FG_GAIN", 2.5e-20);
    log.trace("never");
    log.note("never");
    log.print("raw %s", "text\n");
    log.close();
    EXPECT_EQ(log.stream, nullptr);
    EXPECT_EQ(readFile(path), "vexaportIV::Error >> bad key;\n"
                              "vexaportIV::Info >> loaded >> 7;\n"
                              "vexaportIV::Error >> parse >> FG_WIDTH >> -5000;\n"
                              "vexaportIV::Error >> range >> FG_GAIN >> 0.333333333333;\n"
                              "vexaportIV::Error >> range >> FG_GAIN >> 2.5e-20;\n"
                              "raw text\n");
}

TEST(LegacyLog, HeaderAndTimeText) {
    // The time text has the fixed form of C's asctime, with the day of the month padded by a space
    // and a trailing newline.
    EXPECT_TRUE(std::regex_match(kelo::support::LegacyLog::timeText(),
                                 std::regex("[A-Z][a-z]{2} [A-Z][a-z]{2} [ 123][0-9] \\d\\d:\\d\\d:\\d\\d \\d{4}\n")));
    TemporaryFolder folder;
    const std::string path = folder.file("legacy.log");
    kelo::support::LegacyLog log;
    log.stream = std::fopen(path.c_str(), "w");
    ASSERT_NE(log.stream, nullptr);
    log.writeHeader();
    log.close();
    const std::string banner(73, '-');
    const std::string text = readFile(path);
    // The header both starts and ends with a line of 73 dashes.
    EXPECT_EQ(text.rfind(banner + "\n", 0), 0u);
    EXPECT_NE(text.find("\nContents: Log details for vexaport Dll\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - banner.size() - 1), banner + "\n");
}

// Only coarse bounds are checked. 999, 80 and the negative pair must return within 5 ms, while
// 1500 must wait at least 1000 ns, 2'000'000 at least 2 ms and {1, 0} at least one second.
TEST(SleepDuration, WaitsInWholeMicroseconds) {
    const auto elapsed = [](kelo::support::SleepDuration duration) {
        const uint64_t start = kelo::os::monotonicNanoseconds();
        EXPECT_EQ(duration.sleep(), 0);
        return kelo::os::monotonicNanoseconds() - start;
    };
    EXPECT_LT(elapsed({0, 999}), 5'000'000u);
    EXPECT_LT(elapsed({0, 80}), 5'000'000u);
    EXPECT_LT(elapsed({-1, -5}), 5'000'000u);
    EXPECT_GE(elapsed({0, 1500}), 1'000u);
    EXPECT_GE(elapsed({0, 2'000'000}), 2'000'000u);
    EXPECT_GE(elapsed({1, 0}), 1'000'000'000u);
}

} // namespace
