// The colour lookup tables of a one-camera colour applet, started with its
// defaults: four banks a colour written R, G, B bank by bank, the table's
// switch and type deciding what is writable, and the colour files. The
// check bodies the colour applets share; each applet's test adds its own.
#pragma once

#include "OneCameraAppletTest.h"

#include <string>

namespace kelo::features::test {

inline const Lines kColourBanks = {"R_0", "G_0", "B_0", "R_1", "G_1", "B_1", "R_2", "G_2", "B_2", "R_3", "G_3", "B_3"};

template <class Library> class ColourLutTest : public OneCameraAppletTest<Library> {
  protected:
    void SetUp() override {
        OneCameraAppletTest<Library>::SetUp();
        this->start();
    }
    int32_t setEntry(int32_t id, uint32_t value, uint32_t index) {
        IndexedValue record{value, index};
        return this->started->set(id, &record, 0, FG_TYPE_INDEXED_VALUE);
    }
    int32_t setSlice(int32_t id, FieldAccess record) {
        return this->started->set(id, &record, 0, FG_TYPE_FIELD_ACCESS);
    }
    uint64_t bank(const std::string& name, uint32_t index) {
        return kelo::sim::readElement(this->started->board(), "Device1_Process0_LookupTable_" + name + "_LUTcontent", 0,
                                      index)
            .unsignedValue;
    }
    static std::string bankWrite(const std::string& name, const std::string& values) {
        return "Device1_Process0_LookupTable_" + name + "_LUTcontent[0..16383]=" + values;
    }

    // The processing values are writable only with the table switched on and
    // computed by the processor; the custom file only with the type "User
    // file". A value off the switch's range writes nothing.
    void expectSwitchAndTypeDecideWhatIsWritable() {
        const struct {
            int32_t enable, type;
            int32_t processing, customFile;
        } rows[] = {{0, 3, PI_ACCESS_RO, PI_ACCESS_RO},
                    {1, 3, PI_ACCESS_RW, PI_ACCESS_RO},
                    {1, 0, PI_ACCESS_RO, PI_ACCESS_RW},
                    {0, 0, PI_ACCESS_RO, PI_ACCESS_RW}};
        for (const auto& row : rows) {
            ASSERT_EQ(this->set(ids::FG_LUT_ENABLE, row.enable), 0);
            ASSERT_EQ(this->set(ids::FG_LUT_TYPE, row.type), 0);
            // Either order of the two sets ends in the same modes.
            ASSERT_EQ(this->set(ids::FG_LUT_ENABLE, row.enable), 0);
            for (int32_t id : {ids::FG_PROCESSING_OFFSET, ids::FG_PROCESSING_GAIN, ids::FG_PROCESSING_GAMMA,
                               ids::FG_PROCESSING_INVERT}) {
                EXPECT_EQ(this->node(id)->access, row.processing) << row.enable << "/" << row.type << " " << id;
            }
            EXPECT_EQ(this->node(ids::FG_LUT_CUSTOM_FILE)->access, row.customFile) << row.enable << "/" << row.type;
            EXPECT_EQ(this->getInt(ids::FG_LUT_ENABLE, 0), row.enable);
        }
        this->writes();
        ASSERT_EQ(this->set(ids::FG_LUT_ENABLE, 1), 0);
        EXPECT_EQ(this->writes(), Lines{camera("LookupTable_EnableLUT_Value=1")});
        EXPECT_EQ(this->set(ids::FG_LUT_ENABLE, 2), -6000);
        EXPECT_EQ(this->writes(), Lines{});
    }

    // The inverted curve in the twelve banks, in order; 14 bits in, 16 out.
    void expectTheProcessorWritesItsTwelveBanksInOrder() {
        ASSERT_EQ(this->set(ids::FG_PROCESSING_INVERT, 1), 0);
        const Lines lines = this->writes();
        ASSERT_EQ(lines.size(), kColourBanks.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].rfind(bankWrite(kColourBanks[i], "65535,65531,65527,65523,"), 0), 0u) << lines[i];
        }
        for (const std::string& name : kColourBanks) {
            EXPECT_EQ(bank(name, 16383), 0u) << name;
        }
        EXPECT_EQ(this->getInt(ids::FG_LUT_IN_BITS, 0), 14);
        EXPECT_EQ(this->getInt(ids::FG_LUT_OUT_BITS, 0), 16);
    }

    // A file saved with the colours in order loads as the user's table into
    // a fresh applet, bank by bank.
    void expectColourFilesRoundTrip() {
        ASSERT_EQ(setEntry(ids::FG_LUT_VALUE_RED, 65535, 1), 0);
        ASSERT_EQ(setEntry(ids::FG_LUT_VALUE_BLUE, 777, 16383), 0);
        const std::string path = this->folder.file("colours.lut");
        ASSERT_EQ(this->started->set(ids::FG_LUT_SAVE_FILE, path.c_str(), 0, FG_TYPE_CHAR_BUFFER), 0);
        const std::string file = kelo::testing::readBytes(path);
        const size_t red = file.find("[red]");
        const size_t green = file.find("[green]");
        const size_t blue = file.find("[blue]");
        EXPECT_LT(red, green);
        EXPECT_LT(green, blue);
        EXPECT_NE(blue, std::string::npos);

        this->started.reset();
        this->start();
        ASSERT_EQ(this->set(ids::FG_LUT_TYPE, 0), 0);
        this->writes();
        ASSERT_EQ(this->started->set(ids::FG_LUT_CUSTOM_FILE, path.c_str(), 0, FG_TYPE_CHAR_BUFFER), 0);
        const Lines lines = this->writes();
        ASSERT_EQ(lines.size(), kColourBanks.size());
        EXPECT_EQ(lines[0], bankWrite("R_0", "0,65535,0,0,...@0"));
        EXPECT_EQ(this->cache().lookupTable().FG_LUT_VALUE_BLUE[16383], 777);
        EXPECT_EQ(bank("B_3", 16383), 777u);
    }
};

} // namespace kelo::features::test
