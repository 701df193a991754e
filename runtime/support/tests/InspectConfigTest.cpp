/*
 * Tests a configuration store read from text files, holding values under "Section::Key" names (or
 * bare keys when unsectioned), together with the string helpers it relies on. The table test
 * writes each case's text into one temporary file, loads it into a fresh InspectConfig built with
 * that case's sectioned and case-keeping flags, and then checks every lookup, including the found
 * flag, and each section's key listing. The other tests cover limits on hostile files, how a load
 * merges with values already stored, which keys setValue accepts, switching case keeping on after
 * construction, and the truth and trimming rules.
 */
#include "kelo/support/InspectConfig.h"
#include "kelo/support/StringHelpers.h"
#include "kelo/testing/EnvironmentGuard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace {

using kelo::support::InspectConfig;
using kelo::testing::TemporaryFolder;
using kelo::testing::writeFile;

// One parse scenario. In lookups, nullopt means the key must be reported as not found, and
// getValue then returns an empty string. In sections, each section name maps to the exact set of
// keys it should list.
struct LoadCase {
    const char* name;
    bool sectioned;
    bool keepCase;
    bool overwrite;
    const char* content;
    std::vector<std::pair<std::string, std::optional<std::string>>> lookups;
    std::vector<std::pair<std::string, std::set<std::string>>> sections;
};

TEST(InspectConfig, LoadsSmallFiles) {
    // Blanks around brackets, names and '=' are trimmed, and so is the text before '#'. The space
    // inside "Key One" stays part of the name.
    const char* spacedLines = "  [  Duo  ]  \n  Key One  =  Some Value  # comment\n";
    const LoadCase cases[] = {
        {"case kept: bare names, exact lookups only",
         true,
         true,
         true,
         spacedLines,
         {{"Duo::Key One", "Some Value"}, {"duo::Key One", std::nullopt}, {"Duo::key one", std::nullopt}},
         {{"Duo", {"Key One"}}, {"duo", {}}}},
        {"case converted: lookups and listings in any case",
         true,
         false,
         true,
         spacedLines,
         {{"duo::key one", "Some Value"}, {"DUO::KEY ONE", "Some Value"}},
         {{"duo", {"KEY ONE"}}, {"DUO", {"KEY ONE"}}}},
        {"values: further '=', empty value, no '=', empty key name",
         true,
         true,
         true,
         "[S]\na=b=c\nempty=\nnoequals\n=lonely\n",
         {{"S::a", "b=c"}, {"S::empty", ""}, {"S::noequals", std::nullopt}, {"S::", "lonely"}},
         {{"S", {"", "a", "empty"}}}},
        {"short bracket lines change nothing, an unclosed one is a key line",
         true,
         true,
         true,
         "[S]\n[\n[]\n[x=1\n",
         {{"S::[x", "1"}},
         {{"S", {"[x"}}}},
        {"key lines before the first section and after an empty section name are skipped",
         true,
         true,
         true,
         "k=1\n[S]\nk=2\n[   ]\nlost=3\n",
         {{"k", std::nullopt}, {"S::k", "2"}, {"::lost", std::nullopt}},
         {{"S", {"k"}}, {"", {}}}},
        {"unsectioned store: bare keys, no sections",
         false,
         true,
         true,
         "k=1\n[S]\nk2=2\n",
         {{"k", "1"}, {"k2", "2"}, {"S::k2", std::nullopt}},
         {{"S", {}}}},
        {"duplicate keys, overwrite on: the later value wins",
         true,
         true,
         true,
         "[S]\nk=first\nk=second\n",
         {{"S::k", "second"}},
         {}},
        {"duplicate keys, overwrite off: the first value stays",
         true,
         true,
         false,
         "[S]\nk=first\nk=second\n",
         {{"S::k", "first"}},
         {}},
        {"CR LF line ends, comment inside a value, last line without line feed",
         true,
         true,
         true,
         "[S]\r\nk = v\r\nc=a#b\r\nlast=x",
         {{"S::k", "v"}, {"S::c", "a"}, {"S::last", "x"}},
         {{"S", {"c", "k", "last"}}}},
    };
    // All cases rewrite the same file, so no case sees text left over from an earlier one.
    TemporaryFolder folder;
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const std::string path = folder.file("inspect.conf");
        writeFile(path, testCase.content);
        // Each case gets a new store, so no values or flags carry over between cases.
        InspectConfig config(testCase.sectioned, testCase.keepCase);
        // The second argument true keeps entries stored earlier, which here are none. The third
        // argument decides whether a later duplicate key replaces an earlier one.
        ASSERT_TRUE(config.load(path, true, testCase.overwrite));
        for (const auto& [key, expected] : testCase.lookups) {
            // found starts as the opposite of the expected result, so the check passes only if
            // getValue actually writes it.
            bool found = !expected.has_value();
            // A missing key comes back as "" and is told apart only by found, which is why the
            // flag is checked next.
            EXPECT_EQ(config.getValue(key, &found), expected.value_or("")) << key;
            EXPECT_EQ(found, expected.has_value()) << key;
        }
        for (const auto& [section, keys] : testCase.sections) {
            EXPECT_EQ(config.getKeysOfSection(section), keys) << section;
        }
    }
}

// Every wrapper loads the file as it starts: a hostile one must cost little
// time and memory. A section name of 10,000 characters with 20,000 keys
// (which once took hundreds of megabytes per wrapper) stores nothing; a
// usable section stores at most MaxKeys new keys.
TEST(InspectConfig, HostileFilesAreReadWithinBounds) {
    TemporaryFolder folder;
    const std::string path = folder.file("inspect.conf");
    // Produces count distinct "...KeyN=on" lines, enough to go past MaxKeys.
    auto keys = [](size_t count) {
        std::string text;
        for (size_t i = 0; i < count; ++i) {
            text += "Device1_Process0_Key" + std::to_string(i) + "=on\n";
        }
        return text;
    };
    const auto started = std::chrono::steady_clock::now();
    // The oversized section name is dropped together with its 20,000 keys, but parsing still goes
    // on, so the later [Duo] section is stored.
    writeFile(path, "[" + std::string(10000, 'S') + "]\n" + keys(20000) + "[Duo]\nAfter=on\n");
    InspectConfig hostile(true, true);
    ASSERT_TRUE(hostile.load(path, true, true));
    EXPECT_EQ(hostile.getKeysOfSection(std::string(10000, 'S')).size(), 0u);
    EXPECT_EQ(hostile.getKeysOfSection("Duo"), std::set<std::string>{"After"});

    // Here Duo is filled up to the key limit before "Long" and its 5,000-character value are read,
    // and then a section name one character over MaxSectionLength follows.
    writeFile(path, "[Duo]\n" + keys(20000) + "Long=" + std::string(5000, 'v') + "\n[" +
                        std::string(InspectConfig::MaxSectionLength + 1, 's') + "]\nHidden=on\n");
    InspectConfig many(true, true);
    ASSERT_TRUE(many.load(path, true, true));
    // Exactly MaxKeys keys are kept and the rest are refused, not the whole section.
    EXPECT_EQ(many.getKeysOfSection("Duo").size(), InspectConfig::MaxKeys);
    bool found = true;
    many.getValue("Duo::Long", &found);
    EXPECT_FALSE(found);
    EXPECT_EQ(many.getValue("Duo::Device1_Process0_Key0"), "on");
    // Keys already stored are still replaced once the count is reached.
    EXPECT_TRUE(many.setValue("Duo::Device1_Process0_Key0", "off"));
    // Reloading with overwrite on restores "on" over the "off" set just before, so replacing an
    // existing key is still allowed at the limit.
    ASSERT_TRUE(many.load(path, true, true));
    EXPECT_EQ(many.getValue("Duo::Device1_Process0_Key0"), "on");
    // Both hostile loads, including the reload, must finish well within ten seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));

    // Too large to be a list of names, or not a regular file: absent.
    writeFile(path, "[Duo]\nKey=on\n" + std::string(InspectConfig::MaxFileBytes, '#'));
    InspectConfig large(true, true);
    // The two header lines plus MaxFileBytes comment bytes go past the size limit, so the whole
    // load fails rather than reading part of the file.
    EXPECT_FALSE(large.load(path, true, true));
    const std::string fifo = folder.file("fifo.conf");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(large.load(fifo, true, true));
    // /dev/zero never ends, so it must be refused as a file that is not regular instead of being
    // read.
    EXPECT_FALSE(large.load("/dev/zero", true, true));
}

TEST(InspectConfig, LoadKeepsOrReplacesWhatWasStoredBefore) {
    TemporaryFolder folder;
    const std::string path = folder.file("inspect.conf");
    writeFile(path, "[S]\nk=file\n");

    InspectConfig keep(true, true);
    keep.setValue("S::k", "before");
    keep.setValue("S::other", "x");
    // With overwrite off, the file's "k=file" does not replace the value set before the load.
    ASSERT_TRUE(keep.load(path, true, false));
    EXPECT_EQ(keep.getValue("S::k"), "before");

    // With overwrite on the file's value wins, and "other" survives because the second argument
    // keeps earlier entries.
    ASSERT_TRUE(keep.load(path, true, true));
    EXPECT_EQ(keep.getValue("S::k"), "file");
    EXPECT_EQ(keep.getValue("S::other"), "x");

    // Second argument false: earlier entries are dropped, and only the file's key is left in S.
    ASSERT_TRUE(keep.load(path, false, true));
    EXPECT_EQ(keep.getKeysOfSection("S"), (std::set<std::string>{"k"}));

    // A failed load changes nothing, even with the keep argument false.
    EXPECT_FALSE(keep.load(folder.file("missing.conf"), false, true));
    EXPECT_EQ(keep.getValue("S::k"), "file");
}

TEST(InspectConfig, SetValueRejectsMalformedKeys) {
    // A sectioned key needs a non-empty section and a non-empty name around "::". It splits at the
    // first "::", so "A::B::C" becomes section A with the key "B::C".
    const std::pair<const char*, bool> sectionedKeys[] = {
        {"", false},          {"NoSeparator", false},  {"::Name", false},
        {"Section::", false}, {"Section::Name", true}, {"A::B::C", true},
    };
    InspectConfig sectioned(true, true);
    for (const auto& [key, accepted] : sectionedKeys) {
        EXPECT_EQ(sectioned.setValue(key, "On"), accepted) << key;
    }
    EXPECT_EQ(sectioned.getKeysOfSection("A"), (std::set<std::string>{"B::C"}));
    EXPECT_EQ(sectioned.getValue("NoSeparator"), "");

    // Without sections only the empty key is refused, and "::" is just part of the name.
    InspectConfig plain(false, true);
    EXPECT_FALSE(plain.setValue("", "On"));
    EXPECT_TRUE(plain.setValue("NoSeparator", "On"));
    EXPECT_TRUE(plain.setValue("::Name", "On"));
}

TEST(InspectConfig, CaseKeepingSwitchedOnAfterConstructionMakesKeysCaseSensitive) {
    InspectConfig config(true, false);
    config.setKeepCase(true);
    ASSERT_TRUE(config.setValue("DuoAreaBayer::Device1_Process0_X", "On"));
    EXPECT_EQ(config.getValue("DuoAreaBayer::Device1_Process0_X"), "On");
    // Once case keeping is switched on, the upper-case spelling no longer finds the mixed-case
    // key.
    EXPECT_EQ(config.getValue("DUOAREABAYER::DEVICE1_PROCESS0_X"), "");
    EXPECT_EQ(config.getKeysOfSection("DuoAreaBayer"), (std::set<std::string>{"Device1_Process0_X"}));
}

TEST(InspectConfig, GetValueReturnsACopyThatOutlivesReplacement) {
    InspectConfig config(true, true);
    config.setValue("S::k", "first");
    // The copy must stay "first" through the later setValue and the failed load.
    const std::string value = config.getValue("S::k");
    config.setValue("S::k", "second");
    config.load("/nonexistent/inspect.conf", false, true);
    EXPECT_EQ(value, "first");
}

TEST(StringHelpers, TruthRule) {
    // A value is true only when it is exactly yes, true, on or 1, in any letter case. There is no
    // trimming ("yes ") and no prefix or repeat matching ("ye", "11").
    const std::pair<const char*, bool> values[] = {
        {"yes", true},   {"YES", true}, {"yEs", true},    {"true", true}, {"TRUE", true},     {"On", true},
        {"ON", true},    {"1", true},   {"", false},      {"no", false},  {"0", false},       {"off", false},
        {"yes ", false}, {"ye", false}, {"truee", false}, {"11", false},  {"enabled", false},
    };
    for (const auto& [value, expected] : values) {
        EXPECT_EQ(kelo::support::readsAsTrue(value), expected) << '"' << value << '"';
        // The environment form follows the same rule for the variable's value.
        kelo::testing::EnvironmentGuard variable("KELO_TEST_SWITCH", value);
        EXPECT_EQ(kelo::support::environmentReadsAsTrue("KELO_TEST_SWITCH"), expected) << '"' << value << '"';
    }
    kelo::testing::EnvironmentGuard unset("KELO_TEST_SWITCH", nullptr);
    // An unset variable reads as false.
    EXPECT_FALSE(kelo::support::environmentReadsAsTrue("KELO_TEST_SWITCH"));
}

TEST(StringHelpers, TrimAndUpperCase) {
    using kelo::support::trimCopy;
    // Spaces, tabs, CR, LF, VT and FF are removed from both ends only. Text made only of these
    // trims to "".
    EXPECT_EQ(trimCopy(" \t\r\n\v\f a b \t\r\n"), "a b");
    EXPECT_EQ(trimCopy(" \t "), "");
    std::string text = "\t x y \r";
    kelo::support::trimInPlace(text);
    EXPECT_EQ(text, "x y");
    EXPECT_EQ(kelo::support::toUpperCopy("Device1_abc::x"), "DEVICE1_ABC::X");
    // A null second argument compares unequal.
    EXPECT_FALSE(kelo::support::equalsIgnoreCase("on", nullptr));
}

} // namespace
