/*
 * Checks the two flag texture sets, the cloths hung on the models and the pictures shown on the
 * screens, by reading their pixels back. Both sets are reached by path or by enum value, and the
 * tests require both ways to end at the same texture. Hashes of the pixels, collected in a set,
 * show that no two flags share a picture; sample points then compare colours with the national
 * designs and the framed pictures with their cloths. Unknown paths fall back to the Tolvek flag.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "harbor/flag_textures.h"
#include "platform/core/log.h"
#include "platform/render/texture.h"
#include "support/engine_fixture.h"

namespace portolan::testing {
namespace {

// Colour at a point of the cloth: u from the hoist, v from the top.
Color At(const Texture& t, float u, float v) {
    // Row 0 of GetPixel is the bottom one, so v = 0 at the top becomes height - 1. Scaling by size
    // - 1 keeps both ends of the range on the texture.
    return t.GetPixel(int(u * float(t.width() - 1)), int((1 - v) * float(t.height() - 1)));
}

bool Near(const Color& a, const Color& b, float tolerance = 0.08f) {
    return std::fabs(a.r - b.r) < tolerance && std::fabs(a.g - b.g) < tolerance && std::fabs(a.b - b.b) < tolerance;
}

TEST(FlagTexturesTest, EveryFlagHasItsOwnTextureUnderItsPath) {
    // Pictures told apart by a hash of their pixels.
    std::set<uint64_t> pictures;
    // Each byte is mixed in by exclusive or and a multiplication, so the order of the pixels
    // counts as well as their values. The unsigned product wraps by definition.
    auto hash = [](const std::vector<uint8_t>& px) {
        uint64_t h = 1469598103934665603ull;
        for (uint8_t b : px)
            h = (h ^ b) * 1099511628211ull;
        return h;
    };
    // The flags have the values 0 to 29; a picture used twice would leave fewer than 30 hashes in
    // the set.
    for (int i = 0; i < 30; ++i) {
        const FlagsEnum flag = FlagsEnum(i);
        const std::string path = "FlagsTextures/" + std::string(ToString(flag));
        ASSERT_TRUE(FlagTextures::Has(path)) << path;
        auto t = FlagTextures::Load(path);
        EXPECT_EQ(t, FlagTextures::Get(flag));
        EXPECT_EQ(t->name(), path);
        pictures.insert(hash(t->pixels()));
        EXPECT_EQ(Parse<FlagsEnum>(ToString(flag)), flag);
    }
    EXPECT_EQ(pictures.size(), 30u);
}

TEST(FlagTexturesTest, NationalFlagsFollowTheirDesigns) {
    const Color white(1, 1, 1);
    // The points lie inside a stripe or a cross arm, away from the borders: for Germany v = 0.15,
    // 0.5 and 0.85 hit one of the three bands each.
    struct Probe {
        FlagsEnum flag;
        float u, v;
        Color expected;
    } probes[] = {
        {FlagsEnum::Germany, 0.5f, 0.15f, Color(0.07f, 0.07f, 0.07f)},
        {FlagsEnum::Germany, 0.5f, 0.5f, Color(0.87f, 0, 0)},
        {FlagsEnum::Germany, 0.5f, 0.85f, Color(1, 0.81f, 0)},
        {FlagsEnum::Belgium, 0.15f, 0.5f, Color(0.07f, 0.07f, 0.07f)},
        {FlagsEnum::Belgium, 0.85f, 0.5f, Color(0.94f, 0.2f, 0.25f)},
        {FlagsEnum::Poland, 0.5f, 0.2f, white},
        {FlagsEnum::Ukraine, 0.5f, 0.2f, Color(0, 0.34f, 0.72f)},
        {FlagsEnum::Ukraine, 0.5f, 0.8f, Color(1, 0.84f, 0)},
        {FlagsEnum::Denmark, 0.375f, 0.2f, white}, // the cross's upright near the hoist
        {FlagsEnum::Denmark, 0.8f, 0.2f, Color(0.78f, 0.06f, 0.18f)},
        {FlagsEnum::Czech, 0.1f, 0.5f, Color(0.07f, 0.27f, 0.49f)},
        {FlagsEnum::Greece, 0.1f, 0.1f, Color(0.05f, 0.37f, 0.69f)}, // canton
        {FlagsEnum::Spain, 0.5f, 0.5f, Color(0.95f, 0.75f, 0)},
        {FlagsEnum::UnitedKingdom, 0.5f, 0.5f, Color(0.78f, 0.06f, 0.18f)}, // St George's cross
        {FlagsEnum::UnitedKingdom, 0.03f, 0.25f, Color(0, 0.13f, 0.41f)},
        {FlagsEnum::UnitedKingdom, 0.03f, 0.36f, white}, // the white edge of the cross
    };
    for (const Probe& p : probes) {
        Color c = At(*FlagTextures::Get(p.flag), p.u, p.v);
        EXPECT_TRUE(Near(c, p.expected)) << ToString(p.flag) << " at " << p.u << "," << p.v << ": " << c.r << " " << c.g
                                         << " " << c.b;
    }
}

TEST(FlagTexturesTest, ThePicturesShowEachClothInsideADarkEdge) {
    std::set<uint64_t> pictures;
    for (int i = 0; i < 30; ++i) {
        const FlagsEnum flag = FlagsEnum(i);
        const std::string path = "FlagsSprites/" + std::string(ToString(flag));
        auto picture = FlagSprites::Load(path);
        ASSERT_EQ(picture, FlagSprites::Get(flag)) << path;
        EXPECT_EQ(picture->name(), path);
        ASSERT_EQ(picture->width(), FlagSprites::kWidth);
        const Texture& cloth = *FlagTextures::Get(flag);
        // Inside the edge the picture is the cloth, point for point (up to the resampling).
        int differing = 0;
        for (float u : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f})
            for (float v : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
                // Maps a cloth point into the part inside the frame: u = 0 lands kFrame texels
                // from the left edge, u = 1 as far from the right, and u = 0.5 stays in the
                // middle.
                const float edge = float(FlagSprites::kFrame);
                const float pu = (edge + u * (float(picture->width()) - 2 * edge)) / float(picture->width());
                const float pv = (edge + v * (float(picture->height()) - 2 * edge)) / float(picture->height());
                differing += !Near(At(*picture, pu, pv), At(cloth, u, v), 0.2f);
            }
        EXPECT_LE(differing, 4) << path; // a point may fall on a thin line or stripe edge
        for (Color c : {picture->GetPixel(0, 0), picture->GetPixel(picture->width() - 1, picture->height() / 2)})
            EXPECT_LT(c.r + c.g + c.b, 0.6f) << path << ": the edge is dark";
        uint64_t h = 1469598103934665603ull;
        for (uint8_t b : picture->pixels())
            h = (h ^ b) * 1099511628211ull;
        pictures.insert(h);
    }
    EXPECT_EQ(pictures.size(), 30u);
    LogCapture log;
    EXPECT_EQ(FlagSprites::Load("FlagsSprites/Atlantis"), FlagSprites::Get(FlagsEnum::Tolvek));
    // Germany exists, but under the other set's folder: the whole path has to match, not the
    // flag's name alone.
    EXPECT_EQ(FlagSprites::Load("FlagsTextures/Germany"), FlagSprites::Get(FlagsEnum::Tolvek));
    EXPECT_TRUE(log.Contains("Atlantis"));
}

TEST(FlagTexturesTest, AnUnknownPathGivesTheHouseFlagWithALogLine) {
    LogCapture log;
    auto t = FlagTextures::Load("FlagsTextures/Atlantis");
    EXPECT_EQ(t, FlagTextures::Get(FlagsEnum::Tolvek));
    EXPECT_TRUE(log.Contains("Atlantis"));
    // Falling back must not enter the unknown path among the known ones.
    EXPECT_FALSE(FlagTextures::Has("FlagsTextures/Atlantis"));
    EXPECT_EQ(ToString(FlagsEnum(31)), "");
}

} // namespace
} // namespace portolan::testing
