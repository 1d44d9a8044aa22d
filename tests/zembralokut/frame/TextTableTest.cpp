// Tests of the module's text table: the block's layout and contents byte by byte, and its
// hand-over to a translator (pairs in stored order, twice when handed twice).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "suite/fentu/TRANSLATORCLASS.h"
#include "zembralokut/frame/TextTable.h"

namespace ZEMBRALOKUT {
namespace {

// Reads the text block with a small walker of its own and uses the resulting pairs as the
// reference for the translator's behaviour. The fixture walks the block before each test and
// prepares a translator that holds no pairs from the table until a test hands it over. Some tests
// check the walked pairs and the block's size directly; others load the block into a translator
// and compare counts, order and translated texts. Expected counts and sizes are fixed numbers, so
// a change to the table's contents usually means updating them here too.
struct Pair {
    std::string english;
    std::string indonesian;
};

// Walks the block by its count, independently of the translator's reader. Fails the test (and
// returns what it read so far) when a text runs past the block.
std::vector<Pair> WalkBlock(std::size_t* end) {
    const unsigned char* block = ProdTextTable();
    const std::size_t size = ProdTextTableSize();
    // The count is stored low byte first: 164 and 1 give 164 + 256 = 420.
    const std::size_t count = block[0] | (block[1] << 8);
    std::vector<Pair> pairs;
    std::size_t at = 2;
    // Each text is one length byte followed by that many characters, without a terminator. A
    // failed read leaves the position where it was.
    auto readText = [&](std::string& text) {
        // The position is tested first because the unsigned subtraction would wrap at the block's
        // end. For the final "ke:" at 12491, 12495 - 12491 - 1 leaves 3 bytes, exactly its length.
        if (at >= size || block[at] > size - at - 1) return false;
        text.assign(reinterpret_cast<const char*>(block + at + 1), block[at]);
        at += 1 + block[at];
        return true;
    };
    for (std::size_t i = 0; i < count; ++i) {
        Pair pair;
        // English is read before Indonesian, as stored. A pair with only its first half readable
        // is dropped.
        if (!readText(pair.english) || !readText(pair.indonesian)) {
            ADD_FAILURE() << "pair " << i << " runs past the block";
            break;
        }
        pairs.push_back(pair);
    }
    *end = at;
    return pairs;
}

class TextTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pairs_ = WalkBlock(&end_);
        // A wrong count ends the setup here and skips the test body, so the tests may index the
        // pairs up to 419.
        ASSERT_EQ(pairs_.size(), 420u);
        // The user language outlives the fixture, so it is kept here for TearDown to put back.
        saved_ = FENTU::UserLanguage();
        FENTU::SetUserLanguage(FENTU::Language::English);
        translator_.Init();
    }
    void TearDown() override {
        translator_.Kill();
        FENTU::SetUserLanguage(saved_);
    }

    std::vector<Pair> pairs_;
    std::size_t end_ = 0;
    // TearDown also runs after a setup that stopped early, and then restores this default.
    FENTU::Language saved_ = FENTU::Language::English;
    FENTU::TRANSLATORCLASS translator_;
};

TEST_F(TextTableTest, BlockLayout) {
    const unsigned char* block = ProdTextTable();
    ASSERT_EQ(ProdTextTableSize(), 12495u);
    EXPECT_EQ(block[0], 420 & 0xFF);
    EXPECT_EQ(block[1], 420 >> 8);
    EXPECT_EQ(end_, 12495u) << "walking by the count must end exactly at the block's end";
    std::size_t longestEnglish = 0, longestIndonesian = 0;
    for (const Pair& pair : pairs_) {
        longestEnglish = std::max(longestEnglish, pair.english.size());
        longestIndonesian = std::max(longestIndonesian, pair.indonesian.size());
        for (const std::string& text : {pair.english, pair.indonesian}) {
            // Where char is signed, bytes above 0x7F are negative and would pass the comparison
            // without the cast.
            EXPECT_TRUE(std::all_of(text.begin(), text.end(),
                                    [](char c) { return static_cast<unsigned char>(c) <= 0x7F; }))
                << "not 7-bit ASCII: " << text;
        }
    }
    EXPECT_EQ(longestEnglish, 61u);
    EXPECT_EQ(longestIndonesian, 64u);
}

TEST_F(TextTableTest, TellingPairs) {
    EXPECT_EQ(pairs_.front().english, "&Cancel Process");
    EXPECT_EQ(pairs_.front().indonesian, "&Batal Proses");
    EXPECT_EQ(pairs_.back().english, "to:");
    EXPECT_EQ(pairs_.back().indonesian, "ke:");
    const Pair telling[] = {
        {"Record Will Be Added", "Record Akan Di Tambah"},
        {"Record Will Be Changed", "Record Akan Di Ubah"},
        {"Assemble, disassemble, convert into other items",
         "Merakit, membongkar, mengubah menjadi barang lain"},
        {"  Budget OutStanding", "  Anggaran Belum Jatuh Tempo"},
        {"Approved", "&Pengesahan"},
        {"TOP_ID", "Kode_TOP"},
        {"VLB SQL Browse in action...", "Sedang melihat VLB SQL..."},
        {"@n25.4", ""},
        {"D6-", ""},
    };
    for (const Pair& expected : telling) {
        // Finds the first pair with this English text; a later duplicate is not compared.
        auto found = std::find_if(pairs_.begin(), pairs_.end(), [&](const Pair& pair) {
            return pair.english == expected.english;
        });
        ASSERT_NE(found, pairs_.end()) << expected.english;
        EXPECT_EQ(found->indonesian, expected.indonesian) << expected.english;
    }
}

TEST_F(TextTableTest, EmptyEqualDuplicateAndBlankTexts) {
    std::size_t empty = 0;
    std::vector<std::string> equal, leadingBlank, exitTranslations;
    for (const Pair& pair : pairs_) {
        if (pair.indonesian.empty()) ++empty;
        if (pair.english == pair.indonesian) equal.push_back(pair.english);
        if (pair.english.starts_with(' ')) {
            leadingBlank.push_back(pair.english);
            EXPECT_TRUE(pair.indonesian.starts_with(' ')) << pair.english;
        }
        if (pair.english == "E&xit") exitTranslations.push_back(pair.indonesian);
        // With no empty English text, the empty texts counted here are all missing translations,
        // and the one equal pair holds real text.
        EXPECT_FALSE(pair.english.empty());
    }
    EXPECT_EQ(empty, 46u);
    EXPECT_EQ(equal.size(), 1u);
    EXPECT_EQ(leadingBlank, (std::vector<std::string>{"  Budget OutStanding", "  New Value",
                                                      " Approval Characteristics"}));
    // The order matters: the pair with a translation comes before the one without.
    EXPECT_EQ(exitTranslations, (std::vector<std::string>{"Keluar", ""}));
}

TEST_F(TextTableTest, HandsEveryPairInStoredOrderAndTwiceWhenHandedTwice) {
    HandTextTableTo(translator_);
    ASSERT_EQ(translator_.Count(), 420u);
    HandTextTableTo(translator_);
    ASSERT_EQ(translator_.Count(), 840u);
    for (std::size_t i = 0; i < translator_.Count(); ++i) {
        const FENTU::TranslationPair added = translator_.PairAt(i);
        // The second hand-over appends rather than replaces, so entry 420 matches pair 0 and entry
        // 839 matches pair 419.
        EXPECT_EQ(added.english, pairs_[i % 420].english) << i;
        EXPECT_EQ(added.indonesian, pairs_[i % 420].indonesian) << i;
    }
}

TEST_F(TextTableTest, WindowTextsInEitherLanguage) {
    HandTextTableTo(translator_);
    struct Case {
        const char* english;
        const char* shown;
    };
    const Case indonesian[] = {
        {"&Cancel Process", "&Batal Proses"},
        {"E&xit", "Keluar"},   // first of the two pairs
        {"@n25.4", "@n25.4"},  // no translation: English stays
        {"  Budget OutStanding", "  Anggaran Belum Jatuh Tempo"},
        {"Item's quantity in this location is not enough.",  // messages are not in the table
         "Item's quantity in this location is not enough."},
    };
    translator_.SetLanguage(FENTU::Language::Indonesian);
    for (const Case& c : indonesian) EXPECT_EQ(translator_.Translate(c.english), c.shown);
    translator_.SetLanguage(FENTU::Language::English);
    // The same translator is switched back without loading the table again, and must return every
    // text unchanged.
    for (const Case& c : indonesian) EXPECT_EQ(translator_.Translate(c.english), c.english);
}

TEST_F(TextTableTest, TruncatedTableAddsOnlyCompletePairs) {
    // Exactly sized copies, so a read past the cut leaves the allocation.
    const std::size_t lastPairSize = 2 + 3 + 3;  // "to:" / "ke:"
    const struct {
        std::size_t length;
        std::size_t added;
    } cuts[] = {
        {12494, 419}, {12495 - lastPairSize, 419}, {12495 - lastPairSize - 1, 418}, {2, 0}, {1, 0}};
    for (const auto& cut : cuts) {
        auto prefix = std::make_unique<unsigned char[]>(cut.length);
        std::copy(ProdTextTable(), ProdTextTable() + cut.length, prefix.get());
        // A new translator for each cut keeps pairs from an earlier prefix out of the result.
        FENTU::TRANSLATORCLASS translator;
        translator.Init();
        // Cuts of two bytes or more still announce 420 pairs, so the reader has to stop by the
        // given length. A single byte does not even hold the whole count.
        EXPECT_EQ(translator.AddTranslation(prefix.get(), cut.length), cut.added) << cut.length;
    }
}

}  // namespace
}  // namespace ZEMBRALOKUT
