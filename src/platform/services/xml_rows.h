#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace portolan {

/// One child element of a flat XML table's root: its attributes in file order, each by its local
/// name (the part after a namespace prefix) with its decoded value.
struct XmlRow {
    std::vector<std::pair<std::string, std::string>> attributes;
};

/// Reads the child elements of the root of an XML document. On a missing file or malformed XML
/// returns false, leaves `rows` empty and says why in `error` (with the byte offset of a parse error).
bool ReadXmlRows(const std::string& path, std::vector<XmlRow>& rows, std::string& error);
bool ParseXmlRows(std::string_view xml, std::vector<XmlRow>& rows, std::string& error);

} // namespace portolan
