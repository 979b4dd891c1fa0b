/*
 * Checks the order in which the list box shows its items, for small hand-written cases and for
 * lists of 5000 and 150000 generated names. Listed fills the list box of an open dialogue and
 * reads it back through the runtime and through the view, which must agree; the large results are
 * compared with SortedAsTheListSorts, a plain sort of the same texts. The runtime calls need the
 * dialogue's list box, so they are made inside RunDialogue.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/form/form_runtime.h"
#include "seekpane/form.h"
#include "seekpane/seekpane.h"
#include "tests/fixture.h"

namespace {

// The list box keeps its items sorted without regard to letter case, ties in
// the exact text, and merges appended items in one step before it is read.

std::vector<std::string> Listed(const std::vector<std::string>& appended) {
  // Everything is appended before the first read, so the items are merged as one batch. Empty
  // texts and duplicates are kept and counted like any other item.
  ListClear(dlgListFiles);
  for (const std::string& text : appended) ListAddItem(dlgListFiles, text);
  std::vector<std::string> read;
  for (int32_t index = 0; index < ListCount(dlgListFiles); ++index)
    read.push_back(ListItemText(dlgListFiles, index));
  EXPECT_EQ(ListTexts(), read) << "the view's model and the runtime disagree";
  return read;
}

class ListOrderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SeekpaneState is global, so it is put back in TearDown for the tests that run later in this
    // process.
    state_ = SeekpaneState;
    SeekpaneState = SeekpaneRecord{};
    SeekpaneState.OpenPath = folder_.Dialogue();
  }
  void TearDown() override { SeekpaneState = state_; }
  TempFolder folder_;
  SeekpaneRecord state_;
};

TEST_F(ListOrderTest, SortsWithoutLetterCaseAndTiesOnTheExactText) {
  struct Case {
    const char* what;
    std::vector<std::string> appended;
    std::vector<std::string> shown;
  };
  // Texts equal but for letter case fall back to their bytes, which puts "A" before "a". Folder
  // items come first because they begin with a space. Only A to Z are folded: the two accented
  // letters are no tie, and sort by their second bytes, 89 before A9, after "zebra".
  const std::vector<Case> cases = {
      {"letter case", {"b", "B", "a", "A"}, {"A", "a", "B", "b"}},
      {"folders first", {"alpha", " <zeta>", " <Beta>"}, {" <Beta>", " <zeta>", "alpha"}},
      {"a name that starts another",
       {"abcdefghi", "abcdefg", "abcdefgh", "ABCDEFGH"},
       {"abcdefg", "ABCDEFGH", "abcdefgh", "abcdefghi"}},
      {"long shared beginnings",
       {"shared-beginning-of-names-b", "Shared-beginning-of-names-a", "shared-beginning-of-names-a",
        "shared-beginning-of-names"},
       {"shared-beginning-of-names", "Shared-beginning-of-names-a", "shared-beginning-of-names-a",
        "shared-beginning-of-names-b"}},
      {"beyond ASCII",
       {"\xC3\xA9"
        "clair",
        "zebra",
        "\xC3\x89"
        "clair",
        "eclair"},
       {"eclair", "zebra",
        "\xC3\x89"
        "clair",
        "\xC3\xA9"
        "clair"}},
      {"the same text twice", {"b", "a", "b"}, {"a", "b", "b"}},
      {"an empty text", {"a", ""}, {"", "a"}},
  };
  RunDialogue(0, [&] {
    for (const Case& c : cases) EXPECT_EQ(Listed(c.appended), c.shown) << c.what;
  });
}

// Draws one of seven beginnings and adds 0 to 11 characters, so many names differ only late or
// only in letter case, and duplicates or empty names can occur. The generator is taken by
// reference, so the caller's later shuffle goes on from where this stops.
std::vector<std::string> NamesWithSharedBeginnings(int count, std::mt19937& random) {
  const std::vector<std::string> beginnings = {"IMG_2024", "img_2024", "track-0",  "Track-",
                                               "a",        "",         " <folder-"};
  std::vector<std::string> names;
  for (int index = 0; index < count; ++index) {
    std::string name = beginnings[random() % beginnings.size()];
    const int extra = static_cast<int>(random() % 12);
    // The modulus is the length of the literal, 10 digits, 4 letters and 3 signs; it has to change
    // with the literal.
    for (int k = 0; k < extra; ++k) name.push_back("0123456789aAzZ._-"[random() % 17]);
    names.push_back(name);
  }
  return names;
}

std::vector<std::string> SortedAsTheListSorts(const std::vector<std::string>& texts) {
  // Comparing pairs orders by the folded key first and by the exact text on a tie: "b" and "B"
  // share the key "b", and "B" wins with the smaller byte.
  std::vector<std::pair<std::string, std::string>> keyed;
  for (const std::string& text : texts) {
    std::string key = text;
    for (char& c : key) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    keyed.emplace_back(key, text);
  }
  std::sort(keyed.begin(), keyed.end());
  std::vector<std::string> sorted;
  for (const auto& [key, text] : keyed) sorted.push_back(text);
  return sorted;
}

// A few thousand names sort on one thread; a list of more than a hundred
// thousand is sorted, gathered and packed in parts on several.
TEST_F(ListOrderTest, ManyNamesWithSharedBeginningsComeInOrder) {
  for (const int count : {5000, 150000}) {
    // A fixed seed gives the same names in each run, so a failure can be repeated.
    std::mt19937 random(6);
    const std::vector<std::string> names = NamesWithSharedBeginnings(count, random);
    std::vector<std::string> shuffled = names;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    // One name changed to another of its length and letter case, so that
    // only the bytes tell the lists apart.
    std::vector<std::string> renamed = names;
    std::string& edited = *std::find_if(renamed.begin() + 17, renamed.end(),
                                        [](const std::string& name) { return !name.empty(); });
    // Each branch picks a byte other than the present one. The general choice '0' would leave a
    // name ending in 0 as it was, hence its own branch to '1'.
    edited.back() = edited.back() == 'A'   ? 'Z'
                    : edited.back() == 'Z' ? 'A'
                    : edited.back() == '0' ? '1'
                                           : '0';
    std::vector<std::string> changed = names;
    changed[17] = "Zz-changed";
    // Index 4000 needs more than 4000 names, so the smaller count above cannot go below that.
    std::swap(changed[3], changed[4000]);
    const std::vector<std::string> shorter(names.begin(), names.end() - 1);
    std::vector<std::string> longer = names;
    longer.push_back("zz-new");
    // Listed again as a folder is: the same, ending early, going on, changed
    // in a few places, and in another order.
    const std::vector<std::pair<const char*, const std::vector<std::string>*>> listings = {
        {"first", &names},   {"again", &names},     {"shorter", &shorter}, {"again", &names},
        {"longer", &longer}, {"renamed", &renamed}, {"changed", &changed}, {"shuffled", &shuffled}};
    // All listings share one dialogue, so each refills a list box that still holds the listing
    // before it. The table holds pointers to spare copies of up to 150000 names.
    RunDialogue(0, [&] {
      for (const auto& [what, texts] : listings)
        EXPECT_EQ(Listed(*texts), SortedAsTheListSorts(*texts)) << count << " " << what;
    });
  }
}

TEST_F(ListOrderTest, ItemsAppendedAfterAReadMergeAndTheSelectionStaysOnItsItem) {
  RunDialogue(0, [] {
    Listed({"delta", "bravo", "foxtrot"});
    // Listed has already read the list, so the order is bravo, delta, foxtrot and index 1 is
    // delta.
    SetListSelectedIndex(dlgListFiles, 1);  // delta
    for (const char* text : {"alpha", "echo", "charlie", "Delta"}) ListAddItem(dlgListFiles, text);
    // Reading merges the four new items and moves "delta" from index 1 to 4. The selection has to
    // move with it, and must not end on "Delta" at 3, which differs only in letter case.
    EXPECT_EQ(ListItemText(dlgListFiles, ListSelectedIndex(dlgListFiles)), "delta");
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"alpha", "bravo", "charlie", "Delta", "delta",
                                                     "echo", "foxtrot"}));
  });
}

}  // namespace
