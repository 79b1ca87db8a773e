#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "common/state_enums.h"

namespace portolan {

class Texture;

/// The 30 flag textures, drawn in code the first time any is asked for and kept under
/// "FlagsTextures/" + member name.
class FlagTextures {
public:
    static constexpr int kWidth = 96;
    static constexpr int kHeight = 64;
    static constexpr const char* kPathPrefix = "FlagsTextures/";

    /// By resource path ("FlagsTextures/Germany"). An unknown path logs and returns the house flag.
    static std::shared_ptr<Texture> Load(const std::string& path);
    static std::shared_ptr<Texture> Get(FlagsEnum flag);
    static std::string PathOf(FlagsEnum flag);
    /// Whether the path names one of the flags.
    static bool Has(const std::string& path);
};

/// The flags' pictures for the screens, "FlagsSprites/" + member name: the same designs as the
/// cloth, larger and crisp, with a thin dark edge so light flags stand out on light panels.
class FlagSprites {
public:
    static constexpr int kWidth = 192;
    static constexpr int kHeight = 128;
    static constexpr int kFrame = 3;
    static constexpr const char* kPathPrefix = "FlagsSprites/";

    /// By resource path ("FlagsSprites/Germany"). An unknown path logs and returns the house flag.
    static std::shared_ptr<Texture> Load(const std::string& path);
    static std::shared_ptr<Texture> Get(FlagsEnum flag);
    static std::string PathOf(FlagsEnum flag);
};

} // namespace portolan
