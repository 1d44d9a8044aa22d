// The class library's translator: collects English/other-language text pairs from text-table
// blocks and answers the text a window shows for an English text. Walking a window's controls
// belongs to the window manager, which passes each text through Translate.
#pragma once

#include <cstddef>
#include <map>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace FENTU {

enum class Language { English, Indonesian };

// The process-wide user language; English until set. Translators that were not given a language
// of their own follow it.
void SetUserLanguage(Language language);
Language UserLanguage();

struct TranslationPair {
    std::string english;
    std::string indonesian;  // empty: no translation, the English text is shown
};

// Shared by all threads of the process: additions and lookups are safe to run concurrently.
class TRANSLATORCLASS {
  public:
    void Init();  // starts with no pairs, following the user language
    void Kill();  // drops every pair

    // Reads a block: a two-byte count (least significant byte first), then that many pairs of
    // texts, each a length byte and its characters. Never reads beyond `length`: a block that
    // ends early adds its complete pairs and stops. Returns the number of pairs added.
    std::size_t AddTranslation(const unsigned char* block, std::size_t length);
    void AddPair(std::string_view english, std::string_view indonesian);

    // The text a window shows for `english`: its Indonesian text while Indonesian is shown and
    // the first pair added for that English text has a non-empty one; otherwise `english`.
    // This is the hook TranslateWindow will call for every caption, prompt, button and header.
    std::string Translate(std::string_view english) const;

    // Pins this translator's language, whatever the user language says.
    void SetLanguage(Language language);
    Language CurrentLanguage() const;

    // Every pair added, in order of addition; a pair added twice is counted twice.
    std::size_t Count() const;
    TranslationPair PairAt(std::size_t index) const;

  private:
    mutable std::shared_mutex mutex_;
    std::vector<TranslationPair> added_;
    std::map<std::string, std::string, std::less<>> firstTranslation_;  // English -> first text
    bool languagePinned_ = false;
    Language language_ = Language::English;
};

}  // namespace FENTU
