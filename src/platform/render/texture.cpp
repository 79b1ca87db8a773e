#include "platform/render/texture.h"

#include <algorithm>
#include <cstring>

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
    if (gpuHandle && g_textureReleaseHook) g_textureReleaseHook(gpuHandle);
}

Texture::Texture(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), pixels_(size_t(width_) * size_t(height_) * 4, 255) {}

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

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    stbi_set_flip_vertically_on_load(1); // GL's first row is the bottom one
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        Log::Error("Texture not loaded: " + path + " (" + (stbi_failure_reason() ? stbi_failure_reason() : "unknown") +
                   ")");
        return Missing();
    }
    auto t = FromPixels(w, h, data);
    stbi_image_free(data);
    t->SetName(path);
    return t;
}

void Texture::SetPixels(const uint8_t* rgba) {
    std::memcpy(pixels_.data(), rgba, pixels_.size());
    ++version_;
}

void Texture::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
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
