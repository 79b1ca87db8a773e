// portolan-icongen: draws the game's icon (a compass rose on a sea-blue tile) at the sizes a desktop
// asks for. The pictures in content/Icons are committed; the `icongen` target rebuilds them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

struct Rgba {
    float r, g, b, a;
};

struct Point {
    float x, y;
};

constexpr float kPi = 3.14159265358979f;

// Signed area test: is p inside the triangle abc (either winding)?
bool InTriangle(Point p, Point a, Point b, Point c) {
    auto side = [](Point p1, Point p2, Point p3) {
        return (p1.x - p3.x) * (p2.y - p3.y) - (p2.x - p3.x) * (p1.y - p3.y);
    };
    float d1 = side(p, a, b), d2 = side(p, b, c), d3 = side(p, c, a);
    bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

bool InRoundedSquare(Point p, float half, float radius) {
    float qx = std::fabs(p.x) - (half - radius), qy = std::fabs(p.y) - (half - radius);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) <= radius;
}

// One arm of the rose: two halves, lit and shaded, from the centre to the tip at `angle` (0 = north).
bool InArm(Point p, float angle, float length, float halfWidth, bool* litHalf) {
    Point tip{std::sin(angle) * length, -std::cos(angle) * length};
    Point left{std::sin(angle - kPi / 2) * halfWidth, -std::cos(angle - kPi / 2) * halfWidth};
    Point right{-left.x, -left.y};
    Point centre{0, 0};
    if (InTriangle(p, centre, tip, left)) {
        *litHalf = true;
        return true;
    }
    if (InTriangle(p, centre, tip, right)) {
        *litHalf = false;
        return true;
    }
    return false;
}

// The colour of the icon at p, in a square of side 1 centred on the origin (y grows downward).
Rgba Sample(Point p) {
    if (!InRoundedSquare(p, 0.48f, 0.11f)) return {0, 0, 0, 0};
    float t = p.y + 0.5f; // 0 at the top, 1 at the bottom
    Rgba colour{0.12f + 0.0f * t, 0.42f - 0.24f * t, 0.66f - 0.34f * t, 1};
    float r = std::sqrt(p.x * p.x + p.y * p.y);
    if (r > 0.335f && r < 0.365f) colour = {0.93f, 0.74f, 0.30f, 1}; // brass ring
    bool lit = false;
    for (int i = 0; i < 4; ++i) // the short diagonal points under the long ones
        if (InArm(p, kPi / 4 + i * kPi / 2, 0.27f, 0.06f, &lit))
            colour = lit ? Rgba{0.80f, 0.86f, 0.92f, 1} : Rgba{0.55f, 0.64f, 0.74f, 1};
    for (int i = 0; i < 4; ++i)
        if (InArm(p, i * kPi / 2, 0.43f, 0.085f, &lit)) {
            if (i == 0)
                colour = lit ? Rgba{0.95f, 0.33f, 0.27f, 1} : Rgba{0.72f, 0.16f, 0.14f, 1}; // north in red
            else
                colour = lit ? Rgba{0.98f, 0.98f, 0.96f, 1} : Rgba{0.78f, 0.82f, 0.86f, 1};
        }
    if (r < 0.035f) colour = {0.93f, 0.74f, 0.30f, 1};
    return colour;
}

std::vector<unsigned char> Draw(int size) {
    constexpr int kSub = 6; // samples per pixel side, for smooth edges at every size
    std::vector<unsigned char> pixels(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    Point p{(x + (sx + 0.5f) / kSub) / size - 0.5f, (y + (sy + 0.5f) / kSub) / size - 0.5f};
                    Rgba c = Sample(p);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            unsigned char* out = &pixels[(static_cast<size_t>(y) * size + x) * 4];
            auto channel = [&](float premultiplied) {
                return static_cast<unsigned char>(std::lround(a > 0 ? 255.0f * premultiplied / a : 0));
            };
            out[0] = channel(r);
            out[1] = channel(g);
            out[2] = channel(b);
            out[3] = static_cast<unsigned char>(std::lround(255.0f * a / (kSub * kSub)));
        }
    return pixels;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != "--out") {
        std::fprintf(stderr, "usage: portolan-icongen --out FOLDER\n");
        return 2;
    }
    const std::string folder = argv[2];
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        std::vector<unsigned char> pixels = Draw(size);
        std::string path = folder + "/portolan-" + std::to_string(size) + ".png";
        if (!stbi_write_png(path.c_str(), size, size, 4, pixels.data(), size * 4)) {
            std::fprintf(stderr, "portolan-icongen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
