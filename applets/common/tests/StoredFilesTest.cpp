// The files every applet writes and reads, driven through its exports: a
// save replaces only a file or a link, a stored text never moves values to
// another port's section, every text a setter takes loads back from the
// applet's own file, a lookup-table file that holds no table changes
// nothing, and a record type smaller than the record a getter fills is
// refused.
#include <features/vocabulary/ParameterIds.h>

#include <kelo/core/FgQvWrapper.h>
#include <kelo/testing/AppletTest.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <utility>
#include <vector>

namespace kelo::features::test {
namespace {

struct AppletCase {
    const char* name;
    uint32_t cameras;
};

void PrintTo(const AppletCase& applet, std::ostream* out) {
    *out << applet.name;
}

const AppletCase kApplets[] = {
    {"DuoAreaBayer", 2},  {"DuoAreaRgb", 2},  {"SoloAreaBayer", 1}, {"SoloAreaRgb", 1}, {"DuoLineRgb", 2},  {"QuartetAreaGray8", 4},
    {"SoloAreaGray8", 1}, {"DuoAreaGray", 2}, {"SoloAreaGray", 1},  {"DuoLineGray", 2}, {"SoloLineRgb", 1}, {"SoloLineGray", 1}, {"SoloLineGray8", 1},
};

constexpr int32_t kLutTypeCustom = 0;
constexpr int32_t kLutTypeProcessing = 3;

// The text keys of a saved configuration file (name='text';), in file order,
// each once.
std::vector<std::string> textKeys(const std::string& file) {
    std::vector<std::string> keys;
    size_t begin = 0;
    while (begin < file.size()) {
        size_t end = file.find('\n', begin);
        end = end == std::string::npos ? file.size() : end + 1;
        const std::string line = file.substr(begin, end - begin);
        const size_t quote = line.find("='");
        if (quote != std::string::npos && line.starts_with("FG_")) {
            const std::string key = line.substr(0, quote);
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
                keys.push_back(key);
            }
        }
        begin = end;
    }
    return keys;
}

std::vector<std::string> linesOf(const std::string& file) {
    std::vector<std::string> lines;
    for (size_t begin = 0; begin < file.size();) {
        const size_t end = std::min(file.find('\n', begin), file.size() - 1) + 1;
        lines.push_back(file.substr(begin, end - begin));
        begin = end;
    }
    return lines;
}

// The first line where two files differ, empty when they agree byte for byte.
std::string firstDifference(const std::string& first, const std::string& second) {
    const std::vector<std::string> a = linesOf(first), b = linesOf(second);
    for (size_t i = 0; i < a.size() || i < b.size(); ++i) {
        const std::string x = i < a.size() ? a[i] : "(end)", y = i < b.size() ? b[i] : "(end)";
        if (x != y) {
            return "line " + std::to_string(i + 1) + ": " + x + " | " + y;
        }
    }
    return {};
}

std::string kindOf(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
        return "missing";
    }
    if (S_ISFIFO(info.st_mode)) {
        return "fifo";
    }
    if (S_ISCHR(info.st_mode)) {
        return "character device";
    }
    if (S_ISLNK(info.st_mode)) {
        return "link";
    }
    return S_ISREG(info.st_mode) ? "file" : "other";
}

// Every entry of the folder.
std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class StoredFiles : public ::testing::TestWithParam<AppletCase>, public kelo::testing::AppletSession {
  protected:
    static void SetUpTestSuite() { openSuite(); }
    static void TearDownTestSuite() { closeSuite(); }

    void SetUp() override {
        open(GetParam().name);
        start(0);
    }
    void TearDown() override { close(); }

    int32_t idOfName(const std::string& name) { return library->Fg_getParameterIdByName(started->fg(), name.c_str()); }
    int32_t setText(kelo::testing::StartedApplet& applet, int32_t id, const std::string& text, uint32_t dma) {
        return applet.set(id, text.c_str(), dma, FG_TYPE_CHAR_BUFFER);
    }
    int32_t setText(int32_t id, const std::string& text, uint32_t dma) { return setText(*started, id, text, dma); }
    int32_t saveTo(kelo::testing::StartedApplet& applet, const std::string& path) {
        return library->Fg_saveConfig(applet.fg(), path.c_str());
    }
    // The applet's lookup table of camera 0 as a file, for comparing.
    std::string table(const std::string& name) {
        const std::string path = folder.file(name);
        EXPECT_EQ(setText(idOf(Param::FG_LUT_SAVE_FILE), path, 0), 0);
        return kelo::testing::readBytes(path);
    }

    // Saves the started applet's configuration, loads it into a fresh
    // applet (result 0) and saves that again: the bytes must agree.
    void expectRoundTrip(const std::string& what) {
        SCOPED_TRACE(what);
        const std::string saved = folder.file("saved.mcf");
        ASSERT_EQ(saveTo(*started, saved), 0);
        kelo::testing::StartedApplet fresh(*library, 0);
        ASSERT_TRUE(fresh.started()) << "start result " << fresh.startResult();
        EXPECT_EQ(library->Fg_loadConfig(fresh.fg(), saved.c_str()), 0);
        const std::string again = folder.file("again.mcf");
        ASSERT_EQ(saveTo(fresh, again), 0);
        EXPECT_EQ(firstDifference(kelo::testing::readBytes(saved), kelo::testing::readBytes(again)), "");
    }
};

// A FIFO or a device node under the name of a configuration or table file is
// left as it is (a rename would take the node's name from whatever uses it,
// on a root host /dev/null itself); no temporary is left beside it. A file
// and a link are still replaced.
TEST_P(StoredFiles, SavesReplaceOnlyFilesAndLinks) {
    const int32_t lutSave = idOf(Param::FG_LUT_SAVE_FILE);
    std::vector<std::string> nodes;
    for (const char* name : {"fifo.mcf", "fifo.lut"}) {
        ASSERT_EQ(mkfifo(folder.file(name).c_str(), 0600), 0) << name;
        nodes.push_back(name);
    }
    // A node of the null device's numbers, made in the test's own folder.
    bool devices = true;
    for (const char* name : {"device.mcf", "device.lut"}) {
        if (mknod(folder.file(name).c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) {
            ASSERT_TRUE(errno == EPERM || errno == EACCES) << name << ": " << errno;
            devices = false;
            break;
        }
        nodes.push_back(name);
    }
    if (!devices) {
        std::cout << "[ NOTE     ] character devices not tried: mknod is not permitted\n";
    }
    const std::vector<std::string> before = entries(folder.path());
    for (const std::string& name : nodes) {
        SCOPED_TRACE(name);
        const std::string path = folder.file(name);
        const std::string kind = kindOf(path);
        if (name.ends_with(".mcf")) {
            EXPECT_EQ(saveTo(*started, path), FG_ERROR_FILE_WRITE);
        } else {
            EXPECT_EQ(setText(lutSave, path, 0), FG_ERROR_FILE_WRITE);
        }
        EXPECT_EQ(kindOf(path), kind);
    }
    EXPECT_EQ(entries(folder.path()), before);

    kelo::testing::writeFile(folder.file("old.lut"), "old");
    ASSERT_EQ(symlink(folder.file("old.lut").c_str(), folder.file("link.lut").c_str()), 0);
    ASSERT_EQ(symlink(folder.file("old.lut").c_str(), folder.file("link.mcf").c_str()), 0);
    EXPECT_EQ(setText(lutSave, folder.file("link.lut"), 0), 0);
    EXPECT_EQ(saveTo(*started, folder.file("link.mcf")), 0);
    EXPECT_EQ(kindOf(folder.file("link.lut")), "file");
    EXPECT_EQ(kindOf(folder.file("link.mcf")), "file");
    EXPECT_EQ(kelo::testing::readBytes(folder.file("old.lut")), "old"); // the link's target stays
    EXPECT_NE(kelo::testing::readBytes(folder.file("link.lut")), "old");
}

// A stored text that reads like a section header ("[Port B]") stays a value
// of port A: the file loads into a fresh applet with port B's own values
// and saves back byte for byte.
TEST_P(StoredFiles, ATextLikeASectionHeaderMovesNoValues) {
    if (GetParam().cameras < 2) {
        GTEST_SKIP() << "one port";
    }
    const int32_t timeout = idOf(Param::FG_TIMEOUT);
    for (uint32_t camera = 0; camera < GetParam().cameras; ++camera) {
        ASSERT_EQ(setInt(timeout, static_cast<int32_t>(1000 + 111 * camera), camera), 0);
    }
    const std::vector<std::string> keys = textKeys(save("keys.mcf"));
    ASSERT_FALSE(keys.empty());
    for (const std::string& key : keys) {
        const int32_t id = idOfName(key);
        ASSERT_GT(id, 0) << key;
        for (uint32_t camera = 0; camera + 1 < GetParam().cameras; ++camera) {
            const std::string header = "[Port " + std::string(1, static_cast<char>('B' + camera)) + "]";
            ASSERT_EQ(setText(id, header, camera), 0) << key << " " << header;
        }
    }
    expectRoundTrip("texts holding the next port's header");

    kelo::testing::StartedApplet fresh(*library, 0);
    ASSERT_TRUE(fresh.started());
    ASSERT_EQ(library->Fg_loadConfig(fresh.fg(), folder.file("saved.mcf").c_str()), 0);
    for (uint32_t camera = 0; camera < GetParam().cameras; ++camera) {
        int32_t value = 0;
        EXPECT_EQ(fresh.get(timeout, &value, camera, FG_TYPE_INT32), 0);
        EXPECT_EQ(value, static_cast<int32_t>(1000 + 111 * camera)) << "camera " << camera;
    }
}

// Every text a setter of a saved text takes, up to the longest, loads back
// from the applet's own file; the next longer one is refused with the code
// of the stored-text rule. Where the setter's own limit is longer than the
// reader's line, the line decides (SoloAreaGray8's shading file names).
TEST_P(StoredFiles, TheLongestTextASetterTakesLoadsBack) {
    // The table's file name is only kept, not read, with the computed table.
    ASSERT_EQ(setInt(idOf(Param::FG_LUT_TYPE), kLutTypeProcessing, 0), 0);
    const std::vector<std::string> keys = textKeys(save("keys.mcf"));
    ASSERT_FALSE(keys.empty());
    constexpr size_t kReaderLine = 255; // the reader's line, without its end
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        const int32_t id = idOfName(key);
        ASSERT_GT(id, 0);
        // The longest accepted length, by halving between taken and refused.
        size_t taken = 0, refused = 4096;
        while (refused - taken > 1) {
            const size_t middle = (taken + refused) / 2;
            (setText(id, std::string(middle, 'n'), 0) == 0 ? taken : refused) = middle;
        }
        const size_t lineLimit = kReaderLine - key.size() - 4; // key='text';
        EXPECT_LE(taken, lineLimit);
        if (GetParam().name == std::string("SoloAreaGray8") && key.starts_with("FG_SHADING_")) {
            EXPECT_EQ(taken, lineLimit); // the setter's own limit is 1023
        }
        EXPECT_EQ(setText(id, std::string(taken + 1, 'n'), 0), FG_ERROR_VALUE_RANGE);
        ASSERT_EQ(setText(id, std::string(taken, 'n'), 0), 0);
        expectRoundTrip("longest " + std::to_string(taken));
        ASSERT_EQ(setText(id, "", 0), 0);
    }
}

// A table file whose value line holds no number, or which declares no
// entries, is a format error: the table, the design and the file name stay.
TEST_P(StoredFiles, LookupTableFilesWithoutATableChangeNothing) {
    const int32_t type = idOf(Param::FG_LUT_TYPE);
    const int32_t customFile = idOf(Param::FG_LUT_CUSTOM_FILE);
    const std::string good = table("good.lut");
    ASSERT_NE(good.find("\r\n1,"), std::string::npos);
    ASSERT_NE(good.find("nrOfElements="), std::string::npos);
    ASSERT_EQ(setInt(type, kLutTypeCustom, 0), 0);
    ASSERT_EQ(setText(customFile, folder.file("good.lut"), 0), 0);

    std::string noNumber = good;
    const size_t line = noNumber.find("\r\n1,") + 4;
    noNumber.replace(line, noNumber.find(';', line) - line, "abc");
    std::string noEntries = good;
    for (size_t at = noEntries.find("nrOfElements="); at != std::string::npos;
         at = noEntries.find("nrOfElements=", at + 1)) {
        const size_t value = at + std::string("nrOfElements=").size();
        noEntries.replace(value, noEntries.find(';', value) - value, "0");
    }
    const std::string before = table("before.lut");
    for (const auto& [name, bytes] : {std::pair{"no-number.lut", noNumber}, std::pair{"no-entries.lut", noEntries}}) {
        SCOPED_TRACE(name);
        kelo::testing::writeFile(folder.file(name), bytes);
        writes();
        EXPECT_EQ(setText(customFile, folder.file(name), 0), FG_ERROR_FILE_WRITE);
        EXPECT_EQ(writes(), std::vector<std::string>{});
        EXPECT_EQ(table("after.lut"), before);
        char kept[1024] = {};
        ASSERT_EQ(started->get(customFile, kept, 0, FG_TYPE_CHAR_BUFFER), 0);
        EXPECT_EQ(std::string(kept), folder.file("good.lut"));
    }
}

// A monitor channel fills a 16-byte indexed double: a caller that names the
// 8-byte indexed value is refused instead of having its record overrun.
TEST_P(StoredFiles, AnIndexedRecordSmallerThanTheGetterFillsIsRefused) {
    const int32_t channel = idOf(Param::FG_SYSTEMMONITOR_CHANNEL_CURRENT);
    // What follows the caller's record reads as channel 0.
    struct {
        IndexedValue record;
        uint32_t after[2];
    } small{{0xAAAAAAAAu, 0}, {0, 0}};
    EXPECT_EQ(started->get(channel, &small.record, 0, FG_TYPE_INDEXED_VALUE), FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(small.record.value, 0xAAAAAAAAu);
    EXPECT_EQ(small.record.index, 0u);
    IndexedDouble element{-1.0, 0};
    EXPECT_EQ(started->get(channel, &element, 0, FG_TYPE_INDEXED_DOUBLE), 0);
    // A type that names no record is taken for the parameter's own, as ever.
    EXPECT_EQ(started->get(channel, &element, 0, FG_TYPE_DOUBLE), 0);
}

INSTANTIATE_TEST_SUITE_P(Applets, StoredFiles, ::testing::ValuesIn(kApplets),
                         [](const ::testing::TestParamInfo<AppletCase>& info) { return info.param.name; });

} // namespace
} // namespace kelo::features::test
