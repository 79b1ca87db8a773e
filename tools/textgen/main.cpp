// portolan-textgen: turns the reviewable text table (one row per id, tab-separated, a header row
// "StringID EN FR ES DE IT PT") into the game's XML text table and the built-in English texts the
// game falls back on when that file is missing or broken.
//
//   portolan-textgen --table game_text.tsv --xml content/XML/GameTextXML --english builtin.cpp
//
// A row with a wrong number of cells, an empty cell or an id seen before stops the tool, so a
// broken table fails the build instead of shipping. "\n" in a cell is a line break.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kLanguages[] = {"EN", "FR", "ES", "DE", "IT", "PT"};
constexpr size_t kColumns = 7;

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> cells;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        cells.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return cells;
}

std::string Unescape(const std::string& cell) {
    std::string out;
    for (size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] == '\\' && i + 1 < cell.size() && cell[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += cell[i];
        }
    }
    return out;
}

std::string CppLiteral(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\', out += c;
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out + "\"";
}

// Always written, even when unchanged, so the build sees the outputs as newer than the table.
bool Write(const std::string& path, const std::string& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return bool(out);
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "portolan-textgen: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    std::string tablePath, xmlPath, englishPath;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--table")
            tablePath = argv[i + 1];
        else if (flag == "--xml")
            xmlPath = argv[i + 1];
        else if (flag == "--english")
            englishPath = argv[i + 1];
    }
    if (tablePath.empty() || xmlPath.empty() || englishPath.empty())
        return Fail("usage: portolan-textgen --table FILE.tsv --xml OUT --english OUT.cpp");

    std::ifstream in(tablePath);
    if (!in) return Fail("cannot read " + tablePath);
    std::vector<std::vector<std::string>> rows;
    std::set<std::string> ids;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::vector<std::string> cells = SplitTabs(line);
        const std::string where = tablePath + ":" + std::to_string(lineNumber);
        if (cells.size() != kColumns) return Fail(where + ": expected 7 tab-separated cells");
        if (lineNumber == 1) {
            if (cells[0] != "StringID") return Fail(where + ": the header must start with StringID");
            for (size_t c = 1; c < kColumns; ++c)
                if (cells[c] != kLanguages[c - 1]) return Fail(where + ": header column " + cells[c]);
            continue;
        }
        for (size_t c = 0; c < kColumns; ++c)
            if (cells[c].empty()) return Fail(where + ": empty cell in column " + std::to_string(c + 1));
        if (!ids.insert(cells[0]).second) return Fail(where + ": id " + cells[0] + " appears twice");
        for (auto& cell : cells)
            cell = Unescape(cell);
        rows.push_back(std::move(cells));
    }

    // The table's first node is its root element: no declaration, no comment before it.
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("GameText");
    for (const auto& cells : rows) {
        pugi::xml_node row = root.append_child("Row");
        row.append_attribute("StringID") = cells[0].c_str();
        for (size_t c = 1; c < kColumns; ++c)
            row.append_attribute(kLanguages[c - 1]) = cells[c].c_str();
    }
    std::ostringstream xml;
    doc.save(xml, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    if (!Write(xmlPath, xml.str())) return Fail("cannot write " + xmlPath);

    std::ostringstream cpp;
    cpp << "// Made by portolan-textgen from tools/textgen/game_text.tsv; edit the table, not this file.\n"
        << "#include \"localisation/builtin_texts.h\"\n\n"
        << "namespace portolan {\n\n"
        << "const std::vector<BuiltinText>& BuiltinEnglishTexts() {\n"
        << "    static const std::vector<BuiltinText> texts = {\n";
    for (const auto& cells : rows)
        cpp << "        {" << CppLiteral(cells[0]) << ", " << CppLiteral(cells[1]) << "},\n";
    cpp << "    };\n    return texts;\n}\n\n} // namespace portolan\n";
    if (!Write(englishPath, cpp.str())) return Fail("cannot write " + englishPath);
    std::printf("portolan-textgen: %zu rows\n", rows.size());
    return 0;
}
