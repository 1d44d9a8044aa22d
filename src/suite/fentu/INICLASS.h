// Settings files: the class library's INICLASS and the runtime's settings-file reader GetIni.
// A settings file has [Section] headers, entry=value lines and ';' comments; section and entry
// names match without regard to case. What the entries mean is their readers' business.
#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace FENTU {

// The file a settings-file name stands for. Names are written as the suite writes them on its
// home system (".\IN.INI"): backslashes separate folders, a relative name lies in `folder`, and
// the file is found whatever the letter case of its name on disk (IN.INI or in.ini). A file that
// does not exist yet keeps the spelling given.
std::filesystem::path ResolveSettingsFile(std::string_view fileName,
                                          const std::filesystem::path& folder);

// The runtime's settings-file reader: the entry's value in the section, or `defaultValue` when
// the file, the section or the entry is missing. Never reports a failure. A relative name lies
// in the working folder unless `folder` is given.
std::string GetIni(std::string_view section, std::string_view entry, std::string_view defaultValue,
                   std::string_view fileName);
std::string GetIni(std::string_view section, std::string_view entry, std::string_view defaultValue,
                   std::string_view fileName, const std::filesystem::path& folder);

// One settings file, shared by the threads of the process (the library's "zembralokut.INI", or a
// host's). Each read sees the file as it is on disk then; each Update rewrites it whole through a
// temporary file and a rename, so a reader sees the old file or the new one, never a part.
class INICLASS {
  public:
    // The two numbers are kept for callers that pass them; they change nothing here. A relative
    // name is taken in the working folder of the moment of Init.
    void Init(std::string_view fileName, int option1 = 0, int option2 = 0);
    void Kill();  // forgets the file: reads answer their defaults, updates are refused

    // The name given to Init, as list objects receive it ("zembralokut.INI"); empty after Kill.
    std::string FileName() const;
    // The file on disk that reads and updates use now.
    std::filesystem::path Path() const;

    std::string Fetch(std::string_view section, std::string_view entry,
                      std::string_view defaultValue = {}) const;
    // Sets the entry, adding it (and its section) when missing; other lines, comments included,
    // stay as they were. Throws std::invalid_argument for a name or value that the file could not
    // hold (empty names, line breaks, ']' in a section, '=' in an entry) and std::runtime_error
    // when the file cannot be written; the file is then unchanged.
    void Update(std::string_view section, std::string_view entry, std::string_view value);

  private:
    mutable std::mutex mutex_;  // Init, Kill and concurrent Updates of one object
    std::string fileName_;
    std::filesystem::path folder_;
    int options_[2] = {0, 0};
};

}  // namespace FENTU
