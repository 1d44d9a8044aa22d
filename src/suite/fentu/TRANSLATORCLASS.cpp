// Reading text-table blocks into a translator, and the lookup of a window text in the current
// language. No window walking here; the window manager calls Translate for each text.
#include "suite/fentu/TRANSLATORCLASS.h"

#include <atomic>
#include <cassert>
#include <mutex>

namespace FENTU {

namespace {

std::atomic<Language> userLanguage{Language::English};

// Reads one length-prefixed text at `at`; false (and `at` unchanged) when the block ends first.
bool ReadText(const unsigned char* block, std::size_t length, std::size_t& at,
              std::string_view& text) {
    if (at >= length) return false;
    const std::size_t size = block[at];
    if (size > length - at - 1) return false;
    text = std::string_view(reinterpret_cast<const char*>(block + at + 1), size);
    at += 1 + size;
    return true;
}

}  // namespace

void SetUserLanguage(Language language) { userLanguage.store(language); }

Language UserLanguage() { return userLanguage.load(); }

void TRANSLATORCLASS::Init() {
    std::unique_lock lock(mutex_);
    added_.clear();
    firstTranslation_.clear();
    languagePinned_ = false;
    language_ = Language::English;
}

void TRANSLATORCLASS::Kill() {
    std::unique_lock lock(mutex_);
    added_.clear();
    firstTranslation_.clear();
}

std::size_t TRANSLATORCLASS::AddTranslation(const unsigned char* block, std::size_t length) {
    assert(block != nullptr || length == 0);
    if (length < 2) return 0;
    const std::size_t count = block[0] | (static_cast<std::size_t>(block[1]) << 8);
    std::size_t at = 2;
    std::size_t added = 0;
    while (added < count) {
        std::size_t next = at;
        std::string_view english, indonesian;
        if (!ReadText(block, length, next, english) || !ReadText(block, length, next, indonesian)) {
            break;  // a pair cut off by the block's end is not added
        }
        AddPair(english, indonesian);
        at = next;
        ++added;
    }
    return added;
}

void TRANSLATORCLASS::AddPair(std::string_view english, std::string_view indonesian) {
    std::unique_lock lock(mutex_);
    added_.push_back({std::string(english), std::string(indonesian)});
    // The first pair for an English text decides; a later duplicate (even a blank one) does not
    // take over a translation windows already show.
    firstTranslation_.try_emplace(std::string(english), indonesian);
}

std::string TRANSLATORCLASS::Translate(std::string_view english) const {
    std::shared_lock lock(mutex_);
    const Language language = languagePinned_ ? language_ : UserLanguage();
    if (language == Language::Indonesian) {
        auto found = firstTranslation_.find(english);
        if (found != firstTranslation_.end() && !found->second.empty()) return found->second;
    }
    return std::string(english);
}

void TRANSLATORCLASS::SetLanguage(Language language) {
    std::unique_lock lock(mutex_);
    languagePinned_ = true;
    language_ = language;
}

Language TRANSLATORCLASS::CurrentLanguage() const {
    std::shared_lock lock(mutex_);
    return languagePinned_ ? language_ : UserLanguage();
}

std::size_t TRANSLATORCLASS::Count() const {
    std::shared_lock lock(mutex_);
    return added_.size();
}

TranslationPair TRANSLATORCLASS::PairAt(std::size_t index) const {
    std::shared_lock lock(mutex_);
    assert(index < added_.size());
    return added_[index];
}

}  // namespace FENTU
