#pragma once
#include <string_view>
#include <vector>

#include "platform/core/object.h"

namespace portolan {

class Renderable;

/// Tags that tie a model's small parts to one of its body materials: a part follows the body
/// material whose name contains the tag's member name.
enum class ColorType { Material0 = 0, Material1 = 1, Material2 = 2, Material3 = 3, Material4 = 4 };
constexpr int EnumValueCount(ColorType) {
    return 5;
}
/// "Material0" ... "Material4"; "" outside the enumeration.
std::string_view ToString(ColorType type);

/// The small parts painted with one body material.
struct BodyColorComponents {
    ColorType type = ColorType::Material0;
    std::vector<Ref<Renderable>> components;
};

} // namespace portolan
