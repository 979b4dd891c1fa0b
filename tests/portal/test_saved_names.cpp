/*
 * Pins down how names are numbered and answered when files are saved into a folder that may
 * already hold them, and how the setting for recent files is read from settings text. No disk is
 * touched: FolderOf turns a map into the look-up that AnsweredNames and ExistingNamesOf take, so a
 * test can also stage a name whose state is Unknown. The larger tests walk a table, and the
 * message or trace of a failure tells which row it was.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "portal/recent_setting.h"
#include "portal/saved_names.h"

namespace {

using Names = std::vector<std::string>;

// The last dot splits the name, so archive.tar.gz becomes archive.tar (1).gz. A dot that is the
// first or the last character starts no extension, and the number then goes at the end. Names are
// plain bytes: the last row is not valid UTF-8 and has to come through unchanged.
TEST(SavedNames, TheNumberGoesBeforeTheExtension) {
  const struct {
    std::string name;
    unsigned number;
    std::string numbered;
  } cases[] = {
      {"notes.txt", 1, "notes (1).txt"},
      {"README", 2, "README (2)"},
      {"archive.tar.gz", 1, "archive.tar (1).gz"},
      {".profile", 1, ".profile (1)"},
      {".notes.txt", 3, ".notes (3).txt"},
      {"ends with a dot.", 1, "ends with a dot. (1)"},
      {"a (1).txt", 1, "a (1) (1).txt"},
      {"caf\xe9.d\xe9j\xe0", 12, "caf\xe9 (12).d\xe9j\xe0"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberedName(c.name, c.number), c.numbered) << c.name;
}

// A folder of the test's own: each name a file, a folder, or told nothing of.
NameLookUp FolderOf(const std::map<std::string, NameState>& entries) {
  // The look-up holds its own copy of the map, so it does not depend on the caller's map living
  // on.
  return [entries](const std::string& name) {
    const auto found = entries.find(name);
    // A name missing from the map is Free, so the tables list only what the folder holds.
    return found == entries.end() ? NameState::Free : found->second;
  };
}

constexpr NameState File = NameState::File;
constexpr NameState Folder = NameState::Folder;
constexpr NameState Unknown = NameState::Unknown;

// Numbers are tried from 1 upwards until one is neither in the folder nor already answered. With
// a.txt there, asking for a.txt and a (1).txt answers a (1).txt first, so the second becomes a (1)
// (1).txt. Replacing covers files that were there before, not a name given out earlier in the same
// answer.
TEST(SavedNames, EachNameIsAnsweredAsAgreedAndNeverTwice) {
  const struct {
    const char* what;
    std::map<std::string, NameState> folder;
    Names names;
    bool replaceFiles;
    Names answered;
  } cases[] = {
      {"nothing there", {}, {"a.txt", "b.txt"}, false, {"a.txt", "b.txt"}},
      {"kept both", {{"a.txt", File}}, {"a.txt", "b.txt"}, false, {"a (1).txt", "b.txt"}},
      {"numbers taken",
       {{"a.txt", File}, {"a (1).txt", File}, {"a (2).txt", Folder}},
       {"a.txt"},
       false,
       {"a (3).txt"}},
      {"replaced", {{"a.txt", File}}, {"a.txt", "b.txt"}, true, {"a.txt", "b.txt"}},
      {"a folder is never replaced", {{"a.txt", Folder}}, {"a.txt"}, true, {"a (1).txt"}},
      {"a name asked twice", {}, {"a.txt", "a.txt"}, true, {"a.txt", "a (1).txt"}},
      {"a numbered name asked too",
       {{"a.txt", File}},
       {"a.txt", "a (1).txt"},
       false,
       {"a (1).txt", "a (1) (1).txt"}},
      {"hidden and without extension",
       {{".profile", File}, {"README", File}},
       {".profile", "README"},
       false,
       {".profile (1)", "README (1)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto answered = AnsweredNames(c.names, c.replaceFiles, FolderOf(c.folder));
    // The result may be empty, so the test has to stop here before it is dereferenced.
    ASSERT_TRUE(answered);
    EXPECT_EQ(*answered, c.answered);
  }
}

TEST(SavedNames, ANameToldNothingOfAnswersNothing) {
  // Leave to replace does not help, since an Unknown name might be a folder. In the second call
  // a.txt is taken, and the numbered name tried next is the Unknown one.
  EXPECT_FALSE(AnsweredNames({"a.txt"}, true, FolderOf({{"a.txt", Unknown}})));
  EXPECT_FALSE(
      AnsweredNames({"a.txt"}, false, FolderOf({{"a.txt", File}, {"a (1).txt", Unknown}})));
}

TEST(SavedNames, TheExistingNamesAreSaidOnceInTheOrderAsked) {
  const ExistingNames existing =
      ExistingNamesOf({"b.txt", "a.txt", "new.txt", "b.txt", "music"},
                      FolderOf({{"a.txt", File}, {"b.txt", File}, {"music", Folder}}));
  // The order is that of the request, not the sorted one of the map. The second b.txt is dropped,
  // new.txt is free, and the folder music counts as existing.
  EXPECT_EQ(existing.names, (Names{"b.txt", "a.txt", "music"}));
  EXPECT_FALSE(existing.unknown);
  EXPECT_TRUE(ExistingNamesOf({"a.txt", "x"}, FolderOf({{"x", Unknown}})).unknown);
}

// Lines before the first section count as General, and a General section opened again later still
// counts. The last value wins, 0 means false, and the key has to match whole.
TEST(RecentSetting, OnlyRememberRecentFalseInGeneralTurnsItOff) {
  const struct {
    std::string settings;
    bool remembers;
  } cases[] = {
      {"", true},
      {"[General]\nRememberRecent=false\n", false},
      {"RememberRecent=false\n", false},
      {"[General]\r\nRememberRecent = False\r\n", false},
      {"[General]\nRememberRecent=0", false},
      {"[General]\nRememberRecent=true\n", true},
      {"[General]\nRememberRecent=false\nRememberRecent=true\n", true},
      {"[apps]\nRememberRecent=false\n", true},
      {"[General]\nRememberRecentFiles=false\n", true},
      {"[General]\nLastFolder=/tmp\n[apps]\nx=1\n[General]\nRememberRecent=false\n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(RemembersRecentIn(c.settings), c.remembers) << c.settings;
}

}  // namespace
