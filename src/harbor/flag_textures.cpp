#include "harbor/flag_textures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "platform/core/log.h"
#include "platform/math/color.h"
#include "platform/render/texture.h"

namespace portolan {

namespace {

// A flag is a colour for every point (u, v) of the cloth: u from the hoist (0) to the fly (1),
// v from the top (0) to the bottom (1).
using Design = std::function<Color(float u, float v)>;

Color Hex(uint32_t rgb) {
    return Color::FromBytes(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb));
}

Design Horizontal(std::vector<Color> bands, std::vector<float> weights = {}) {
    if (weights.empty()) weights.assign(bands.size(), 1.0f);
    float total = 0;
    for (float w : weights)
        total += w;
    return [=](float, float v) {
        float edge = 0;
        for (size_t i = 0; i < bands.size(); ++i) {
            edge += weights[i] / total;
            if (v < edge) return bands[i];
        }
        return bands.back();
    };
}

Design Vertical(std::vector<Color> bands) {
    return [=](float u, float) {
        size_t i = size_t(u * float(bands.size()));
        return bands[i < bands.size() ? i : bands.size() - 1];
    };
}

// Nordic cross: the upright sits toward the hoist. Widths in parts of the height.
Design Nordic(Color field, Color cross, float crossWidth, Color border = Color::Clear(), float borderWidth = 0) {
    return [=](float u, float v) {
        const float aspect = 1.5f;
        float x = u * aspect, y = v; // in units of the height
        float cx = 0.56f, cy = 0.5f; // centre of the cross
        float dx = std::fabs(x - cx), dy = std::fabs(y - cy);
        float inner = crossWidth * 0.5f, outer = inner + borderWidth;
        if (dx < inner || dy < inner) return cross;
        if (border.a > 0 && (dx < outer || dy < outer)) return border;
        return field;
    };
}

enum class Mark { DoubleCross, Cross, Mountain };

// A small emblem (a shield) drawn over a design, centred at (cu, cv) in cloth units.
Design WithShield(Design base, float cu, float cv, float halfW, float halfH, Color shield, Color rim, Color mark,
                  Mark kind) {
    return [=](float u, float v) {
        float x = (u - cu) / halfW, y = (v - cv) / halfH; // -1 ... 1
        // Square top, rounded point at the bottom.
        bool inside = std::fabs(x) <= 1 && y >= -1 && (y <= 0.2f || x * x + (y - 0.2f) * (y - 0.2f) / 0.64f <= 1);
        if (!inside) return base(u, v);
        bool edge = std::fabs(x) > 0.82f || y < -0.85f || (y > 0.2f && x * x + (y - 0.2f) * (y - 0.2f) / 0.64f > 0.7f);
        if (edge) return rim;
        bool drawn = false;
        if (kind == Mark::Mountain) {
            // Three white peaks over two wavy lines of water.
            float peak =
                0.55f - 1.6f * std::min({std::fabs(x), std::fabs(x - 0.45f) + 0.25f, std::fabs(x + 0.45f) + 0.25f});
            bool water = std::fabs(y - 0.45f - 0.05f * std::sin(x * 12)) < 0.06f ||
                         std::fabs(y - 0.65f - 0.05f * std::sin(x * 12)) < 0.06f;
            drawn = (y > -peak && y < 0.35f) || water;
        } else {
            bool upright = std::fabs(x) < 0.14f && y > -0.7f && y < 0.6f;
            bool bars = kind == Mark::DoubleCross ? (std::fabs(y + 0.35f) < 0.1f && std::fabs(x) < 0.45f) ||
                                                        (std::fabs(y + 0.02f) < 0.1f && std::fabs(x) < 0.6f)
                                                  : std::fabs(y + 0.15f) < 0.13f && std::fabs(x) < 0.6f;
            drawn = upright || bars;
        }
        return drawn ? mark : shield;
    };
}

float Cross2(float ax, float ay, float bx, float by) {
    return ax * by - ay * bx;
}

Design UnionFlag() {
    const Color blue = Hex(0x012169), red = Hex(0xC8102E), white = Color::White();
    return [=](float u, float v) {
        const float aspect = 2.0f;                     // drawn on a 3:2 cloth, measured as 2:1
        float x = (u - 0.5f) * aspect, y = (v - 0.5f); // x in -1 ... 1, y in -0.5 ... 0.5
        float ax = std::fabs(x), ay = std::fabs(y);
        // St George's cross, white border.
        // St George's cross is a fifth of the height wide, with a fifteenth of white either side.
        if (ax < 0.1f || ay < 0.1f) return red;
        if (ax < 1.0f / 6.0f || ay < 1.0f / 6.0f) return white;
        // Saltires along the diagonals: distance from the line y = x / 2 in the folded quarter.
        float d = std::fabs(Cross2(1.0f, 0.5f, ax, ay)) / std::sqrt(1.25f);
        // The red saltire is offset (counterchanged): above the diagonal on the hoist side.
        bool hoistSide = x < 0;
        bool upper = y < 0;
        float signedSide = Cross2(1.0f, 0.5f, ax, ay); // > 0 above the diagonal in the folded quarter
        bool redSide = (hoistSide == upper) ? signedSide > 0 : signedSide < 0;
        if (d < 0.065f && redSide) return red;
        if (d < 0.1f) return white;
        return blue;
    };
}

Design GreekFlag() {
    const Color blue = Hex(0x0D5EAF), white = Color::White();
    return [=](float u, float v) {
        int stripe = int(v * 9.0f);
        // Canton: five stripes high, square.
        float cantonH = 5.0f / 9.0f, cantonW = cantonH / 1.5f;
        if (u < cantonW && v < cantonH) {
            float cu = u / cantonW, cv = v / cantonH;
            bool cross = std::fabs(cu - 0.5f) < 0.1f || std::fabs(cv - 0.5f) < 0.1f;
            return cross ? white : blue;
        }
        return stripe % 2 == 0 ? blue : white;
    };
}

Design CzechFlag() {
    const Color white = Color::White(), red = Hex(0xD7141A), blue = Hex(0x11457E);
    return [=](float u, float v) {
        // The wedge reaches half the length.
        float halfSpan = 0.5f - u; // wedge half-height at u, in parts of the height
        if (u < 0.5f && std::fabs(v - 0.5f) < halfSpan) return blue;
        return v < 0.5f ? white : red;
    };
}

// The house flag: a deep teal cloth with a gold band on the diagonal and a white compass star.
Design TolvekFlag() {
    const Color teal = Hex(0x0B4F5C), gold = Hex(0xE8B33A), white = Color::White();
    return [=](float u, float v) {
        float x = (u - 0.5f) * 1.5f, y = v - 0.5f;
        float r = std::sqrt(x * x + y * y);
        float a = std::atan2(y, x);
        // Eight-pointed star: long points on the axes, short on the diagonals.
        float spikes = std::pow(std::fabs(std::cos(2.0f * a)), 8.0f);
        float reach = 0.12f + 0.22f * spikes;
        if (r < reach * (1.0f - 0.15f * std::fabs(std::sin(4.0f * a)))) return white;
        if (std::fabs(v - (1.0f - u)) < 0.09f) return gold;
        return teal;
    };
}

Design Stripes(Color a, Color b, int count) {
    return [=](float u, float) { return int(u * float(count)) % 2 == 0 ? a : b; };
}

// Club flags in their colours only, with a plain badge disc.
Design ClubFlag(Design field, Color disc, Color ring) {
    return [=](float u, float v) {
        float x = (u - 0.5f) * 1.5f, y = v - 0.5f;
        float r = std::sqrt(x * x + y * y);
        if (r < 0.16f) return disc;
        if (r < 0.2f) return ring;
        return field(u, v);
    };
}

Design DesignOf(FlagsEnum flag) {
    const Color white = Color::White(), black = Hex(0x111111);
    switch (flag) {
    case FlagsEnum::Tolvek:
        return TolvekFlag();
    case FlagsEnum::Austria:
        return Horizontal({Hex(0xC8102E), white, Hex(0xC8102E)});
    case FlagsEnum::Belgium:
        return Vertical({black, Hex(0xFDDA24), Hex(0xEF3340)});
    case FlagsEnum::Bulgaria:
        return Horizontal({white, Hex(0x00966E), Hex(0xD62612)});
    case FlagsEnum::Czech:
        return CzechFlag();
    case FlagsEnum::Denmark:
        return Nordic(Hex(0xC8102E), white, 0.14f);
    case FlagsEnum::Finland:
        return Nordic(white, Hex(0x002F6C), 0.28f);
    case FlagsEnum::Germany:
        return Horizontal({black, Hex(0xDD0000), Hex(0xFFCE00)});
    case FlagsEnum::Greece:
        return GreekFlag();
    case FlagsEnum::Hungary:
        return Horizontal({Hex(0xCE2939), white, Hex(0x477050)});
    case FlagsEnum::Iceland:
        return Nordic(Hex(0x02529C), Hex(0xDC1E35), 0.12f, white, 0.05f);
    case FlagsEnum::Ireland:
        return Vertical({Hex(0x169B62), white, Hex(0xFF883E)});
    case FlagsEnum::Lithuania:
        return Horizontal({Hex(0xFDB913), Hex(0x006A44), Hex(0xC1272D)});
    case FlagsEnum::Norway:
        return Nordic(Hex(0xBA0C2F), Hex(0x00205B), 0.12f, white, 0.06f);
    case FlagsEnum::Poland:
        return Horizontal({white, Hex(0xDC143C)});
    case FlagsEnum::Romania:
        return Vertical({Hex(0x002B7F), Hex(0xFCD116), Hex(0xCE1126)});
    case FlagsEnum::Serbia:
        return WithShield(Horizontal({Hex(0xC6363C), Hex(0x0C4076), white}), 0.33f, 0.47f, 0.09f, 0.2f, Hex(0xC6363C),
                          Hex(0xEDB92E), white, Mark::Cross);
    case FlagsEnum::Slovakia:
        return WithShield(Horizontal({white, Hex(0x0B4EA2), Hex(0xEE1C25)}), 0.3f, 0.5f, 0.11f, 0.26f, Hex(0xEE1C25),
                          white, white, Mark::DoubleCross);
    case FlagsEnum::Slovenia:
        return WithShield(Horizontal({white, Hex(0x005DA4), Hex(0xED1C24)}), 0.25f, 0.36f, 0.07f, 0.16f, Hex(0x005DA4),
                          Hex(0xED1C24), white, Mark::Mountain);
    case FlagsEnum::Spain:
        return Horizontal({Hex(0xAA151B), Hex(0xF1BF00), Hex(0xAA151B)}, {1, 2, 1});
    case FlagsEnum::Ukraine:
        return Horizontal({Hex(0x0057B7), Hex(0xFFD700)});
    case FlagsEnum::UnitedKingdom:
        return UnionFlag();
    case FlagsEnum::ACMilan:
        return ClubFlag(Stripes(Hex(0xD0021B), black, 7), white, black);
    case FlagsEnum::Arsenal:
        return ClubFlag(Horizontal({Hex(0xEF0107), white, Hex(0xEF0107)}, {2, 1, 2}), Hex(0xEF0107), Hex(0x9C824A));
    case FlagsEnum::Barcelona:
        return ClubFlag(Stripes(Hex(0x004D98), Hex(0xA50044), 7), Hex(0xEDBB00), white);
    case FlagsEnum::Chelsea:
        return ClubFlag(Horizontal({Hex(0x034694), white, Hex(0x034694)}, {3, 1, 3}), white, Hex(0xDBA111));
    case FlagsEnum::Inter:
        return ClubFlag(Stripes(Hex(0x0068A8), black, 7), white, Hex(0xB8A36C));
    case FlagsEnum::Juventus:
        return ClubFlag(Stripes(black, white, 6), Hex(0xC9A227), black);
    case FlagsEnum::Lyon:
        return ClubFlag(
            [=](float u, float v) {
                float d = v - u * 0.66f;
                if (std::fabs(d - 0.1f) < 0.07f) return Hex(0xDA0812);
                if (std::fabs(d + 0.08f) < 0.07f) return Hex(0x14387F);
                return white;
            },
            Hex(0x14387F), Hex(0xDA0812));
    case FlagsEnum::Manchester:
        return ClubFlag(Horizontal({Hex(0xDA291C), black, Hex(0xDA291C)}, {3, 1, 3}), Hex(0xFBE122), black);
    }
    return TolvekFlag();
}

/// The flag's design at W x H, `frame` pixels of dark edge all round (0 for the cloth itself).
std::shared_ptr<Texture> Draw(FlagsEnum flag, int W, int H, int frame, const std::string& name) {
    Design design = DesignOf(flag);
    constexpr int S = 3; // S x S samples per pixel
    const Color edge(0.12f, 0.12f, 0.14f);
    std::vector<uint8_t> rgba(size_t(W) * size_t(H) * 4);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            Color sum(0, 0, 0, 0);
            const bool onFrame = x < frame || y < frame || x >= W - frame || y >= H - frame;
            if (onFrame) {
                sum = edge;
            } else {
                const int w = W - 2 * frame, h = H - 2 * frame;
                for (int sy = 0; sy < S; ++sy)
                    for (int sx = 0; sx < S; ++sx) {
                        float u = (float(x - frame) + (float(sx) + 0.5f) / S) / float(w);
                        float v = (float(y - frame) + (float(sy) + 0.5f) / S) / float(h);
                        Color c = design(u, v);
                        c.a = 1;
                        sum = sum + c;
                    }
                sum = sum * (1.0f / float(S * S));
            }
            // Texture rows run bottom-up in uv space: v = 0 is the top of the cloth.
            size_t i = (size_t(H - 1 - y) * size_t(W) + size_t(x)) * 4;
            rgba[i] = uint8_t(Mathf::Clamp01(sum.r) * 255.0f + 0.5f);
            rgba[i + 1] = uint8_t(Mathf::Clamp01(sum.g) * 255.0f + 0.5f);
            rgba[i + 2] = uint8_t(Mathf::Clamp01(sum.b) * 255.0f + 0.5f);
            rgba[i + 3] = 255;
        }
    auto texture = Texture::FromPixels(W, H, rgba.data());
    texture->SetName(name);
    texture->wrap = Texture::Wrap::Clamp;
    return texture;
}

std::shared_ptr<Texture> Draw(FlagsEnum flag) {
    return Draw(flag, FlagTextures::kWidth, FlagTextures::kHeight, 0, FlagTextures::PathOf(flag));
}

const std::map<std::string, std::shared_ptr<Texture>>& FlagTextureRegistry() {
    static const std::map<std::string, std::shared_ptr<Texture>> registry = [] {
        std::map<std::string, std::shared_ptr<Texture>> r;
        for (int i = 0; i < EnumValueCount(FlagsEnum{}); ++i)
            r[FlagTextures::PathOf(FlagsEnum(i))] = Draw(FlagsEnum(i));
        return r;
    }();
    return registry;
}

} // namespace

std::string FlagTextures::PathOf(FlagsEnum flag) {
    return std::string(kPathPrefix) + std::string(ToString(flag));
}

bool FlagTextures::Has(const std::string& path) {
    return FlagTextureRegistry().count(path) > 0;
}

std::shared_ptr<Texture> FlagTextures::Load(const std::string& path) {
    auto it = FlagTextureRegistry().find(path);
    if (it != FlagTextureRegistry().end()) return it->second;
    Log::Warning("FlagTextures: no flag \"" + path + "\"; showing the house flag.");
    return FlagTextureRegistry().at(PathOf(FlagsEnum::Tolvek));
}

std::shared_ptr<Texture> FlagTextures::Get(FlagsEnum flag) {
    return Load(PathOf(flag));
}

std::string FlagSprites::PathOf(FlagsEnum flag) {
    return std::string(kPathPrefix) + std::string(ToString(flag));
}

std::shared_ptr<Texture> FlagSprites::Get(FlagsEnum flag) {
    // Drawn on first sight: the flag screen browses them one at a time.
    static std::map<int, std::shared_ptr<Texture>> drawn;
    const int index = int(flag) >= 0 && int(flag) < EnumValueCount(FlagsEnum{}) ? int(flag) : int(FlagsEnum::Tolvek);
    std::shared_ptr<Texture>& picture = drawn[index];
    if (!picture) {
        picture = Draw(FlagsEnum(index), kWidth, kHeight, kFrame, PathOf(FlagsEnum(index)));
        picture->mipmaps = false;
    }
    return picture;
}

std::shared_ptr<Texture> FlagSprites::Load(const std::string& path) {
    if (path.rfind(kPathPrefix, 0) == 0)
        if (auto flag = Parse<FlagsEnum>(path.substr(std::string(kPathPrefix).size()))) return Get(*flag);
    Log::Warning("FlagSprites: no flag picture \"" + path + "\"; showing the house flag.");
    return Get(FlagsEnum::Tolvek);
}

} // namespace portolan
