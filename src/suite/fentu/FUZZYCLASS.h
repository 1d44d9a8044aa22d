// The fuzzy text matcher: how well a typed pattern matches a text, as a score from 0 (nothing
// alike) to 100 (every pattern word found as a word of the text). Where a score is used to rank
// or filter rows is the caller's.
#pragma once

#include <atomic>
#include <string_view>

namespace FENTU {

// Shared by the threads of the process: options are read whole, matching keeps no state.
class FUZZYCLASS {
  public:
    enum Option : int {
        IgnoreCase = 1,  // letter case does not matter (on by default)
        WordOrder = 2,   // pattern words must appear in the text in the same order (off)
    };

    void Init();  // options to their defaults
    void Kill();  // the same: a killed matcher still answers, with default options
    // Options other than 1 and 2 are ignored.
    void SetOption(int option, int value);
    int GetOption(int option) const;

    // Per pattern word the best text word counts: the same word 100, a word it begins 90, a word
    // it lies inside 80, otherwise up to 70 by how few letters must change (below 35: 0). The
    // score is the mean over the pattern words; an empty pattern scores 0.
    int Match(std::string_view text, std::string_view pattern) const;

  private:
    std::atomic<bool> ignoreCase_{true};
    std::atomic<bool> wordOrder_{false};
};

}  // namespace FENTU
