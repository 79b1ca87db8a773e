/*
 * Keeps images as RGBA8 bytes on the CPU, made in code or decoded from a file, and counts their
 * changes in a version number. SetPixels raises the version itself but SetPixel does not, so a run
 * of SetPixel calls needs one Apply at the end. Load decodes through ReadRgbaFile, which checks
 * the sizes before decoding, and returns the checkerboard on failure, so its callers get a texture
 * either way.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <cstring>

#include "platform/core/files.h"
#include "platform/core/log.h"

#include <stb/stb_image.h>

namespace portolan {
namespace {
Texture::ReleaseHook g_textureReleaseHook = nullptr;
}

void Texture::SetReleaseHook(ReleaseHook hook) {
    g_textureReleaseHook = hook;
}

Texture::~Texture() {
    // A handle of 0 means there is nothing on the GPU to release.
    if (gpuHandle && g_textureReleaseHook) g_textureReleaseHook(gpuHandle);
}

// Sizes below 1 become 1, and the pixels start as opaque white. pixels_ is sized from the clamped
// members, which works because they are declared before it.
Texture::Texture(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), pixels_(size_t(width_) * size_t(height_) * 4, 255) {}

// A null rgba leaves the texture white; otherwise it must hold 4 bytes for each pixel of the
// clamped size.
std::shared_ptr<Texture> Texture::FromPixels(int width, int height, const uint8_t* rgba) {
    auto t = std::make_shared<Texture>(width, height);
    if (rgba) t->SetPixels(rgba);
    return t;
}

std::shared_ptr<Texture> Texture::SolidColor(const Color& color, int width, int height) {
    auto t = std::make_shared<Texture>(width, height);
    for (int y = 0; y < t->height(); ++y)
        for (int x = 0; x < t->width(); ++x)
            t->SetPixel(x, y, color);
    t->Apply();
    return t;
}

std::shared_ptr<Texture> Texture::Missing() {
    auto t = std::make_shared<Texture>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            t->SetPixel(x, y, ((x / 8 + y / 8) % 2) ? Color(1, 0, 1, 1) : Color(0, 0, 0, 1));
    t->filter = Filter::Nearest;
    t->SetName("missing");
    t->Apply();
    return t;
}

std::vector<std::uint8_t> Texture::ReadRgbaFile(const std::string& path, bool flipRows, int& width, int& height,
                                                std::string& error) {
    // 64 MiB, which also keeps the byte count within the int that stb_image takes.
    constexpr std::size_t kMaxFileBytes = 64u << 20;
    const Files::ReadResult file = Files::ReadBounded(path, kMaxFileBytes);
    if (file.status != Files::ReadStatus::Ok) {
        error = file.error;
        return {};
    }
    const auto* bytes = reinterpret_cast<const stbi_uc*>(file.bytes.data());
    const int size = int(file.bytes.size());
    int w = 0, h = 0, channels = 0;
    // The header alone first: a picture claiming huge sides is refused before any memory is taken.
    if (!stbi_info_from_memory(bytes, size, &w, &h, &channels)) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "not a picture";
        return {};
    }
    // At the limit, 8192 x 8192 pixels of 4 bytes decode to 256 MiB.
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) {
        error = "picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels is too large";
        return {};
    }
    // This setting outlives the call inside stb_image, so it is set both ways before each decode
    // and not left as an earlier call had it.
    stbi_set_flip_vertically_on_load(flipRows ? 1 : 0);
    unsigned char* data = stbi_load_from_memory(bytes, size, &w, &h, &channels, 4);
    if (!data) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "unknown";
        return {};
    }
    std::vector<std::uint8_t> rgba(data, data + std::size_t(w) * std::size_t(h) * 4);
    stbi_image_free(data);
    // The caller's width and height are written only on success; the failing paths leave them as
    // they were.
    width = w;
    height = h;
    return rgba;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    int w = 0, h = 0;
    std::string error;
    // GL's first row is the bottom one.
    const std::vector<std::uint8_t> rgba = ReadRgbaFile(path, true, w, h, error);
    if (rgba.empty()) {
        Log::Error("Texture not loaded: " + path + " (" + error + ")");
        return Missing();
    }
    auto t = FromPixels(w, h, rgba.data());
    t->SetName(path);
    return t;
}

void Texture::SetPixels(const uint8_t* rgba) {
    std::memcpy(pixels_.data(), rgba, pixels_.size());
    ++version_;
}

// Writes outside the picture are ignored, whereas GetPixel clamps to the nearest edge pixel.
void Texture::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    // Adding 0.5 rounds to the nearest byte, as the cast alone would cut down: 0.5 becomes 127.5 +
    // 0.5 = 128.
    auto byte = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    p[0] = byte(c.r);
    p[1] = byte(c.g);
    p[2] = byte(c.b);
    p[3] = byte(c.a);
}

Color Texture::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

} // namespace portolan
