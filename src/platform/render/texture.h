#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/color.h"

namespace portolan {

/// An RGBA8 image kept on the CPU; the renderer uploads it to the GPU when it first draws it and
/// again after every change. Headless runs never upload.
class Texture {
public:
    enum class Filter { Linear, Nearest };
    enum class Wrap { Repeat, Clamp };

    Texture(int width, int height);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    /// Called with gpuHandle when a texture that was uploaded dies; the GL backend installs it.
    using ReleaseHook = void (*)(uint32_t handle);
    static void SetReleaseHook(ReleaseHook hook);
    static std::shared_ptr<Texture> FromPixels(int width, int height, const uint8_t* rgba);
    static std::shared_ptr<Texture> SolidColor(const Color& color, int width = 4, int height = 4);
    /// Loads a PNG/JPEG file; on failure logs and returns a magenta-and-black checkerboard, so a
    /// missing picture is plainly visible.
    static std::shared_ptr<Texture> Load(const std::string& path);
    static std::shared_ptr<Texture> Missing();
    /// Decodes a PNG/JPEG file to RGBA rows (bottom row first when flipRows), after checking that
    /// it is a regular file of sane size whose picture is at most kMaxImageSide on each side.
    /// Empty with `error` filled otherwise.
    static std::vector<std::uint8_t> ReadRgbaFile(const std::string& path, bool flipRows, int& width, int& height,
                                                  std::string& error);
    static constexpr int kMaxImageSide = 8192;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    void SetPixels(const uint8_t* rgba);
    /// Direct access for bulk writers (font atlases); call Apply() afterwards.
    std::vector<uint8_t>& MutablePixels() { return pixels_; }
    void SetPixel(int x, int y, const Color& c);
    Color GetPixel(int x, int y) const;
    /// Marks the pixels changed after a batch of SetPixel calls.
    void Apply() { ++version_; }
    uint64_t version() const { return version_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    Filter filter = Filter::Linear;
    Wrap wrap = Wrap::Repeat;
    bool mipmaps = true;

    /// GPU-side state owned by the renderer backend.
    uint32_t gpuHandle = 0;
    uint64_t gpuVersion = 0;

private:
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
    std::string name_;
};

} // namespace portolan
