#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "common/enum_names.h"
#include "platform/core/object.h"

namespace portolan {

class Renderable;

/// Tags that tie a model's small parts to one of its body materials: a part follows the body
/// material whose name contains the tag's member name.
enum class ColorType { Material0 = 0, Material1 = 1, Material2 = 2, Material3 = 3, Material4 = 4 };
template <> struct EnumNames<ColorType> {
    static constexpr std::array<std::string_view, 5> names = {"Material0", "Material1", "Material2", "Material3",
                                                              "Material4"};
};

/// The small parts painted with one body material.
struct BodyColorComponents {
    ColorType type = ColorType::Material0;
    std::vector<Ref<Renderable>> components;
};

} // namespace portolan
