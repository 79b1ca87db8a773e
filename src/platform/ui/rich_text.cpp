/*
 * Turns UTF-8 text into code points in a single pass, giving each the colour of the innermost open
 * tag. An accepted tag moves the read position past its '>' and produces no output. Whatever is
 * rejected falls through to the ordinary character path, so bad markup stays visible.
 */
#include "platform/ui/rich_text.h"

#include <cctype>
#include <string>

#include "platform/core/utf8.h"

namespace portolan {
namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The cast matters because std::tolower is undefined for negative values other than EOF, which
    // UTF-8 bytes can be in a signed char.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(uint8_t(a[i])) != std::tolower(uint8_t(b[i]))) return false;
    return true;
}

bool ParseColourValue(std::string_view v, Color& out) {
    // The size check stops a lone quote from counting as both its opening and closing mark.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') {
        if (v.size() != 7 && v.size() != 9) return false;
        // Room for '#', eight digits and the terminating zero, which a string_view does not
        // supply.
        char buf[10] = {};
        v.copy(buf, v.size());
        return Color::TryParseHtml(buf, out);
    }
    struct Named {
        const char* name;
        Color color;
    };
    static const Named kNames[] = {
        {"red", Color::Red()},     {"green", {0, 0.5f, 0, 1}}, {"blue", Color::Blue()},      {"white", Color::White()},
        {"black", Color::Black()}, {"yellow", {1, 1, 0, 1}},   {"cyan", {0, 1, 1, 1}},       {"magenta", {1, 0, 1, 1}},
        {"grey", Color::Grey()},   {"gray", Color::Grey()},    {"orange", {1, 0.65f, 0, 1}},
    };
    for (const Named& n : kNames)
        if (EqualsNoCase(v, n.name)) {
            out = n.color;
            return true;
        }
    return false;
}

} // namespace

void ParseRichText(std::string_view text, bool rich, std::vector<StyledChar>& out) {
    out.clear();
    // A small fixed stack keeps parsing free of allocations; deeper nesting keeps the innermost colours.
    constexpr int kMaxDepth = 16;
    Color stack[kMaxDepth];
    int depth = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        if (rich && text[pos] == '<') {
            size_t close = text.find('>', pos + 1);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(pos + 1, close - pos - 1);
                if (EqualsNoCase(tag, "/color")) {
                    if (depth > 0) {
                        --depth;
                        pos = close + 1;
                        continue;
                    }
                } else if (tag.size() > 6 && EqualsNoCase(tag.substr(0, 6), "color=")) {
                    Color c;
                    if (ParseColourValue(tag.substr(6), c)) {
                        if (depth < kMaxDepth) {
                            stack[depth++] = c;
                        } else {
                            // With 17 colours opened, the 17th overwrites the 16th, and the first
                            // closing tag returns to the 15th.
                            stack[kMaxDepth - 1] = c;
                        }
                        pos = close + 1;
                        continue;
                    }
                }
            }
        }
        StyledChar ch;
        // Next advances the position, so a rejected '<' is emitted alone and reading resumes right
        // after it: "<<color=red>" yields one '<' and then opens red.
        ch.codepoint = Utf8::Next(text, pos);
        if (depth > 0) {
            ch.color = stack[depth - 1];
            ch.tagged = true;
        }
        out.push_back(ch);
    }
}

} // namespace portolan
