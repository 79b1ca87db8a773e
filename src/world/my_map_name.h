#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace portolan {

class Text;

/// Put on a map label: when the label is created on a device set to Chinese, an English port name
/// written exactly as one of the table's upper-case keys is replaced by its Chinese name; any other
/// text stays. The game's own languages read the names in their own script.
class MyMapName : public Component {
public:
    void Awake() override;

    /// The label on the same object (found when not set).
    Ref<Text> text;

    /// The Chinese name for an exact key, or empty.
    static std::string_view ChineseNameFor(std::string_view key);
    /// Whether the table is used: the device language is Chinese.
    static bool Applies();
    /// The shared table, built once.
    static const std::unordered_map<std::string_view, std::string_view>& Table();
};

} // namespace portolan
