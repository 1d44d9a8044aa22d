// Reading and rewriting settings files. Reads are tolerant (a missing or unreadable file gives
// the defaults); a rewrite goes through a temporary file in the same folder and a rename, so the
// old file stays whole when anything fails.
#include "suite/fentu/INICLASS.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace FENTU {
namespace fs = std::filesystem;

namespace {

// Narrows the view without copying, so the result points into the caller's characters and lives no
// longer than they do. Only spaces and tabs go: "  a b " gives "a b", and an all-blank line gives
// an empty view.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The cast matters for letters outside ASCII: std::tolower is undefined for a
               // negative char.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// One line of a settings file, classified.
struct Line {
    // Other takes blank lines, comments and anything that does not parse. Lookups skip such lines
    // and Update writes their text back as it was.
    enum class Kind { Other, Section, Entry } kind = Kind::Other;
    // Both views point into the line given to Classify, so they must not be used once that string
    // is changed or gone.
    std::string_view name;   // section or entry name, trimmed
    std::string_view value;  // entry value, trimmed
};

Line Classify(std::string_view raw) {
    Line line;
    const std::string_view t = Trimmed(raw);
    // Comments are ruled out before '[' and '=' are looked for, so "; a=b" is no entry.
    if (t.empty() || t.front() == ';' || t.front() == '#') return line;
    if (t.front() == '[') {
        // The first ']' ends the name and the rest of the line is ignored: "[Main] x" is section
        // Main. A header that is never closed counts as Other, so it does not end the section
        // above it.
        const std::size_t close = t.find(']');
        if (close == std::string_view::npos) return line;
        line.kind = Line::Kind::Section;
        line.name = Trimmed(t.substr(1, close - 1));
        return line;
    }
    // Only the first '=' splits, so "a=b=c" is entry a with the value "b=c".
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) return line;
    line.kind = Line::Kind::Entry;
    line.name = Trimmed(t.substr(0, eq));
    line.value = Trimmed(t.substr(eq + 1));
    return line;
}

struct FileText {
    std::vector<std::string> lines;
    // One flag for the whole file: a single line ending in CR sets it, and Update then ends every
    // line with CR LF.
    bool crlf = false;  // written back with the line ends it had
};

// Nullopt when the file cannot be read; a missing file is an empty one.
std::optional<FileText> ReadLines(const fs::path& path) {
    FileText text;
    std::error_code ec;
    if (!fs::exists(path, ec)) return text;
    // Binary mode leaves the CR in place, so the loop can see it and set crlf.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string line;
    // A last line without a line end is still delivered, so "a\nb" and "a\nb\n" both give two
    // lines.
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
            text.crlf = true;
        }
        text.lines.push_back(std::move(line));
    }
    // Reaching the end of the file sets the eof and fail bits but not the bad bit, so this catches
    // only a real read error.
    if (in.bad()) return std::nullopt;
    return text;
}

// Nullopt stands alike for an unreadable file, a missing section and a missing entry, and callers
// turn it into their default. An entry present with nothing after '=' gives an empty string
// instead, not the default. The value is copied out because the lines it points into go away on
// return.
std::optional<std::string> FindValue(const fs::path& path, std::string_view section,
                                     std::string_view entry) {
    const std::optional<FileText> text = ReadLines(path);
    if (!text) return std::nullopt;
    bool inSection = false;
    for (const std::string& raw : text->lines) {
        const Line line = Classify(raw);
        // Every header sets the flag anew, so entries above the first header never match, and a
        // later section of the same name is searched too. The first matching entry wins.
        if (line.kind == Line::Kind::Section)
            inSection = SameName(line.name, section);
        else if (inSection && line.kind == Line::Kind::Entry && SameName(line.name, entry))
            return std::string(line.value);
    }
    return std::nullopt;
}

void CheckName(std::string_view what, std::string_view name, std::string_view forbidden) {
    const std::string_view t = Trimmed(name);
    if (t.empty()) throw std::invalid_argument("A settings " + std::string(what) + " needs a name");
    // Outer blanks would be trimmed off when the file is read, and a leading ';', '#' or '[' would
    // change how an entry line is classified, so an entry written under such a name would not be
    // found again.
    if (t.size() != name.size() || name.find_first_of(forbidden) != std::string_view::npos ||
        t.front() == ';' || t.front() == '#' || t.front() == '[')
        throw std::invalid_argument("\"" + std::string(name) + "\" cannot be a settings " +
                                    std::string(what) + " name");
}

// The error comes in as a number because errno may change between the failing call and this one,
// for example while a temporary file is removed.
[[noreturn]] void ThrowWriteError(const fs::path& path, int error) {
    throw std::runtime_error("Cannot write settings file " + path.string() + ": " +
                             std::strerror(error));
}

// Writes `content` to a temporary file beside `path` and renames it over `path`.
void WriteWhole(const fs::path& path, const std::string& content) {
    // Shared by all INICLASS objects and threads; together with the process id it keeps temporary
    // names apart. The first write of process 4711 to IN.INI uses "IN.INI.tmp4711_0".
    static std::atomic<unsigned> counter{0};
    fs::path temp = path;
    temp += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr) ThrowWriteError(path, errno);
    bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
    // Each call stands left of the &&, so it runs even after an earlier failure and the file is
    // closed in every case.
    ok = std::fflush(f) == 0 && ok;
    // The data is forced to disk before the rename, so that the settings name does not come to
    // point at content still unwritten.
    ok = ::fsync(::fileno(f)) == 0 && ok;
    // Saved now because fclose and the steps after it may overwrite errno.
    const int error = errno;
    ok = std::fclose(f) == 0 && ok;
    std::error_code ec;
    // The old mode has to be read before the rename replaces that file. A new settings file has
    // none to copy and keeps the mode fopen gave it.
    const fs::file_status old = fs::status(path, ec);
    if (!ec && fs::exists(old)) fs::permissions(temp, old.permissions(), ec);  // keep its mode
    // After a failed write the rename is not even tried, which leaves the old file in place.
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        const int renameError = ok ? errno : error;
        fs::remove(temp, ec);
        ThrowWriteError(path, renameError);
    }
}

}  // namespace

fs::path ResolveSettingsFile(std::string_view fileName, const fs::path& folder) {
    std::string name(fileName);
    std::replace(name.begin(), name.end(), '\\', '/');
    fs::path given(name);
    given = given.lexically_normal();  // ".\IN.INI" is "IN.INI"
    // With folder /data, "sub\IN.INI" becomes /data/sub/IN.INI; an absolute name ignores the
    // folder.
    const fs::path full = given.is_absolute() ? given : folder / given;
    std::error_code ec;
    // The exact spelling wins, and the folder is scanned only when it does not exist.
    if (fs::exists(full, ec)) return full;
    // Another spelling of the name on disk; the first in name order when there are several.
    const fs::path parent = full.parent_path();
    const std::string wanted = full.filename().string();
    std::optional<fs::path> found;
    // A parent folder that is missing or unreadable sets ec and ends the loop without an
    // exception; the name is then returned as given.
    for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        // Directory order is unspecified, so the smallest path is kept to make the choice
        // repeatable: IN.INI comes before in.ini, as capitals sort first.
        if (SameName(candidate, wanted) && (!found || it->path() < *found)) found = it->path();
    }
    return found ? *found : full;
}

std::string GetIni(std::string_view section, std::string_view entry, std::string_view defaultValue,
                   std::string_view fileName, const fs::path& folder) {
    const std::optional<std::string> v =
        FindValue(ResolveSettingsFile(fileName, folder), section, entry);
    return v ? *v : std::string(defaultValue);
}

std::string GetIni(std::string_view section, std::string_view entry, std::string_view defaultValue,
                   std::string_view fileName) {
    // Using the error code avoids an exception; on failure the folder is empty and the name stays
    // relative.
    std::error_code ec;
    return GetIni(section, entry, defaultValue, fileName, fs::current_path(ec));
}

void INICLASS::Init(std::string_view fileName, int option1, int option2) {
    std::error_code ec;
    // Kept as a path so that a later change of working folder does not move the settings file.
    fs::path folder = fs::current_path(ec);
    std::lock_guard lock(mutex_);
    fileName_ = std::string(fileName);
    folder_ = std::move(folder);
    options_[0] = option1;
    options_[1] = option2;
}

void INICLASS::Kill() {
    std::lock_guard lock(mutex_);
    // The empty name is the mark that Path and Update test for "no file".
    fileName_.clear();
    folder_.clear();
}

std::string INICLASS::FileName() const {
    std::lock_guard lock(mutex_);
    return fileName_;
}

fs::path INICLASS::Path() const {
    std::lock_guard lock(mutex_);
    if (fileName_.empty()) return {};
    // Resolved afresh on each call, so a file created or respelled since Init is found.
    return ResolveSettingsFile(fileName_, folder_);
}

std::string INICLASS::Fetch(std::string_view section, std::string_view entry,
                            std::string_view defaultValue) const {
    // The lock is held only inside Path; the file itself is read without it, so reads do not wait
    // for each other.
    const fs::path path = Path();
    if (path.empty()) return std::string(defaultValue);
    const std::optional<std::string> v = FindValue(path, section, entry);
    return v ? *v : std::string(defaultValue);
}

void INICLASS::Update(std::string_view section, std::string_view entry, std::string_view value) {
    CheckName("section", section, "]\r\n");
    CheckName("entry", entry, "=\r\n");
    if (value.find_first_of("\r\n") != std::string_view::npos)
        throw std::invalid_argument("A settings value cannot hold a line break");

    std::lock_guard lock(mutex_);  // one rewrite at a time, so no update is lost
    if (fileName_.empty()) throw std::logic_error("The settings file is not initialised");
    // Path is not called here: it takes the same mutex, which is not recursive, and would
    // deadlock.
    const fs::path path = ResolveSettingsFile(fileName_, folder_);
    // A missing file comes back with no lines, so the first Update creates it.
    std::optional<FileText> text = ReadLines(path);
    if (!text) ThrowWriteError(path, errno ? errno : EIO);
    std::vector<std::string>& lines = text->lines;

    // The first section of that name; its last entry line, so a new entry joins its siblings.
    std::optional<std::size_t> header, lastEntry, found;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line line = Classify(lines[i]);
        if (line.kind == Line::Kind::Section) {
            // The next header ends the section, so the search stays within the first one of that
            // name.
            if (header) break;
            if (SameName(line.name, section)) header = i;
        } else if (header && line.kind == Line::Kind::Entry) {
            lastEntry = i;
            if (SameName(line.name, entry)) {
                found = i;
                break;
            }
        }
    }
    const std::string newLine = std::string(entry) + "=" + std::string(value);
    if (found) {
        lines[*found] = newLine;
    } else if (header) {
        // With the header at index 3, entries at 4 and 5 and a blank at 6, the new line goes in at
        // 6 and the blank still separates the sections. A section without entries gets it right
        // under its header.
        const std::size_t at = (lastEntry ? *lastEntry : *header) + 1;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), newLine);
    } else {
        // Sets the new section off with a blank line, unless the file is empty or already ends
        // with one.
        if (!lines.empty() && !Trimmed(lines.back()).empty()) lines.emplace_back();
        lines.push_back("[" + std::string(section) + "]");
        lines.push_back(newLine);
    }

    std::string content;
    const char* eol = text->crlf ? "\r\n" : "\n";
    for (const std::string& l : lines) content += l + eol;
    WriteWhole(path, content);
}

}  // namespace FENTU
