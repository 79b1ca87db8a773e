/*
 * Checks that decoding a picture file to RGBA accepts an ordinary PNG and refuses paths that do
 * not hold one. The inputs are made in a temporary folder first: a real PNG, a bare header, junk
 * bytes, a folder and a FIFO. One loop then reads each path and expects either pixels with no
 * error text, or no pixels and an error text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <stb/stb_image_write.h>

#include "platform/render/texture.h"
#include "support/temp_dir.h"

namespace portolan {
namespace {

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // test reads it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A PNG header whose picture claims sides of `side` pixels, followed by nothing.
std::vector<std::uint8_t> PngClaiming(std::uint32_t side) {
    std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // Width, then height, both big-endian: 100000 becomes 00 01 86 A0 twice.
    for (int k = 0; k < 2; ++k)
        for (int shift = 24; shift >= 0; shift -= 8)
            b.push_back(std::uint8_t(side >> shift));
    for (std::uint8_t v : {8, 6, 0, 0, 0, 0, 0, 0, 0})
        b.push_back(v); // 8-bit RGBA, then a CRC that stb does not check
    return b;
}

TEST(TextureFileTest, PicturesAreReadOnlyFromRegularFilesOfSaneSize) {
    testing::TempDir dir;
    const auto at = [&](const char* name) { return (dir.path() / name).string(); };
    const std::uint8_t pixels[4 * 3 * 2] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                            9,   9, 9, 255, 8, 8,   8, 255, 7, 7, 7,   255};
    // The last argument is the row stride: 3 pixels of 4 bytes make 12.
    ASSERT_NE(stbi_write_png(at("good.png").c_str(), 3, 2, 4, pixels, 12), 0);
    WriteBytes(at("huge.png"), PngClaiming(100000));
    WriteBytes(at("noise.png"), {1, 2, 3, 4, 5});
    std::filesystem::create_directory(at("folder.png"));
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so a
    // reader that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo(at("fifo.png").c_str(), 0644), 0);
    struct Case {
        const char* name;
        bool ok;
    };
    for (const Case& c : {Case{"good.png", true}, Case{"huge.png", false}, Case{"noise.png", false},
                          Case{"folder.png", false}, Case{"fifo.png", false}, Case{"missing.png", false}}) {
        SCOPED_TRACE(c.name);
        int w = 0, h = 0;
        std::string error;
        const std::vector<std::uint8_t> rgba = Texture::ReadRgbaFile(at(c.name), false, w, h, error);
        EXPECT_EQ(!rgba.empty(), c.ok) << error;
        EXPECT_EQ(error.empty(), c.ok) << error;
        if (c.ok) {
            EXPECT_EQ(w, 3);
            EXPECT_EQ(h, 2);
            EXPECT_EQ(rgba[4 * 3], 9) << "first pixel of the second row, rows kept top first";
        }
    }
}

} // namespace
} // namespace portolan
