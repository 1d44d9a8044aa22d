// Word-by-word fuzzy matching with an edit distance for the near misses.
#include "suite/fentu/FUZZYCLASS.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace FENTU {
namespace {

// Both the text and the pattern are cut into runs of letters and digits, each pattern word is
// scored against the text words, and the mean of the best scores is the answer. Case is folded
// here, while cutting, so the scoring after it compares characters exactly. The options can change
// at any time, since a match works on its own copies of them.
std::vector<std::string> Words(std::string_view s, bool ignoreCase) {
    std::vector<std::string> out;
    std::string word;
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c)) {
            word += ignoreCase ? static_cast<char>(std::tolower(c)) : ch;
        } else if (!word.empty()) {
            out.push_back(std::move(word));
            word.clear();
        }
    }
    if (!word.empty()) out.push_back(std::move(word));
    return out;
}

// Keeps a single row of the distance table: after round i, row[j] is the number of edits between
// the first i letters of a and the first j of b. The diagonal variable saves the value that the
// row overwrites.
std::size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The tests run from strictest to loosest, so the first hit is the highest score. "cat" against
// "cart" fails all three, is one edit away over a longest length of 4, and scores 70 * 0.75, cut
// to 52.
int WordScore(const std::string& pattern, const std::string& word) {
    if (word == pattern) return 100;
    if (word.compare(0, pattern.size(), pattern) == 0) return 90;
    if (word.find(pattern) != std::string::npos) return 80;
    const double longest = static_cast<double>(std::max(pattern.size(), word.size()));
    const int score =
        static_cast<int>(70.0 * (1.0 - static_cast<double>(EditDistance(pattern, word)) / longest));
    return score >= 35 ? score : 0;
}

}  // namespace

void FUZZYCLASS::Init() {
    ignoreCase_ = true;
    wordOrder_ = false;
}

void FUZZYCLASS::Kill() { Init(); }

void FUZZYCLASS::SetOption(int option, int value) {
    if (option == IgnoreCase) ignoreCase_ = value != 0;
    if (option == WordOrder) wordOrder_ = value != 0;
}

int FUZZYCLASS::GetOption(int option) const {
    if (option == IgnoreCase) return ignoreCase_ ? 1 : 0;
    if (option == WordOrder) return wordOrder_ ? 1 : 0;
    return 0;
}

int FUZZYCLASS::Match(std::string_view text, std::string_view pattern) const {
    const bool ignoreCase = ignoreCase_;
    const bool inOrder = wordOrder_;
    const auto patternWords = Words(pattern, ignoreCase);
    const auto textWords = Words(text, ignoreCase);
    if (patternWords.empty()) return 0;
    int total = 0;
    std::size_t from = 0;  // in order: the next pattern word is looked for after the last match
    for (const auto& p : patternWords) {
        int best = 0;
        std::size_t bestAt = textWords.size();
        for (std::size_t i = inOrder ? from : 0; i < textWords.size(); ++i) {
            const int s = WordScore(p, textWords[i]);
            if (s > best) best = s, bestAt = i;
        }
        // A pattern word that matched nothing leaves the start where it was. With text "a b" and
        // pattern "b a", "b" takes the last word, "a" finds none left, and the result is 100 / 2 =
        // 50.
        if (inOrder && best > 0) from = bestAt + 1;
        total += best;
    }
    return total / static_cast<int>(patternWords.size());
}

}  // namespace FENTU
