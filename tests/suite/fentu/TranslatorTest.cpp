// Tests of TRANSLATORCLASS: reading text-table blocks (complete, truncated, inconsistent) and
// the shown text per language. The module's own table is tested with the module.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "suite/fentu/TRANSLATORCLASS.h"

namespace FENTU {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The count goes in front as two bytes, low byte first, and is written as given, so a test can
// claim more or fewer pairs than follow: 9 over the five sample pairs starts the block with 9, 0.
// A text is one length byte and its characters with no terminator, so texts passed here must stay
// within 255 characters.
std::vector<unsigned char> MakeBlock(const Pairs& pairs, std::size_t count) {
    std::vector<unsigned char> block{static_cast<unsigned char>(count & 0xFF),
                                     static_cast<unsigned char>(count >> 8)};
    for (const auto& [english, indonesian] : pairs) {
        for (const std::string& text : {english, indonesian}) {
            block.push_back(static_cast<unsigned char>(text.size()));
            block.insert(block.end(), text.begin(), text.end());
        }
    }
    return block;
}

std::vector<unsigned char> MakeBlock(const Pairs& pairs) { return MakeBlock(pairs, pairs.size()); }

// Adds the first `length` bytes of `block` from a buffer of exactly that size, so that a read
// past the end lands outside the allocation (and is caught by sanitizers).
std::size_t AddPrefix(TRANSLATORCLASS& translator, const std::vector<unsigned char>& block,
                      std::size_t length) {
    // A length of 0 still gets a one-byte buffer, so AddTranslation is given a real pointer
    // together with a zero length; the null pointer has its own check in the inconsistent-block
    // test.
    auto exact = std::make_unique<unsigned char[]>(length == 0 ? 1 : length);
    std::copy(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(length), exact.get());
    return translator.AddTranslation(exact.get(), length);
}

// The pairs cover an empty translation, the same English text twice with the second one
// untranslated, and a translation equal to its English. The block made of them is 51 bytes long.
const Pairs kSample = {
    {"&Cancel", "&Batal"}, {"@n25.4", ""}, {"E&xit", "Keluar"}, {"E&xit", ""}, {"OK", "OK"},
};

class TranslatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The user language lives outside the fixture, so it is read before the change and put
        // back in TearDown; otherwise a test that ends in Indonesian would hand that on to the
        // next one.
        saved_ = UserLanguage();
        SetUserLanguage(Language::English);
        translator_.Init();
    }
    void TearDown() override {
        translator_.Kill();
        SetUserLanguage(saved_);
    }

    Language saved_ = Language::English;
    TRANSLATORCLASS translator_;
};

TEST_F(TranslatorTest, AddsEveryPairInStoredOrder) {
    const auto block = MakeBlock(kSample);
    EXPECT_EQ(AddPrefix(translator_, block, block.size()), kSample.size());
    ASSERT_EQ(translator_.Count(), kSample.size());
    for (std::size_t i = 0; i < kSample.size(); ++i) {
        EXPECT_EQ(translator_.PairAt(i).english, kSample[i].first) << i;
        EXPECT_EQ(translator_.PairAt(i).indonesian, kSample[i].second) << i;
    }
}

TEST_F(TranslatorTest, TruncatedBlockAddsOnlyCompletePairsAtEveryCut) {
    const auto block = MakeBlock(kSample);
    // Byte offsets at which each pair ends; a cut before an end loses that pair and the rest.
    std::vector<std::size_t> pairEnds;
    // The two count bytes come before the first pair, and a pair costs two length bytes besides
    // its texts: 2 + 2 + 7 + 6 = 17 for the first end, then 25, 38, 45 and 51.
    std::size_t at = 2;
    for (const auto& [english, indonesian] : kSample) {
        at += 2 + english.size() + indonesian.size();
        pairEnds.push_back(at);
    }
    ASSERT_EQ(pairEnds.back(), block.size());
    for (std::size_t cut = 0; cut < block.size(); ++cut) {
        // Pairs add up from call to call, so a cut needs a fresh translator. A cut at 24 keeps one
        // pair, as the second ends at 25; cuts at 0 and 1 cannot even hold the count and add
        // nothing.
        TRANSLATORCLASS translator;
        translator.Init();
        std::size_t complete = 0;
        while (complete < pairEnds.size() && pairEnds[complete] <= cut) ++complete;
        EXPECT_EQ(AddPrefix(translator, block, cut), complete) << "cut at " << cut;
        EXPECT_EQ(translator.Count(), complete) << "cut at " << cut;
    }
}

TEST_F(TranslatorTest, InconsistentCountsAndLengthsStopWithoutOverRead) {
    struct Case {
        const char* name;
        std::vector<unsigned char> block;
        std::size_t added;
    };
    auto lengthBeyondEnd = MakeBlock({{"Close", "Tutup"}, {"Help", "Bantuan"}});
    // The index is 2 count bytes, then 1 + 5 for "Close" and 1 + 5 for "Tutup", which makes 14.
    // Just 12 bytes follow it, so the claim of 200 runs past the end and the first pair alone is
    // kept.
    lengthBeyondEnd[2 + 1 + 5 + 1 + 5] = 200;  // second English text claims 200 characters
    // The number added is the smaller of the claimed count and the pairs that are complete in the
    // block.
    const std::vector<Case> cases = {
        {"count above the pairs present", MakeBlock(kSample, 9), kSample.size()},
        {"count below the pairs present", MakeBlock(kSample, 2), 2},
        {"count zero", MakeBlock(kSample, 0), 0},
        {"count of 0xFFFF", MakeBlock(kSample, 0xFFFF), kSample.size()},
        {"length byte beyond the end", lengthBeyondEnd, 1},
        {"single byte", {0x01}, 0},
    };
    for (const Case& c : cases) {
        TRANSLATORCLASS translator;
        translator.Init();
        EXPECT_EQ(AddPrefix(translator, c.block, c.block.size()), c.added) << c.name;
        EXPECT_EQ(translator.Count(), c.added) << c.name;
    }
    EXPECT_EQ(translator_.AddTranslation(nullptr, 0), 0u);
}

TEST_F(TranslatorTest, ShownTextPerLanguage) {
    const auto block = MakeBlock(kSample);
    translator_.AddTranslation(block.data(), block.size());
    struct Case {
        const char* english;
        const char* indonesian;
    };
    const Case cases[] = {
        {"&Cancel", "&Batal"},
        {"@n25.4", "@n25.4"},  // empty translation keeps the English text
        {"E&xit", "Keluar"},   // the first pair wins over the later empty one
        {"OK", "OK"},
        {"Unknown", "Unknown"},  // not in the table
        {"&cancel", "&cancel"},  // lookups are exact
        {"", ""},
    };
    for (const Case& c : cases) {
        translator_.SetLanguage(Language::English);
        EXPECT_EQ(translator_.Translate(c.english), c.english) << c.english;
        translator_.SetLanguage(Language::Indonesian);
        EXPECT_EQ(translator_.Translate(c.english), c.indonesian) << c.english;
    }
}

// "Pr" finds the empty pair and falls back to the English text; the search does not go on to
// "Harga", though both pairs are stored.
TEST_F(TranslatorTest, FirstPairDecidesEvenWhenItIsEmpty) {
    translator_.AddPair("Pr", "");
    translator_.AddPair("Pr", "Harga");
    translator_.SetLanguage(Language::Indonesian);
    EXPECT_EQ(translator_.Translate("Pr"), "Pr");
    EXPECT_EQ(translator_.Count(), 2u);
}

TEST_F(TranslatorTest, FollowsTheUserLanguageUntilPinned) {
    translator_.AddPair("Close", "Tutup");
    EXPECT_EQ(translator_.CurrentLanguage(), Language::English);
    EXPECT_EQ(translator_.Translate("Close"), "Close");
    SetUserLanguage(Language::Indonesian);
    EXPECT_EQ(translator_.Translate("Close"), "Tutup");
    translator_.SetLanguage(Language::English);
    EXPECT_EQ(translator_.Translate("Close"), "Close");
    // From here the user language is English and the pinned one Indonesian, so "Tutup" below comes
    // from the pin, and "Close" after Init shows that the pin is gone.
    SetUserLanguage(Language::English);
    translator_.SetLanguage(Language::Indonesian);
    EXPECT_EQ(translator_.Translate("Close"), "Tutup");
    translator_.Init();  // a fresh start follows the user language again
    translator_.AddPair("Close", "Tutup");
    EXPECT_EQ(translator_.Translate("Close"), "Close");
}

TEST_F(TranslatorTest, AddingTwiceKeepsBothAndKillDropsAll) {
    const auto block = MakeBlock(kSample);
    translator_.AddTranslation(block.data(), block.size());
    translator_.AddTranslation(block.data(), block.size());
    EXPECT_EQ(translator_.Count(), 2 * kSample.size());
    // The second block follows the first, so index 5 holds its first pair again. Lookups still
    // stop at the first copy.
    EXPECT_EQ(translator_.PairAt(kSample.size()).english, kSample[0].first);
    translator_.SetLanguage(Language::Indonesian);
    EXPECT_EQ(translator_.Translate("E&xit"), "Keluar");
    EXPECT_EQ(translator_.Translate("&Cancel"), "&Batal");

    translator_.Kill();
    EXPECT_EQ(translator_.Count(), 0u);
    EXPECT_EQ(translator_.Translate("&Cancel"), "&Cancel");
}

}  // namespace
}  // namespace FENTU
