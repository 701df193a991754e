/*
 * Tests LutFile by writing gray, colour, knee and raw tables and comparing the bytes with golden
 * files or literal CR LF text, then reading them back. A table-driven test pins down the read
 * rules for counts, value lines and sections, and further tests check that truncated, oversized
 * and non-regular files are refused. The helpers build LutChannel structs: channelOver lends a
 * vector's storage to a write, emptyChannel gives a read the caller's table size, and valuesOf
 * copies what a read produced. Values handed out by a read are released with freeLutValues, which
 * the tests call after failed reads as well.
 */
#include "FormatsTestSupport.h"

#include <kelo/formats/LutFile.h>
#include <kelo/testing/EnvironmentGuard.h>

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using kelo::formats::testing::golden;
using kelo::formats::testing::withCrLf;
using kelo::testing::readFile;
using kelo::testing::TemporaryFolder;
using kelo::testing::writeFile;

namespace {

// The channel only points into the vector, so the vector must outlive every use of the channel and
// must not be resized while the channel is used.
LutChannel channelOver(std::vector<int32_t>& values, int32_t id) {
    LutChannel channel;
    channel.values = values.data();
    channel.id = id;
    channel.nrOfElements = static_cast<uint32_t>(values.size());
    return channel;
}

// A channel prepared the way a loader prepares it: no values, the size of
// the caller's table.
LutChannel emptyChannel(uint32_t tableSize) {
    LutChannel channel;
    channel.nrOfElements = tableSize;
    return channel;
}

// Copies nrOfElements entries, so the tests expect a successful read to set nrOfElements to the
// number of entries it actually loaded.
std::vector<int32_t> valuesOf(const LutChannel& channel) {
    return std::vector<int32_t>(channel.values, channel.values + channel.nrOfElements);
}

// The gray file is first filled with 4096 bytes of 'x', so the golden comparison only passes if
// writeGrayLut truncates the file rather than overwriting it in place.
TEST(LutFile, GrayAndColourFilesMatchTheGoldenFiles) {
    TemporaryFolder folder;
    std::vector<int32_t> gray{0, 85, -170, 255};
    std::vector<int32_t> red{1, 2, 3}, green{10, 20, 30}, blue{100, 200, 300};
    // written over a longer file, of which nothing may stay behind
    writeFile(folder.file("gray.lut"), std::string(4096, 'x'));
    {
        LutFile file;
        EXPECT_EQ(file.writeGrayLut(folder.file("gray.lut").c_str(), channelOver(gray, 3)), 0);
        EXPECT_EQ(file.close(), 0);
    }
    {
        // No close call here: the colour file is compared only after this scope ends, so the test
        // relies on the destructor to flush and close it.
        LutFile file;
        EXPECT_EQ(file.writeColorLut(folder.file("color.lut").c_str(), channelOver(red, 0), channelOver(green, 1),
                                     channelOver(blue, 2)),
                  0);
    } // the destructor closes
    EXPECT_EQ(readFile(folder.file("gray.lut")), golden("gray.lut"));
    EXPECT_EQ(readFile(folder.file("color.lut")), golden("color.lut"));
}

TEST(LutFile, ColourFileReadsBackWithTheRedKeys) {
    TemporaryFolder folder;
    // 300 entries in a table of 16384: red runs from -1000 upward, green down from 16383, and blue
    // through 0 to 12, so sign and width are both exercised.
    std::vector<int32_t> red(300), green(300), blue(300);
    for (int32_t i = 0; i < 300; ++i) {
        red[i] = i * 7 - 1000;
        green[i] = 16383 - i;
        blue[i] = i % 13;
    }
    const std::string path = folder.file("round.lut");
    LutFile writer;
    ASSERT_EQ(writer.writeColorLut(path.c_str(), channelOver(red, 0), channelOver(green, 1), channelOver(blue, 2)), 0);
    ASSERT_EQ(writer.close(), 0);

    LutFile reader;
    // Each channel offers room for 16384 entries while the file declares 300, and valuesOf must
    // still yield exactly 300.
    LutChannel r = emptyChannel(16384), g = emptyChannel(16384), b = emptyChannel(16384);
    ASSERT_EQ(reader.readColorLut(path.c_str(), &r, &g, &b), 0);
    EXPECT_EQ(valuesOf(r), red);
    EXPECT_EQ(valuesOf(g), green);
    EXPECT_EQ(valuesOf(b), blue);
    // every channel takes the first key lines of the file, the red ones
    EXPECT_EQ(r.id, 0);
    EXPECT_EQ(g.id, 0);
    EXPECT_EQ(b.id, 0);
    // The read allocated these values; the channels do not own anything else.
    freeLutValues(r);
    freeLutValues(g);
    freeLutValues(b);
}

// One read scenario: a label for SCOPED_TRACE, an LF body that the loop turns into CR LF, the
// caller's table size, the expected return code, and the values expected when it is 0.
struct ReadCase {
    const char* what;
    std::string body;
    uint32_t tableSize;
    int32_t result;
    std::vector<int32_t> values;
};

TEST(LutFile, ReadRules) {
    const std::string keys3 = "id=3;\nnrOfElements=3;\nformat=0;\nnumber=0;\n";
    // In the first case red declares 3 entries but lists only 0 and 1, and the expected {1, 2, 30}
    // takes entry 2 from the "2,30" line under [green]. Other cases expect an overlarge count to
    // be cut to the table size (1000000000 with a table of 2 gives {5, 6}), while a count that
    // does not fit in 32 bits is refused.
    const ReadCase cases[] = {
        {"short section takes the rest from the next section",
         "[red]\nid=0;\nnrOfElements=3;\nformat=0;\nnumber=0;\n0,1;\n1,2;\n\n[green]\n0,10;\n1,20;\n2,30;\n",
         3,
         0,
         {1, 2, 30}},
        // A file that does not supply every entry it declares is no table:
        // taking it would load zeros for the missing entries.
        {"missing count is a format error", "[gray]\nid=3;\n0,5;\n", 16, -1, {}},
        {"empty file is a format error", "", 16, -1, {}},
        {"text that is no table is a format error", "hello\nworld\n", 16, -1, {}},
        {"section cut short is a format error", "[gray]\n" + keys3 + "0,4;\n1,5;\n", 16, -1, {}},
        {"section missing is a format error", "[red]\n" + keys3 + "0,4;\n1,5;\n2,6;\n", 16, -1, {}},
        // No entries is no table: it would pass for loaded and change nothing.
        {"a count of zero is a format error", "[gray]\nnrOfElements=0;\n", 16, -1, {}},
        {"a value that is no number is a format error", "[gray]\n" + keys3 + "0,4;\n1,abc;\n2,6;\n", 16, -1, {}},
        {"an empty value is a format error", "[gray]\n" + keys3 + "0,4;\n1,;\n2,6;\n", 16, -1, {}},
        {"a line with no value is a format error", "[gray]\n" + keys3 + "0,4;\n1,\n2,6;\n", 16, -1, {}},
        {"signed values read", "[gray]\n" + keys3 + "0,+4;\n1,-0;\n2,7;\n", 16, 0, {4, 0, 7}},
        {"count above the caller's table is capped",
         "[gray]\nid=3;\nnrOfElements=1000000000;\n0,5;\n1,6;\n2,7;\n",
         2,
         0,
         {5, 6}},
        {"negative count is a format error", "[gray]\nnrOfElements=-5;\n0,5;\n", 16, -1, {}},
        {"count that is no number is a format error", "[gray]\nnrOfElements=lots;\n0,5;\n", 16, -1, {}},
        {"count beyond 32 bits is a format error", "[gray]\nnrOfElements=99999999999999;\n0,5;\n", 16, -1, {}},
        {"blank after the comma is harmless", "[gray]\n" + keys3 + "0, 4;\n1, -4;\n2,  9;\n", 16, 0, {4, -4, 9}},
        {"blank before the comma hides the line", "[gray]\n" + keys3 + "0 ,4;\n1,5;\n2,6;\n", 16, -1, {}},
        {"blanks around the key's equals sign still read", "[gray]\nnrOfElements = 2;\n0,8;\n1,9;\n", 16, 0, {8, 9}},
        {"lines before the section are passed over", "0,99;\n[gray]\nnrOfElements=1;\n0,7;\n", 16, 0, {7}},
    };
    TemporaryFolder folder;
    const std::string path = folder.file("case.lut");
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path, withCrLf(c.body));
        LutFile file;
        LutChannel channel = emptyChannel(c.tableSize);
        // Only the first case is read as [red]. "section missing" also begins with [red] but
        // expects no values, so it is read as [gray] and fails because the file has no [gray]
        // section.
        const char* section = c.body.find("[red]") == 0 && c.values.size() > 0 ? "[red]" : "[gray]";
        EXPECT_EQ(file.readChannel(path.c_str(), &channel, section), c.result);
        if (c.result == 0) {
            EXPECT_EQ(valuesOf(channel), c.values);
        } else {
            // A failed read must leave values null, so no partly filled table reaches the caller.
            EXPECT_EQ(channel.values, nullptr);
        }
        freeLutValues(channel);
    }
}

// A colour table the writer made, cut at several points: every cut is
// refused, and so is a knee file that lost its last value line or holds a
// value that is no number.
TEST(LutFile, TruncatedFilesAreRefused) {
    TemporaryFolder folder;
    std::vector<int32_t> red(64), green(64), blue(64);
    for (int32_t i = 0; i < 64; ++i) {
        // Each line then has a distinct value per colour: entry i is i in red, 2i in green and 3i
        // in blue.
        red[static_cast<size_t>(i)] = i;
        green[static_cast<size_t>(i)] = 2 * i;
        blue[static_cast<size_t>(i)] = 3 * i;
    }
    const std::string whole = folder.file("whole.lut");
    {
        LutFile writer;
        ASSERT_EQ(writer.writeColorLut(whole.c_str(), channelOver(red, 0), channelOver(green, 1), channelOver(blue, 2)),
                  0);
    }
    const std::string bytes = readFile(whole);
    const std::string path = folder.file("cut.lut");
    // The cut points fall inside red after entry 20, just after the [green] header, after green's
    // last line (63 times 2 is 126), and after blue's second-to-last line (62 times 3 is 186). The
    // leading CR LF makes each match start at a line start.
    for (const std::string& cutAfter :
         {std::string("\r\n20,20;"), std::string("[green]"), std::string("\r\n63,126;"), std::string("\r\n62,186;")}) {
        SCOPED_TRACE(cutAfter);
        const size_t at = bytes.find(cutAfter);
        ASSERT_NE(at, std::string::npos);
        writeFile(path, bytes.substr(0, at + cutAfter.size()));
        LutFile file;
        LutChannel r = emptyChannel(64), g = emptyChannel(64), b = emptyChannel(64);
        EXPECT_EQ(file.readColorLut(path.c_str(), &r, &g, &b), -1);
        // Channels read before the cut may already hold values, so the test only requires that at
        // least one stays null.
        EXPECT_EQ(r.values == nullptr || g.values == nullptr || b.values == nullptr, true);
        freeLutValues(r);
        freeLutValues(g);
        freeLutValues(b);
    }
    LutFile file;
    LutChannel r = emptyChannel(64), g = emptyChannel(64), b = emptyChannel(64);
    // The uncut file reads, which shows the refusals come from the cuts alone.
    EXPECT_EQ(file.readColorLut(whole.c_str(), &r, &g, &b), 0);
    EXPECT_EQ(valuesOf(b), blue);
    freeLutValues(r);
    freeLutValues(g);
    freeLutValues(b);

    // number is 2 but only one value line follows, so the knee read must fail; the same channel is
    // then reused for the next two files.
    writeFile(path, withCrLf("# KneeLut data file v1.0\n\n[knee]\n\n0,0.000000000000;\n"));
    KneeLutChannel knee;
    knee.number = 2;
    EXPECT_EQ(file.readKneeChannel(path.c_str(), &knee, "[knee]"), -1);
    EXPECT_EQ(knee.values, nullptr);
    writeFile(path, withCrLf("# KneeLut data file v1.0\n\n[knee]\n\n0,0.5;\n1,x;\n"));
    EXPECT_EQ(file.readKneeChannel(path.c_str(), &knee, "[knee]"), -1);
    EXPECT_EQ(knee.values, nullptr);
    // A value written as "-.25", with no digit before the point, is accepted.
    writeFile(path, withCrLf("# KneeLut data file v1.0\n\n[knee]\n\n0,0.5;\n1,-.25;\n"));
    ASSERT_EQ(file.readKneeChannel(path.c_str(), &knee, "[knee]"), 0);
    EXPECT_EQ(knee.values[1], -0.25);
    freeLutValues(knee);
}

// Only regular files are read, and only up to the cap: a device, a FIFO or
// an endless file fails at once like an unreadable file, never blocking.
TEST(LutFile, ReadsOnlyBoundedRegularFiles) {
    TemporaryFolder folder;
    const std::string fifo = folder.file("fifo.lut");
    // Opening a FIFO that has no writer would normally block, so the expected immediate -1 shows
    // the reader checks the file type before it reads.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = folder.file("zero.lut");
    // The link leads to a character device, so the check has to apply to the link's target and not
    // to the link itself.
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    for (const std::string& path : {fifo, zero, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(LutFile::exists(path.c_str()));
        LutFile file;
        LutChannel channel = emptyChannel(16);
        EXPECT_EQ(file.readChannel(path.c_str(), &channel, "[gray]"), -1);
        EXPECT_FALSE(file.openForRead(path.c_str(), false));
    }

    // The largest table the applets write reads; a file past the cap does not.
    std::vector<int32_t> values(16384);
    for (size_t i = 0; i < values.size(); ++i) {
        // Values near the 32-bit minimum give the longest decimal text, so this 16384-entry colour
        // file is about the largest the writer produces.
        values[i] = -2147483647 + static_cast<int32_t>(i);
    }
    const std::string large = folder.file("large.lut");
    {
        LutFile writer;
        ASSERT_EQ(
            writer.writeColorLut(large.c_str(), channelOver(values, 0), channelOver(values, 1), channelOver(values, 2)),
            0);
    }
    // The test only means something if this worst case fits under the cap.
    ASSERT_LT(readFile(large).size(), LutFile::MaxFileBytes);
    LutChannel r = emptyChannel(16384), g = emptyChannel(16384), b = emptyChannel(16384);
    LutFile reader;
    EXPECT_EQ(reader.readColorLut(large.c_str(), &r, &g, &b), 0);
    EXPECT_EQ(valuesOf(b), values);
    freeLutValues(r);
    freeLutValues(g);
    freeLutValues(b);

    const std::string head = withCrLf("[gray]\nnrOfElements=1;\n0,5;\n");
    const std::string huge = folder.file("huge.lut");
    for (const size_t size : {LutFile::MaxFileBytes, LutFile::MaxFileBytes + 1}) {
        SCOPED_TRACE(size);
        // '#' padding makes the file exactly size bytes long: a file of MaxFileBytes bytes must
        // read, and one byte more must fail.
        writeFile(huge, head + std::string(size - head.size(), '#'));
        LutChannel channel = emptyChannel(16);
        EXPECT_EQ(reader.readChannel(huge.c_str(), &channel, "[gray]"), size <= LutFile::MaxFileBytes ? 0 : -1);
        freeLutValues(channel);
    }
}

TEST(LutFile, KneeFilesWriteTwelveDecimalsAndReadBack) {
    TemporaryFolder folder;
    // One third cannot be printed exactly in twelve decimals, so it is checked with a 1e-12
    // tolerance, while the other values round-trip exactly.
    double red[] = {0.0, 0.5}, green[] = {1.25, -2.0}, blue[] = {1.0 / 3.0, 1000.0};
    auto knee = [](double* values) {
        KneeLutChannel channel;
        channel.values = values;
        channel.number = 2;
        return channel;
    };
    const std::string path = folder.file("knee.lut");
    LutFile writer;
    ASSERT_EQ(writer.writeColorKneeLut(path.c_str(), knee(red), knee(green), knee(blue)), 0);
    ASSERT_EQ(writer.close(), 0);
    EXPECT_EQ(readFile(path), golden("knee.lut"));

    KneeLutChannel r, g, b;
    r.number = g.number = b.number = 2;
    LutFile reader;
    ASSERT_EQ(reader.readColorKneeLut(path.c_str(), &r, &g, &b), 0);
    EXPECT_EQ(r.values[1], 0.5);
    EXPECT_EQ(g.values[1], -2.0);
    EXPECT_NEAR(b.values[0], 1.0 / 3.0, 1e-12);
    EXPECT_EQ(b.values[1], 1000.0);
    freeLutValues(r);
    freeLutValues(g);
    freeLutValues(b);

    const std::string single = folder.file("knee10.lut");
    // A single-channel knee file with the given section name; the expected text shows the header
    // comment, blank lines and twelve decimals on each value.
    ASSERT_EQ(writer.writeKneeLut(single.c_str(), knee(red), "[knee]"), 0);
    ASSERT_EQ(writer.close(), 0);
    EXPECT_EQ(readFile(single),
              withCrLf("# KneeLut data file v1.0\n\n[knee]\n\n0,0.000000000000;\n1,0.500000000000;\n"));
    KneeLutChannel negative;
    // A negative entry count is refused.
    negative.number = -1;
    EXPECT_EQ(reader.readKneeChannel(single.c_str(), &negative, "[knee]"), -1);
}

TEST(LutFile, RawFileAndKeyLines) {
    TemporaryFolder folder;
    const std::string path = folder.file("raw.lut");
    const int32_t values[] = {7, -8};
    LutFile file;
    ASSERT_EQ(file.writeRawLut(path.c_str(), "# raw\n", values, 2), 0);
    ASSERT_EQ(file.close(), 0);
    // The header goes out as given, followed by an nrOfElements key and one "index,value;" line
    // per entry, with every LF written as CR LF.
    EXPECT_EQ(readFile(path), withCrLf("# raw\nnrOfElements=2;\n0,7;\n1,-8;\n"));

    ASSERT_TRUE(file.openForRead(path.c_str(), true));
    int32_t count = 0;
    // "='" is passed as the separator set used for key lines in these calls.
    EXPECT_EQ(file.readIntKey("nrOfElements", &count, "='"), 0);
    EXPECT_EQ(count, 2);
    int32_t missing = 5;
    EXPECT_EQ(file.readIntKey("gamma", &missing, "='"), -1);
    // A missing key returns -1 and also sets the output to 0, overwriting the 5 it held before.
    EXPECT_EQ(missing, 0);
    char text[LutFile::ValueSize];
    // A missing key leaves the text "Error" in the buffer rather than an empty string.
    file.findKeyValue("gamma", text, "='");
    EXPECT_STREQ(text, "Error");
}

TEST(LutFile, FilesThatCannotBeOpenedOrWritten) {
    TemporaryFolder folder;
    const std::string directory = folder.file("tables");
    ASSERT_EQ(mkdir(directory.c_str(), 0700), 0);
    // exists reports false for a directory, for a missing path and for a null pointer.
    EXPECT_FALSE(LutFile::exists(directory.c_str()));
    EXPECT_FALSE(LutFile::exists(folder.file("none.lut").c_str()));
    EXPECT_FALSE(LutFile::exists(nullptr));

    LutFile file;
    LutChannel channel = emptyChannel(16);
    EXPECT_EQ(file.readChannel(directory.c_str(), &channel, "[gray]"), -1);
    EXPECT_EQ(file.readChannel(folder.file("none.lut").c_str(), &channel, "[gray]"), -1);

    std::vector<int32_t> values(4096, 1);
    // Writing fails both for a directory and for a path whose parent folder does not exist.
    EXPECT_EQ(file.writeGrayLut(directory.c_str(), channelOver(values, 3)), -1);
    EXPECT_EQ(file.writeGrayLut(folder.file("missing/x.lut").c_str(), channelOver(values, 3)), -1);
    const std::string deviceFull = folder.file("full.lut");
    ASSERT_EQ(symlink("/dev/full", deviceFull.c_str()), 0);
    // /dev/full refuses every write with a "no space" error, so a -1 here shows writeGrayLut
    // reports failed writes and not only failed opens.
    EXPECT_EQ(file.writeGrayLut(deviceFull.c_str(), channelOver(values, 3)), -1);
    file.close();
}

} // namespace
