// Users from a settings file (the host's demo users): one section per login. Reading entries is
// INICLASS's; the rules for a user are CreateUser's.
#include <cctype>
#include <charconv>
#include <fstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/values/Text.h"
#include "suite/fentu/INICLASS.h"
#include "suite/rights/Rights.h"

namespace rights {
namespace {

// Returns a view into the caller's text, so the result is valid only as long as that text is. The
// cast to unsigned char is needed because isspace is undefined for negative char values, such as
// accented letters.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

using values::SameNoCase;

// The section names in file order, each once; INICLASS reads entries but does not list sections.
std::vector<std::string> Sections(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("The users file " + path.string() + " cannot be read.");
    std::vector<std::string> out;
    std::string raw;
    while (std::getline(in, raw)) {
        // The view points into raw, which the next getline overwrites; the name is therefore
        // copied out below.
        const std::string_view line = Trimmed(raw);
        if (line.empty() || line.front() != '[') continue;
        const std::size_t close = line.find(']');
        // A bracket that is never closed makes no section and raises no error. Text after the
        // closing bracket is ignored, so "[ ANNA ] x" gives "ANNA".
        if (close == std::string_view::npos) continue;
        const std::string name(Trimmed(line.substr(1, close - 1)));
        bool seen = false;
        // Names differing only in case count as one section, and the first spelling is kept.
        for (const auto& s : out) seen = seen || SameNoCase(s, name);
        if (!name.empty() && !seen) out.push_back(name);
    }
    return out;
}

[[noreturn]] void Bad(const std::string& section, const std::string& why) {
    throw std::invalid_argument("User [" + section + "] in the users file: " + why);
}

// from_chars skips no blanks and stops at the first character that does not fit, so "3x" parses as
// 3 but leaves end short of the text's end and is refused. A number too large for int is reported
// through ec.
int WholeEntry(const std::string& section, std::string_view entry, const std::string& text) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        Bad(section, std::string(entry) + "=\"" + text + "\" is not a whole number.");
    return v;
}

// "Name:mask, Name:mask": a mask is a whole number or "all" (every bit of the 32-name list).
std::vector<std::pair<std::string, std::uint32_t>> RightsEntry(const std::string& section,
                                                               std::string_view text) {
    std::vector<std::pair<std::string, std::uint32_t>> out;
    while (!Trimmed(text).empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view item = Trimmed(text.substr(0, comma));
        // Each pass cuts one item off the front. A comma at the very end is harmless, since the
        // loop then finds only blanks, but an empty item between two commas is refused below.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        const std::size_t colon = item.find(':');
        const std::string_view name = Trimmed(item.substr(0, colon));
        const std::string_view maskText =
            colon == std::string_view::npos ? std::string_view() : Trimmed(item.substr(colon + 1));
        if (name.empty() || maskText.empty())
            Bad(section, "Rights= entry \"" + std::string(item) + "\" is not Name:mask.");
        // Decimal digits only: a minus sign, "0x10" or a value above 4294967295 is refused. Mask 5
        // has bits 0 and 2 set, so it grants positions 1 and 3.
        std::uint32_t mask = 0;
        if (SameNoCase(maskText, "all")) {
            mask = 0xFFFFFFFFu;
        } else {
            const auto [end, ec] =
                std::from_chars(maskText.data(), maskText.data() + maskText.size(), mask);
            if (ec != std::errc() || end != maskText.data() + maskText.size())
                Bad(section, "Rights= mask \"" + std::string(maskText) +
                                 "\" is neither a whole number nor all.");
        }
        out.emplace_back(std::string(name), mask);
    }
    return out;
}

}  // namespace

int CreateUsersFromSettings(sql::Connection& conn, const std::filesystem::path& iniPath) {
    // Read before the transaction starts, so an unreadable file throws without touching the
    // database.
    const std::vector<std::string> sections = Sections(iniPath);
    FENTU::INICLASS ini;
    ini.Init(iniPath.string());
    int created = 0;
    // An exception from any section leaves the lambda and undoes the users created for earlier
    // sections too.
    sql::InTransaction(conn, [&] {
        for (const std::string& section : sections) {
            const std::string password = ini.Fetch(section, "Password");
            if (password.empty()) Bad(section, "Password= is missing.");
            const int level = WholeEntry(section, "Level", ini.Fetch(section, "Level"));
            const std::string group = ini.Fetch(section, "Group");
            const std::string language = ini.Fetch(section, "Language", "English");
            if (!SameNoCase(language, "English") && !SameNoCase(language, "Indonesian"))
                Bad(section, "Language=\"" + language + "\" is neither English nor Indonesian.");
            const int active = WholeEntry(section, "Active", ini.Fetch(section, "Active", "1"));
            if (active != 0 && active != 1) Bad(section, "Active= must be 1 or 0.");
            const auto grants = RightsEntry(section, ini.Fetch(section, "Rights"));
            // Comes after the checks, so a bad entry stops the run even when its user already
            // exists. An existing user gets no new password, grants or active state, and is not
            // counted.
            if (FindUser(conn, section)) continue;
            try {
                CreateUser(
                    conn, section, password, level, group,
                    SameNoCase(language, "Indonesian") ? Language::Indonesian : Language::English);
            } catch (const std::invalid_argument& e) {
                // CreateUser's message does not know the section, so it is thrown again with the
                // section's name in front.
                Bad(section, e.what());
            }
            for (const auto& [name, mask] : grants) Grant(conn, section, name, mask);
            // CreateUser takes no active flag, so an inactive user is switched off afterwards,
            // within the same transaction.
            if (!active) SetActive(conn, section, false);
            ++created;
        }
    });
    return created;
}

}  // namespace rights
