/*
 * Keeps the ports in memory and moves them to and from a line-based text form. Load hands the
 * file's text to Parse, which runs as a small state machine: a port line opens a record, spot
 * lines fill it, and the next port line or the end of the text closes it. Only a complete record
 * with a new name reaches ports_. Bad lines are logged and skipped while reading goes on, so a
 * false result can still leave usable ports behind. Format writes the layout Parse reads, and Save
 * puts that text on disk.
 */
#include "world/map/port_table.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include "common/country_name.h"
#include "platform/core/files.h"
#include "platform/core/log.h"

namespace portolan {
namespace {

// The words are views into the caller's text and live only as long as it does, so Parse copies
// what it keeps. Counting '\r' as a blank lets files with Windows line ends parse the same.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t k = 0;
    while (k < line.size()) {
        while (k < line.size() && (line[k] == ' ' || line[k] == '\t' || line[k] == '\r'))
            ++k;
        std::size_t start = k;
        while (k < line.size() && line[k] != ' ' && line[k] != '\t' && line[k] != '\r')
            ++k;
        if (k > start) words.push_back(line.substr(start, k - start));
    }
    return words;
}

bool ParseFloat(std::string_view text, float& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole word must be used up, so "12x" fails instead of reading as 12. from_chars also
    // accepts "inf" and "nan", which the last test turns away.
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

bool ParseInt(std::string_view text, int& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// to_chars, unlike printf, never writes a locale's decimal comma.
std::string FormatFloat(float value) {
    // The largest float has 39 digits before the point; with sign, point and two decimals that is
    // 43 characters, so it fits.
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    if (error != std::errc()) return "0.00";
    return std::string(buffer, end);
}

} // namespace

int PortTable::CountryNumber(std::string_view country) {
    const std::optional<CountryName> number = portolan::Parse<CountryName>(country);
    return number ? int(*number) : -1;
}

// The pointer leads into ports_, so adding ports, clearing or parsing again can leave it dangling.
const PortRecord* PortTable::Find(std::string_view name) const {
    for (const PortRecord& port : ports_)
        if (port.name == name) return &port;
    return nullptr;
}

bool PortTable::Load(const std::string& path) {
    const std::optional<std::string> text = Files::ReadContent(path, Files::Caps::kTextFile, "Port table");
    if (!text) {
        Log::Warning("Port table: no ports are placed");
        // Ports from an earlier load must not outlive a failed one.
        ports_.clear();
        return false;
    }
    return Parse(*text, path);
}

bool PortTable::Parse(std::string_view text, std::string_view sourceName) {
    ports_.clear();
    bool clean = true;
    PortRecord current;
    bool open = false;
    std::array<bool, kPortSpotKindCount> seen{};

    // Every skipped line or port is reported through here, which is what turns Parse's result
    // false.
    auto warn = [&](int line, const std::string& why) {
        Log::Warning("Port table: " + std::string(sourceName) + ":" + std::to_string(line) + ": " + why);
        clean = false;
    };
    // Closes the open port, if there is one, and is the only place in Parse that stores it. The
    // line number it gets is where the port ended, not where it began.
    auto finish = [&](int line) {
        if (!open) return;
        open = false;
        for (bool got : seen)
            if (!got) {
                warn(line, "port " + current.name + " lacks some of its six spots; port left out");
                return;
            }
        // Only stored ports are compared, so a port dropped for missing spots does not block a
        // later complete one of the same name.
        if (Find(current.name)) {
            warn(line, "port " + current.name + " appears twice; the second is left out");
            return;
        }
        ports_.push_back(current);
    };

    int lineNumber = 0;
    std::size_t pos = 0;
    // Using <= gives a last line without a newline its turn; pos then becomes size + 1 and ends
    // the loop. Text that ends in a newline yields one extra empty line, which is skipped.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        std::vector<std::string_view> words = SplitWords(line);
        if (words.empty() || words[0].front() == '#') continue;

        if (words[0] == "port") {
            // Closing comes before the new line is checked. If that line is broken, the spots
            // after it are reported as outside a port instead of landing in the previous one.
            finish(lineNumber);
            PortRecord record;
            int oilRig = 0;
            // The word count is tested first, and short-circuiting keeps the other tests from
            // indexing past the end.
            if (words.size() != 7 || !ParseInt(words[1], record.index) || !ParseInt(words[4], oilRig) ||
                (oilRig != 0 && oilRig != 1) || !ParseFloat(words[5], record.position.x) ||
                !ParseFloat(words[6], record.position.y)) {
                warn(lineNumber, "malformed port line");
                continue;
            }
            record.name = std::string(words[2]);
            record.country = std::string(words[3]);
            record.oilRig = oilRig == 1;
            if (CountryNumber(record.country) < 0) {
                warn(lineNumber, "unknown country " + record.country + " of port " + record.name);
                continue;
            }
            current = record;
            open = true;
            seen.fill(false);
        } else if (words[0] == "spot") {
            // A wrong word count gives no kind, so the test below stops before it touches words 2
            // to 4.
            std::optional<PortSpotKind> kind =
                words.size() == 5 ? portolan::Parse<PortSpotKind>(words[1]) : std::nullopt;
            PortSpot spot;
            if (!kind || !ParseFloat(words[2], spot.position.x) || !ParseFloat(words[3], spot.position.y) ||
                !ParseFloat(words[4], spot.yaw)) {
                warn(lineNumber, "malformed spot line");
                continue;
            }
            if (!open) {
                warn(lineNumber, "spot line outside a port");
                continue;
            }
            // The first spot of a kind wins, and the port can still be completed by the remaining
            // kinds.
            if (seen[std::size_t(*kind)]) {
                warn(lineNumber, "spot " + std::string(words[1]) + " given twice for " + current.name);
                continue;
            }
            seen[std::size_t(*kind)] = true;
            current.Spot(*kind) = spot;
        } else {
            warn(lineNumber, "unknown record " + std::string(words[0]));
        }
    }
    // The last port has no port line after it to close it.
    finish(lineNumber);
    if (ports_.empty()) {
        Log::Warning("Port table: " + std::string(sourceName) + " lists no ports");
        return false;
    }
    return clean;
}

std::string PortTable::Format() const {
    std::string out;
    out += "# Portolan port table, version 1.\n";
    out += "# port <index> <name> <country> <oilRig 0|1> <x> <z>\n";
    out += "# spot <kind> <x> <z> <yaw>\n";
    out += "# World units with the map node at (0, -128, 0): x east, z north, on the sea surface (world y 0,\n";
    out += "# local height 128). Yaw in degrees: 0 faces north (+z), 90 faces east (+x).\n";
    for (const PortRecord& port : ports_) {
        out += "port " + std::to_string(port.index) + " " + port.name + " " + port.country + " " +
               (port.oilRig ? "1" : "0") + " " + FormatFloat(port.position.x) + " " + FormatFloat(port.position.y) +
               "\n";
        // Spots go out in enumeration order, though Parse takes them in any order.
        for (int k = 0; k < kPortSpotKindCount; ++k) {
            const PortSpot& spot = port.spots[std::size_t(k)];
            out += "spot " + std::string(ToString(PortSpotKind(k))) + " " + FormatFloat(spot.position.x) + " " +
                   FormatFloat(spot.position.y) + " " + FormatFloat(spot.yaw) + "\n";
        }
    }
    return out;
}

bool PortTable::Save(const std::string& path) const {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // If the file did not open, this write leaves the stream failed as well, so the one test below
    // covers both cases.
    file << Format();
    if (!file) {
        Log::Error("Port table: cannot write " + path);
        return false;
    }
    return true;
}

} // namespace portolan
