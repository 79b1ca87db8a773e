/*
 * Swaps an English port name on a map label for its Chinese name when the label wakes. The device
 * language is checked first, then the label's text is looked up in a fixed table, and the label is
 * rewritten only on a match.
 */
#include "world/my_map_name.h"

#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

namespace portolan {

const std::unordered_map<std::string_view, std::string_view>& MyMapName::Table() {
    // Built on the first call and kept for the whole run. The views point at string literals, so
    // they stay valid after the label's own text is replaced.
    static const std::unordered_map<std::string_view, std::string_view> table = {
        {"ATHENS", "雅典"},       {"ALICANTE", "阿利坎特"}, {"CRETE", "克里特岛"},      {"ROME", "罗马"},
        {"NICE", "尼斯"},         {"PALMA", "帕尔马"},      {"LARNACA", "拉纳卡"},      {"PALERMO", "巴勒莫"},
        {"TRIPOLI", "的黎波里"},  {"VENICE", "威尼斯"},     {"LITTLE DOTTY", "小多蒂"}, {"ALEXANDRIA", "亚历山大"},
        {"ALGIERS", "阿尔及尔"},  {"EUROPA", "欧罗巴"},     {"SPLIT", "斯普利特"},      {"BEIRUT", "贝鲁特"},
        {"TEL AVIV", "特拉维夫"}, {"CARRACK", "卡拉克"},    {"ISTANBUL", "伊斯坦布尔"}, {"BARI", "巴里"},
        {"TUNIS", "突尼斯"},      {"VALENCIA", "巴伦西亚"}, {"HYPERION", "海波龙"},     {"BARCELONA", "巴塞罗那"},
        {"VICTORIA", "维多利亚"}, {"MALAGA", "马拉加"},     {"CALLISTO", "卡利斯特"},   {"LONDON", "伦敦"},
    };
    return table;
}

// An empty view means the key is not in the table; matching is case-sensitive, so "Rome" finds
// nothing.
std::string_view MyMapName::ChineseNameFor(std::string_view key) {
    const auto& table = Table();
    const auto it = table.find(key);
    return it == table.end() ? std::string_view() : it->second;
}

bool MyMapName::Applies() {
    // The prefix test accepts any language name that begins with "Chinese", including longer
    // variants.
    return Application::SystemLanguage().starts_with("Chinese");
}

void MyMapName::Awake() {
    if (!Applies()) return;
    if (!text) text = gameObject().GetComponent<Text>();
    if (!text) return;
    const std::string_view chinese = ChineseNameFor(text->text());
    if (!chinese.empty()) text->SetText(std::string(chinese));
}

} // namespace portolan
