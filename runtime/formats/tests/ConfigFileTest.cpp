#include "FormatsTestSupport.h"

#include <kelo/fg_applet.h>
#include <kelo/formats/ConfigFileParser.h>
#include <kelo/formats/ConfigurationFrame.h>
#include <kelo/testing/EnvironmentGuard.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

using kelo::formats::loadConfiguration;
using kelo::formats::saveConfiguration;
using kelo::formats::testing::FakeHost;
using kelo::formats::testing::golden;
using kelo::formats::testing::withCrLf;
using kelo::testing::readFile;
using kelo::testing::TemporaryFolder;
using kelo::testing::writeFile;

namespace {

struct PortValues {
    int32_t width;
    double exposure;
    std::string lutFile;
    uint64_t dna;
    int64_t offset;
    double small;
    double large;
};

const PortValues kPorts[] = {
    {1024, 8000.5, "/tmp/lut a.txt", std::numeric_limits<uint64_t>::max(), -5, 1e-5, 1234567890123.0},
    {512, 0.048, "", 0, std::numeric_limits<int64_t>::min(), 50000.12345678, -2147483648.0},
};

void writePorts(Fg_ConfigFileParser& parser) {
    for (int32_t port = 0; port < 2; ++port) {
        const PortValues& v = kPorts[port];
        parser.writePortSection(port);
        parser.writeConfigFileIntKey("FG_WIDTH", v.width);
        parser.wrtiteConfigFileDoubleKey("FG_EXPOSURE", v.exposure);
        parser.writeConfigFile("FG_LUT_CUSTOM_FILE", v.lutFile.c_str());
        parser.writeConfigFileUInt64Key("FG_FPGA_DNA", v.dna);
        parser.writeConfigFileUInt64Key("FG_OFFSET", v.offset);
        parser.wrtiteConfigFileDoubleKey("FG_SMALL", v.small);
        parser.wrtiteConfigFileDoubleKey("FG_LARGE", v.large);
    }
}

bool readPorts(Fg_ConfigFileParser& parser, PortValues (&out)[2]) {
    for (int32_t port = 0; port < 2; ++port) {
        char text[Fg_ConfigFileParser::ValueSize];
        PortValues& v = out[port];
        if (parser.parsePortIntKey(port, "FG_WIDTH", &v.width) != 0 ||
            parser.parsePortDoubleKey(port, "FG_EXPOSURE", &v.exposure) != 0 ||
            parser.parsePortKey(port, "FG_LUT_CUSTOM_FILE", text) != 0 ||
            parser.parsePortIntKey(port, "FG_FPGA_DNA", &v.dna) != 0 ||
            parser.parsePortIntKey(port, "FG_OFFSET", &v.offset) != 0 ||
            parser.parsePortDoubleKey(port, "FG_SMALL", &v.small) != 0 ||
            parser.parsePortDoubleKey(port, "FG_LARGE", &v.large) != 0) {
            return false;
        }
        v.lutFile = text;
    }
    return true;
}

TEST(ConfigFile, SaveWritesTheGoldenFileByteForByte) {
    TemporaryFolder folder;
    FakeHost host;
    host.writer = writePorts;
    const std::string path = folder.file("camera.mcf");
    EXPECT_EQ(saveConfiguration(host, path.c_str()), 0);
    EXPECT_EQ(host.lastError, 0);
    EXPECT_EQ(readFile(path), golden("config.mcf"));
}

TEST(ConfigFile, SavedFileLoadsBackToTheSameValues) {
    TemporaryFolder folder;
    FakeHost host;
    host.writer = writePorts;
    const std::string path = folder.file("camera.mcf");
    writeFile(path, "old content that must disappear\r\n");
    ASSERT_EQ(saveConfiguration(host, path.c_str()), 0);

    PortValues read[2] = {};
    host.reader = [&](Fg_ConfigFileParser& parser) { return readPorts(parser, read); };
    EXPECT_EQ(loadConfiguration(host, path.c_str()), 0);
    EXPECT_EQ(host.lastError, 0);
    for (int port = 0; port < 2; ++port) {
        SCOPED_TRACE(port);
        EXPECT_EQ(read[port].width, kPorts[port].width);
        EXPECT_EQ(read[port].lutFile, kPorts[port].lutFile);
        EXPECT_EQ(read[port].dna, kPorts[port].dna);
        EXPECT_EQ(read[port].offset, kPorts[port].offset);
        // twelve significant digits survive
        EXPECT_NEAR(read[port].exposure, kPorts[port].exposure, std::abs(kPorts[port].exposure) * 1e-11);
        EXPECT_NEAR(read[port].small, kPorts[port].small, std::abs(kPorts[port].small) * 1e-11);
        EXPECT_NEAR(read[port].large, kPorts[port].large, std::abs(kPorts[port].large) * 1e-11);
    }
}

// One file body per case (LF here, CR LF on disk) and the key read from port A.
struct ParseCase {
    const char* what;
    std::string body;
    const char* key;
    int32_t textResult;
    const char* text;
    int32_t intResult;
    int32_t intValue;
};

const ParseCase kParseCases[] = {
    {"plain number", "[Port A]\nFG_X=5;\n", "FG_X", 0, "5", 0, 5},
    {"blank before the key", "[Port A]\n FG_X=5;\n", "FG_X", -8000, "Error", -1, 77},
    {"blank before the equals sign", "[Port A]\nFG_X =5;\n", "FG_X", -8000, "Error", -1, 77},
    {"blank after the equals sign is kept", "[Port A]\nFG_X= 5;\n", "FG_X", 0, " 5", 0, 5},
    {"quoted text with blanks", "[Port A]\nFG_X='a b';\n", "FG_X", 0, "a b", 0, 0},
    {"empty quoted text", "[Port A]\nFG_X='';\n", "FG_X", 0, "", 0, 0},
    {"nothing after the equals sign", "[Port A]\nFG_X=\n", "FG_X", 0, "", 0, 0},
    {"unterminated value keeps the line end", "[Port A]\nFG_X=7\n", "FG_X", 0, "7\n", 0, 7},
    {"value stops at a quote", "[Port A]\nFG_X=it's;\n", "FG_X", 0, "it", 0, 0},
    {"longer key is no match", "[Port A]\nFG_XY=1;\n", "FG_X", -8000, "Error", -1, 77},
    {"key before the section is not seen", "FG_X=1;\n[Port A]\n", "FG_X", -8000, "Error", -1, 77},
    {"missing section", "[Port B]\nFG_X=1;\n", "FG_X", -8000, "Error", -1, 77},
    {"key found in a later section", "[Port A]\nFG_Y=1;\n[Port B]\nFG_X=9;\n", "FG_X", 0, "9", 0, 9},
    {"value holding Error reads as text only", "[Port A]\nFG_X='NoError';\n", "FG_X", 0, "NoError", -1, 77},
    // "FG_PAD=" and 248 more characters fill the 255 of one piece
    {"a line piece after 255 characters counts as a line", "[Port A]\nFG_PAD=" + std::string(248, 'b') + "FG_X=4;\n",
     "FG_X", 0, "4", 0, 4},
    {"long line before the key", "[Port A]\nFG_PAD='" + std::string(300, 'y') + "';\nFG_X=3;\n", "FG_X", 0, "3", 0, 3},
    {"number with trailing text", "[Port A]\nFG_X=12abc;\n", "FG_X", 0, "12abc", 0, 12},
};

TEST(ConfigFile, ParseRules) {
    TemporaryFolder folder;
    const std::string path = folder.file("rules.mcf");
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(c.what);
        writeFile(path, withCrLf(c.body));
        Fg_ConfigFileParser parser(nullptr, path.c_str(), true);
        ASSERT_TRUE(parser.isOpen());
        char text[Fg_ConfigFileParser::ValueSize];
        std::memset(text, 'Z', sizeof(text));
        EXPECT_EQ(parser.parsePortKey(0, c.key, text), c.textResult);
        EXPECT_STREQ(text, c.text); // terminated in every case
        int32_t value = 77;
        EXPECT_EQ(parser.parsePortIntKey(0, c.key, &value), c.intResult);
        EXPECT_EQ(value, c.intValue);
    }
}

// The reader holds the file in memory: a lone CR must still not end a line,
// and a file too large to be a configuration reads like an unreadable one.
TEST(ConfigFile, LoneCarriageReturnAndFileSizeLimit) {
    TemporaryFolder folder;
    const std::string path = folder.file("limits.mcf");
    char text[Fg_ConfigFileParser::ValueSize];
    writeFile(path, "[Port A]\r\nFG_Y=1;\rFG_X=2;\r\nFG_Z=3;\r");
    {
        Fg_ConfigFileParser parser(nullptr, path.c_str(), true);
        EXPECT_EQ(parser.parsePortKey(0, "FG_X", text), Fg_ConfigFileParser::KeyMissing);
        EXPECT_EQ(parser.parsePortKey(0, "FG_Y", text), 0);
        EXPECT_STREQ(text, "1");
        EXPECT_EQ(parser.parsePortKey(0, "FG_Z", text), 0);
        EXPECT_STREQ(text, "3");
    }

    const std::string head = withCrLf("[Port A]\nFG_X=5;\n");
    for (const size_t size : {Fg_ConfigFileParser::MaxFileBytes, Fg_ConfigFileParser::MaxFileBytes + 1}) {
        SCOPED_TRACE(size);
        writeFile(path, head + std::string(size - head.size(), 'p'));
        Fg_ConfigFileParser parser(nullptr, path.c_str(), true);
        ASSERT_TRUE(parser.isOpen());
        const bool fits = size <= Fg_ConfigFileParser::MaxFileBytes;
        EXPECT_EQ(parser.parsePortKey(0, "FG_X", text), fits ? 0 : Fg_ConfigFileParser::KeyMissing);
        EXPECT_STREQ(text, fits ? "5" : "Error");
        EXPECT_EQ(parser.parseKeyFromLine("FG_X", text), fits ? 0 : Fg_ConfigFileParser::KeyMissing);
    }
}

TEST(ConfigFile, NullKeyNamesAndUnusableNumbers) {
    TemporaryFolder folder;
    const std::string path = folder.file("rules.mcf");
    writeFile(path, withCrLf("[Port A]\nFG_D=2.5e3;\nFG_BIG=99999999999;\nFG_NEG=-1;\n"));
    Fg_ConfigFileParser parser(nullptr, path.c_str(), true);
    char text[Fg_ConfigFileParser::ValueSize];
    int32_t i32 = 0;
    double d = 0;
    EXPECT_EQ(parser.parsePortKey(0, nullptr, text), -1);
    EXPECT_EQ(parser.parsePortIntKey(0, nullptr, &i32), -1);
    EXPECT_EQ(parser.parsePortDoubleKey(0, nullptr, &d), -1);
    EXPECT_EQ(parser.parsePortDoubleKey(0, "FG_D", &d), 0);
    EXPECT_EQ(d, 2500.0);
    EXPECT_EQ(parser.parsePortIntKey(0, "FG_BIG", &i32), 0);
    EXPECT_EQ(i32, std::numeric_limits<int32_t>::max()); // saturates, no wrap
    uint64_t u64 = 5;
    EXPECT_EQ(parser.parsePortIntKey(0, "FG_NEG", &u64), 0);
    EXPECT_EQ(u64, 0u); // no wrap to a huge count
}

TEST(ConfigFile, HeaderChecksAndResultCodes) {
    TemporaryFolder folder;
    const std::string header = "[Kamerasektion]\n\nConfigFileVersion=2.0;\n";
    struct Case {
        const char* what;
        std::string body;
        int32_t result;
        bool readsParameters;
    } cases[] = {
        {"complete header", header + "Hersteller='M';\nTyp='DuoAreaBayer';\nAktivePort=0;\n", 0, true},
        {"blanks around the vendor's equals sign are harmless",
         header + "Hersteller = 'M';\nTyp='DuoAreaBayer';\nAktivePort=0;\n", 0, true},
        {"another applet", header + "Hersteller='M';\nTyp='DuoAreaRgb';\nAktivePort=0;\n", -5000, false},
        {"applet name differs in case", header + "Hersteller='M';\nTyp='duoareabayer';\nAktivePort=0;\n", -5000, false},
        {"blanks around the type's equals sign", header + "Hersteller='M';\nTyp = 'DuoAreaBayer';\nAktivePort=0;\n",
         -5000, false},
        {"vendor missing", header + "Typ='DuoAreaBayer';\nAktivePort=0;\n", -5000, false},
        {"port key with a blank", header + "Hersteller='M';\nTyp='DuoAreaBayer';\nAktivePort =0;\n", -5000, false},
        {"port key outside the header", "Hersteller='M';\nTyp='DuoAreaBayer';\nAktivePort=0;\n", -5000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.file("header.mcf");
        writeFile(path, withCrLf(c.body));
        FakeHost host;
        EXPECT_EQ(loadConfiguration(host, path.c_str()), c.result);
        EXPECT_EQ(host.lastError, c.result);
        EXPECT_EQ(host.readCalls, c.readsParameters ? 1 : 0);
    }

    FakeHost refusing;
    refusing.reader = [](Fg_ConfigFileParser&) { return false; };
    const std::string path = folder.file("header.mcf");
    writeFile(path, withCrLf(header + "Hersteller='M';\nTyp='DuoAreaBayer';\nAktivePort=0;\n"));
    EXPECT_EQ(loadConfiguration(refusing, path.c_str()), -5000);
    EXPECT_EQ(refusing.lastError, -5000);
}

TEST(ConfigFile, FilesThatCannotBeOpenedOrWritten) {
    TemporaryFolder folder;
    FakeHost saved;
    const std::string good = folder.file("good.mcf");
    ASSERT_EQ(saveConfiguration(saved, good.c_str()), 0);
    const std::string directory = folder.file("folder.mcf");
    ASSERT_EQ(mkdir(directory.c_str(), 0700), 0);
    const std::string upper = folder.file("upper.MCF");
    writeFile(upper, readFile(good));
    const std::string inMiddle = folder.file("name.mcf.bak");
    writeFile(inMiddle, readFile(good));

    struct LoadCase {
        const char* what;
        const char* path;
        int32_t result;
    } loads[] = {
        {"null name", nullptr, -2076},
        {"missing file", "/nonexistent/x.mcf", -2076},
        {"name without the extension", "/etc/hostname", -2076},
        {"extension in upper case", upper.c_str(), -2076},
        {"a directory is not a file", directory.c_str(), -2076},
        {"extension in the middle of the name", inMiddle.c_str(), 0},
    };
    for (const LoadCase& c : loads) {
        SCOPED_TRACE(c.what);
        FakeHost host;
        EXPECT_EQ(loadConfiguration(host, c.path), c.result);
        EXPECT_EQ(host.lastError, c.result);
    }

    FakeHost withLineBreak;
    withLineBreak.writer = [](Fg_ConfigFileParser& parser) {
        parser.writePortSection(0);
        parser.writeConfigFile("FG_DEBUGFILE", "a\r\nFG_WIDTH=1;");
    };
    FakeHost lineBreakInName;
    lineBreakInName.name = "Duo\nTyp='Other'";
    FakeHost plain;
    struct SaveCase {
        const char* what;
        FakeHost* host;
        std::string path;
    } saves[] = {
        {"name without the extension", &plain, folder.file("camera.txt")},
        {"folder missing", &plain, folder.file("missing/camera.mcf")},
        {"a directory", &plain, directory},
        {"value with a line break", &withLineBreak, folder.file("break.mcf")},
        {"header text with a line break", &lineBreakInName, folder.file("break2.mcf")},
    };
    for (const SaveCase& c : saves) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(saveConfiguration(*c.host, c.path.c_str()), -5001);
        EXPECT_EQ(c.host->lastError, -5001);
    }
    EXPECT_EQ(readFile(folder.file("break.mcf")).find("FG_WIDTH=1"), std::string::npos);
}

// Names of the folder's entries other than the ones given.
std::vector<std::string> otherEntries(const TemporaryFolder& folder, std::initializer_list<std::string> known) {
    std::vector<std::string> others;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        const std::string name = entry.path().filename().string();
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            others.push_back(name);
        }
    }
    return others;
}

// A save that fails part-way (a full disk, a refused line) leaves the file
// that was there, and no temporary beside it.
TEST(ConfigFile, AFailedSaveKeepsThePreviousFile) {
    TemporaryFolder folder;
    const std::string path = folder.file("camera.mcf");
    FakeHost host;
    host.writer = writePorts;
    ASSERT_EQ(saveConfiguration(host, path.c_str()), 0);
    const std::string previous = readFile(path);

    FakeHost refusedText;
    refusedText.writer = [](Fg_ConfigFileParser& parser) {
        writePorts(parser);
        parser.writeConfigFile("FG_DEBUGFILE", "it's");
    };
    EXPECT_EQ(saveConfiguration(refusedText, path.c_str()), -5001);
    EXPECT_EQ(readFile(path), previous);

    // A disk that fills up: writes past a few bytes fail as on a full disk.
    FakeHost other;
    other.version = "9.9.9";
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    void (*previousHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int32_t full = saveConfiguration(other, path.c_str());
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(full, -5001);
    EXPECT_EQ(readFile(path), previous);

    EXPECT_TRUE(otherEntries(folder, {"camera.mcf"}).empty());
}

// The name the caller gave is what a save replaces: a link of that name
// becomes the new file and the file it pointed at is left alone.
TEST(ConfigFile, SavingToALinkReplacesTheLink) {
    TemporaryFolder folder;
    const std::string target = folder.file("target.mcf");
    writeFile(target, "kept");
    const std::string link = folder.file("link.mcf");
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    FakeHost host;
    host.writer = writePorts;
    ASSERT_EQ(saveConfiguration(host, link.c_str()), 0);
    EXPECT_EQ(readFile(target), "kept");
    struct stat info {};
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(readFile(link), golden("config.mcf"));
    EXPECT_TRUE(otherEntries(folder, {"target.mcf", "link.mcf"}).empty());

    // A device or a FIFO is not a configuration file: the load returns at
    // once instead of waiting on it.
    const std::string fifo = folder.file("fifo.mcf");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = folder.file("zero.mcf");
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    for (const std::string& path : {fifo, zero}) {
        EXPECT_EQ(loadConfiguration(host, path.c_str()), -2076) << path;
    }
}

// A save replaces only a file or a link: a FIFO or a device node under the
// name is left as it was (a rename would take the name from whatever uses
// the node; on a root host /dev/null itself), and nothing is left beside it.
TEST(ConfigFile, SavingNeverReplacesAFifoOrADevice) {
    TemporaryFolder folder;
    std::vector<std::string> nodes;
    const std::string fifo = folder.file("fifo.mcf");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    nodes.push_back(fifo);
    // A node of the null device's numbers, made in the test's own folder.
    const std::string device = folder.file("device.mcf");
    if (mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0) {
        nodes.push_back(device);
    } else {
        ASSERT_TRUE(errno == EPERM || errno == EACCES) << errno;
        std::cout << "[ NOTE     ] character devices not tried: mknod is not permitted\n";
    }
    FakeHost host;
    host.writer = writePorts;
    for (const std::string& path : nodes) {
        SCOPED_TRACE(path);
        struct stat before {};
        ASSERT_EQ(lstat(path.c_str(), &before), 0);
        EXPECT_EQ(saveConfiguration(host, path.c_str()), -5001);
        EXPECT_EQ(host.lastError, -5001);
        struct stat after {};
        ASSERT_EQ(lstat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
    }
    EXPECT_TRUE(otherEntries(folder, {"fifo.mcf", "device.mcf"}).empty());
}

// A section starts only at a line that is its header alone: a stored text
// holding "[Port B]" inside port A's section moves no value to port B, while
// header lines with CR LF, LF or blanks around them still count.
TEST(ConfigFile, ASectionStartsOnlyAtAHeaderLineOfItsOwn) {
    TemporaryFolder folder;
    const std::string path = folder.file("sections.mcf");
    const struct {
        const char* what;
        std::string bytes;
        int32_t portB;
    } cases[] = {
        {"text holding the header", withCrLf("[Port A]\nFG_T='[Port B]';\nFG_X=1;\n[Port B]\nFG_X=2;\n"), 2},
        {"header with LF only", "[Port A]\nFG_X=1;\n[Port B]\nFG_X=2;\n", 2},
        {"header with blanks around it", withCrLf("[Port A]\nFG_X=1;\n  [Port B] \t\nFG_X=2;\n"), 2},
        // the search still runs on past the next header, as files rely on
        {"text holding the header, key only in port A", withCrLf("[Port A]\nFG_T='[Port B]';\nFG_X=1;\n[Port B]\n"),
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path, c.bytes);
        Fg_ConfigFileParser parser(nullptr, path.c_str(), true);
        int32_t value = -1;
        parser.parsePortIntKey(1, "FG_X", &value);
        EXPECT_EQ(value, c.portB);
    }
}

// The value a key has in a port's section, searched the plain way: from
// the line after the first line that is the header alone, the first line
// starting with the key and "=", past further headers.
std::optional<std::string> plainSearch(const std::vector<std::string>& lines, int32_t port, const std::string& key) {
    const std::string header = Fg_ConfigFileParser::portSectionName(port);
    size_t index = 0;
    while (index < lines.size() && lines[index] != header) {
        ++index;
    }
    for (++index; index < lines.size(); ++index) {
        if (lines[index].compare(0, key.size() + 1, key + "=") == 0) {
            // the value: after the first "=" or ";", the run between delimiters
            const std::string& line = lines[index];
            const size_t start = line.find_first_not_of("=;'", line.find_first_of("=;"));
            return start == std::string::npos ? "" : line.substr(start, line.find_first_of("=;'", start) - start);
        }
    }
    return std::nullopt;
}

// A file of many ports is searched through an index of its key lines: on
// files full of the cases that could mislead one (keys repeated within and
// across sections, headers repeated or missing, prefixes of keys, keys and
// texts holding "=", keys before any header), every search gives what the
// plain search gives.
TEST(ConfigFile, IndexedSearchFindsWhatALineByLineSearchFinds) {
    TemporaryFolder folder;
    const std::string path = folder.file("indexed.mcf");
    const std::vector<std::string> keys = {"FG_X", "FG_XY", "FG_", "A=B", "A", "", "FG_Y", "[Port B]"};
    uint32_t state = 12345;
    const auto next = [&state](uint32_t bound) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % bound;
    };
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::string> lines;
        std::string bytes;
        const auto lineCount = 5 + next(60);
        for (uint32_t i = 0; i < lineCount; ++i) {
            std::string line;
            switch (next(6)) {
            case 0:
                line = Fg_ConfigFileParser::portSectionName(static_cast<int32_t>(next(5)));
                break;
            case 1:
                line = "FG_T='" + Fg_ConfigFileParser::portSectionName(static_cast<int32_t>(next(5))) + "';";
                break;
            case 2:
                line = "no key here " + std::to_string(i);
                break;
            default:
                line = keys[next(static_cast<uint32_t>(keys.size()))] + "=" + std::to_string(i) + ";";
                break;
            }
            lines.push_back(line);
            bytes += line + "\n";
        }
        writeFile(path, withCrLf(bytes));
        Fg_ConfigFileParser parser(nullptr, path.c_str(), true);
        ASSERT_TRUE(parser.isOpen());
        for (int32_t port = 0; port < 5; ++port) {
            for (const std::string& key : keys) {
                SCOPED_TRACE(Fg_ConfigFileParser::portSectionName(port) + " " + key);
                char text[Fg_ConfigFileParser::ValueSize];
                const std::optional<std::string> expected = plainSearch(lines, port, key);
                EXPECT_EQ(parser.parsePortKey(port, key.c_str(), text), expected ? 0 : Fg_ConfigFileParser::KeyMissing);
                EXPECT_EQ(std::string(text), expected.value_or("Error"));
            }
        }
    }
}

// The search remembers the last section it was given by its text: a caller
// that keeps its header in one buffer and rewrites it is searched in the
// section the buffer names now.
TEST(ConfigFile, ASearchFollowsTheHeaderTextNotItsBuffer) {
    TemporaryFolder folder;
    const std::string path = folder.file("buffer.mcf");
    writeFile(path, withCrLf("[Port A]\nFG_X=1;\n[Port B]\nFG_X=2;\n[Port C]\nFG_Y=3;\n"));
    Fg_ConfigFileParser parser(nullptr, path.c_str(), true);
    ASSERT_TRUE(parser.isOpen());
    char section[16] = {};
    const struct {
        const char* header;
        int32_t result;
        int32_t value;
    } cases[] = {{"[Port A]", 0, 1}, {"[Port B]", 0, 2}, {" [Port A] ", 0, 1}, {"[Port C]", -1, 0}, {"[Port B]", 0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        std::strncpy(section, c.header, sizeof section - 1);
        int32_t value = 0;
        EXPECT_EQ(parser.parseIntKey(section, "FG_X", &value), c.result);
        EXPECT_EQ(value, c.value);
    }
}

// One rule decides which texts a file keeps under a key: the line
// name='text'; must fit the 255 characters the reader takes whole. The
// writer refuses a longer one, the reader refuses a longer or cut one, and
// the longest reads back.
TEST(ConfigFile, TextLinesFitTheReadersLine) {
    TemporaryFolder folder;
    const std::string path = folder.file("long.mcf");
    for (const std::string key : {"FG_T", "FG_SHADING_BLACK_FILENAME"}) {
        SCOPED_TRACE(key);
        const size_t longest = Fg_ConfigFileParser::MaxLineLength - key.size() - 4;
        EXPECT_TRUE(Fg_ConfigFileParser::isStorableText(key, std::string(longest, 'n')));
        EXPECT_FALSE(Fg_ConfigFileParser::isStorableText(key, std::string(longest + 1, 'n')));
        EXPECT_FALSE(Fg_ConfigFileParser::isStorableText(key, std::string(longest, '\'')));
        for (const size_t length : {longest, longest + 1}) {
            SCOPED_TRACE(length);
            const std::string text(length, 'n');
            {
                Fg_ConfigFileParser writer(nullptr, nullptr, false);
                ASSERT_TRUE(writer.setSaveFile(path.c_str()));
                writer.writePortSection(0);
                EXPECT_EQ(writer.writeConfigFile(key.c_str(), text.c_str()), length == longest ? 0 : -1);
                EXPECT_EQ(writer.writeConfigFileIntKey("FG_X", 5), 0);
            }
            // The same line written by hand: only the one that fits reads.
            writeFile(path, withCrLf("[Port A]\n" + key + "='" + text + "';\nFG_X=5;\n"));
            Fg_ConfigFileParser reader(nullptr, path.c_str(), true);
            char value[Fg_ConfigFileParser::ValueSize];
            EXPECT_EQ(reader.parsePortTextKey(0, key.c_str(), value), length == longest ? 0 : -1);
            if (length == longest) {
                EXPECT_EQ(std::string(value), text);
            }
        }
    }
    EXPECT_FALSE(Fg_ConfigFileParser::isStorableText(std::string(252, 'K'), ""));
}

// A text value is taken only from a line that is exactly name='text'; so that
// a text cut at a stray quote, semicolon or equals sign never passes for the
// saved one; every text the writer takes reads back whole.
TEST(ConfigFile, TextValuesReadBackWholeOrNotAtAll) {
    TemporaryFolder folder;
    const std::string path = folder.file("texts.mcf");
    const struct {
        const char* line;
        int32_t result;
        const char* text;
    } cases[] = {
        {"FG_T='a b';", 0, "a b"},      {"FG_T='';", 0, ""},      {"FG_T='it's';", -1, "it"},
        {"FG_T='a;b';", -1, "a"},       {"FG_T='a=b';", -1, "a"}, {"FG_T='abc", -1, "abc\n"},
        {"FG_T='abc';junk", -1, "abc"}, {"FG_T=abc;", -1, "abc"}, {"FG_U='x';", -8000, "Error"},
    };
    char text[Fg_ConfigFileParser::ValueSize];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        writeFile(path, withCrLf(std::string("[Port A]\n") + c.line + "\n"));
        Fg_ConfigFileParser parser(nullptr, path.c_str(), true);
        EXPECT_EQ(parser.parsePortTextKey(0, "FG_T", text), c.result);
        EXPECT_STREQ(text, c.text);
    }
    writeFile(path, "[Port A]\r\nFG_T='last';");
    Fg_ConfigFileParser lastLine(nullptr, path.c_str(), true);
    EXPECT_EQ(lastLine.parsePortTextKey(0, "FG_T", text), 0);

    for (const char* unstorable : {"it's", "a;b", "a=b", "a\nb", "a\rb"}) {
        EXPECT_FALSE(Fg_ConfigFileParser::isStorableText(unstorable)) << unstorable;
        Fg_ConfigFileParser writer(nullptr, nullptr, false);
        ASSERT_TRUE(writer.setSaveFile(path.c_str()));
        EXPECT_EQ(writer.writeConfigFile("FG_T", unstorable), -1);
        EXPECT_TRUE(writer.writeFailed());
    }
    EXPECT_TRUE(Fg_ConfigFileParser::isStorableText("C:\\luts\\red lut (2).txt"));
}

// The numbers of a file must not follow the host's locale, and the frames
// must leave the host's locale alone.
class ConfigFileLocale : public ::testing::Test {
  protected:
    void SetUp() override {
        previous = std::setlocale(LC_ALL, nullptr);
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
            // Build the locale into a private folder when the system lacks it.
            const std::string command = "localedef -i de_DE -f UTF-8 '" + folder.file("de_DE.UTF-8") + "' 2>/dev/null";
            if (std::system(command.c_str()) == 0) {
                locPath.emplace("LOCPATH", folder.path().c_str());
            }
        }
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
            GTEST_SKIP() << "locale de_DE.UTF-8 missing and localedef failed; install it with: "
                            "apt-get install locales && localedef -i de_DE -f UTF-8 de_DE.UTF-8";
        }
    }
    void TearDown() override { std::setlocale(LC_ALL, previous.c_str()); }

    TemporaryFolder folder;
    std::optional<kelo::testing::EnvironmentGuard> locPath;
    std::string previous;
};

TEST_F(ConfigFileLocale, CommaDecimalLocaleChangesNoByteAndStaysSet) {
    char probe[16];
    std::snprintf(probe, sizeof(probe), "%.1f", 0.5);
    ASSERT_STREQ(probe, "0,5");

    FakeHost host;
    host.writer = writePorts;
    const std::string path = folder.file("camera.mcf");
    ASSERT_EQ(saveConfiguration(host, path.c_str()), 0);
    EXPECT_EQ(readFile(path), golden("config.mcf"));
    PortValues read[2] = {};
    host.reader = [&](Fg_ConfigFileParser& parser) { return readPorts(parser, read); };
    EXPECT_EQ(loadConfiguration(host, path.c_str()), 0);
    EXPECT_EQ(read[0].exposure, 8000.5);
    EXPECT_EQ(read[1].exposure, 0.048);
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "de_DE.UTF-8");
}

} // namespace
