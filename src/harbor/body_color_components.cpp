/*
 * Looks up the material name for a body colour tag in a fixed table; values outside 0 to 4 give an
 * empty view.
 */
#include "harbor/body_color_components.h"

#include <array>

namespace portolan {

std::string_view ToString(ColorType type) {
    static constexpr std::array<std::string_view, 5> names = {"Material0", "Material1", "Material2", "Material3",
                                                              "Material4"};
    int i = int(type);
    return i >= 0 && i < 5 ? names[size_t(i)] : std::string_view{};
}

} // namespace portolan
