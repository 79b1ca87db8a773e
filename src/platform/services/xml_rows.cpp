/*
 * Turns the direct children of an XML root into rows of attributes, using pugixml. ReadXmlRows
 * loads the file and passes its bytes to ParseXmlRows, which does the parsing; deeper elements are
 * not visited.
 */
#include "platform/services/xml_rows.h"

#include <cstring>
#include <pugixml.hpp>

#include "platform/core/files.h"

namespace portolan {
namespace {

// "a:id" becomes "id"; a name without a colon stays whole.
std::string LocalName(const char* name) {
    const char* colon = std::strrchr(name, ':');
    return colon ? std::string(colon + 1) : std::string(name);
}

} // namespace

bool ParseXmlRows(std::string_view xml, std::vector<XmlRow>& rows, std::string& error) {
    rows.clear();
    pugi::xml_document doc;
    const pugi::xml_parse_result result =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        error = std::string(result.description()) + " at byte " + std::to_string(result.offset);
        return false;
    }
    const pugi::xml_node root = doc.document_element();
    if (!root) {
        error = "no root element";
        return false;
    }
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        // Text directly under the root is a child node too, and must not become a row.
        if (child.type() != pugi::node_element) continue;
        // An element without attributes still yields an empty row.
        XmlRow& row = rows.emplace_back();
        for (pugi::xml_attribute attribute = child.first_attribute(); attribute; attribute = attribute.next_attribute())
            row.attributes.emplace_back(LocalName(attribute.name()), attribute.value());
    }
    return true;
}

bool ReadXmlRows(const std::string& path, std::vector<XmlRow>& rows, std::string& error) {
    // Cleared here as well, because a failed read returns before ParseXmlRows could do it.
    rows.clear();
    const std::optional<std::string> bytes = Files::ReadAll(path);
    if (!bytes) {
        error = "cannot read " + path;
        return false;
    }
    return ParseXmlRows(*bytes, rows, error);
}

} // namespace portolan
