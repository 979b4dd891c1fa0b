#include <gtest/gtest.h>

#include <cstdint>

#include "seekpane/text.h"

namespace {

TEST(TextOperations, CountCharactersNotBytes) {
  const std::string s = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB5z";  // a é € 🎵 z
  EXPECT_EQ(Len(""), 0);
  EXPECT_EQ(Len(s), 5);
  // A byte that starts no UTF-8 sequence is one character of its own.
  EXPECT_EQ(Len("x\xFFy"), 3);
  // So is a lone surrogate in its three-byte form: an unpaired UTF-16 unit of a
  // Windows name, or a byte of a POSIX name that is not UTF-8.
  EXPECT_EQ(Len("a\xED\xA0\x80z\xED\xB3\xBF"), 4);
  EXPECT_EQ(Mid("a\xED\xA0\x80z", 2, 1), "\xED\xA0\x80");
  EXPECT_EQ(Left(s, 2), "a\xC3\xA9");
  EXPECT_EQ(Mid(s, 3, 2), "\xE2\x82\xAC\xF0\x9F\x8E\xB5");
  EXPECT_EQ(Rest(s, 5), "z");
  EXPECT_EQ(Find(s, "z"), 5);
  EXPECT_EQ(FindLast("\xC3\xA9\\\xC3\xA9\\", "\\"), 4);
}

struct Boundary {
  const char* what;
  std::string got;
  std::string expected;
};

TEST(TextOperations, BoundariesOfLeftMidRest) {
  const std::string s = "abc";
  const Boundary cases[] = {
      {"Left n = 0", Left(s, 0), ""},
      {"Left n < 0", Left(s, -1), ""},
      {"Left n = Len", Left(s, 3), "abc"},
      {"Left n > Len", Left(s, 9), "abc"},
      {"Mid n = 0", Mid(s, 2, 0), ""},
      {"Mid n < 0", Mid(s, 2, -3), ""},
      {"Mid past end", Mid(s, 4, 1), ""},
      {"Mid runs over", Mid(s, 2, 9), "bc"},
      {"Mid at last", Mid(s, 3, 1), "c"},
      {"Rest p = 1", Rest(s, 1), "abc"},
      {"Rest p <= 0", Rest(s, -5), "abc"},
      {"Rest p = Len", Rest(s, 3), "c"},
      {"Rest past end", Rest(s, 4), ""},
      {"Mid of empty", Mid("", 1, 1), ""},
      {"Left n = INT32_MAX", Left(s, INT32_MAX), "abc"},
      {"Left n = INT32_MIN", Left(s, INT32_MIN), ""},
      {"Mid p = INT32_MAX", Mid(s, INT32_MAX, 1), ""},
      {"Mid p = INT32_MIN", Mid(s, INT32_MIN, 2), "ab"},
      {"Mid n = INT32_MAX", Mid(s, 2, INT32_MAX), "bc"},
      {"Rest p = INT32_MIN", Rest(s, INT32_MIN), "abc"},
      {"Rest p = INT32_MAX", Rest(s, INT32_MAX), ""},
  };
  for (const Boundary& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(TextOperations, FindAndFindLast) {
  EXPECT_EQ(Find("C:\\data\\", "\\"), 3);
  EXPECT_EQ(FindLast("C:\\data\\", "\\"), 8);
  EXPECT_EQ(Find("abc", "x"), 0);
  EXPECT_EQ(FindLast("abc", "x"), 0);
  EXPECT_EQ(Find("", "x"), 0);
  // An empty text is found nowhere, so an empty name selects nothing.
  EXPECT_EQ(Find("abc", ""), 0);
  EXPECT_EQ(FindLast("abc", ""), 0);
  EXPECT_EQ(Find("aaa", "aa"), 1);
  EXPECT_EQ(FindLast("aaa", "aa"), 2);
  // A needle cut inside a character is not that character: "\xE2\x82" is two
  // bytes of their own, found only where they stand alone.
  const std::string euro = "\xE2\x82\xAC";
  EXPECT_EQ(Find("a" + euro, "\xE2\x82"), 0);
  EXPECT_EQ(FindLast(euro + "\xE2\x82" + euro, "\xE2\x82"), 2);
  EXPECT_EQ(Find("a" + euro, "a\xE2"), 0);
  EXPECT_EQ(Find("a" + euro, euro), 2);
  EXPECT_FALSE(FirstFoundAt(euro, "\xE2\x82", 1));
}

TEST(TextOperations, LetterCaseIsIgnoredOnRequest) {
  EXPECT_EQ(Find(" <Music>", "mu"), 0);
  EXPECT_EQ(Find(" <Music>", "mu", LetterCase::Ignored), 3);
  EXPECT_EQ(Find("\xC3\x89t\xC3\xA9.wav", "\xC3\xA9T", LetterCase::Ignored), 1);  // Été / éT
  EXPECT_TRUE(EndsWith("SONG.WAV", ".wav", LetterCase::Ignored));
  EXPECT_FALSE(EndsWith("SONG.WAV", ".wav", LetterCase::Exact));
  EXPECT_FALSE(EndsWith("wav", ".wav", LetterCase::Ignored));
  EXPECT_TRUE(SameText("Readme", "rEADME", LetterCase::Ignored));
  EXPECT_FALSE(SameText("Readme", "Readm", LetterCase::Ignored));
}

TEST(TextOperations, FirstFoundAtAgreesWithFind) {
  const char* texts[] = {" <music>", " <musical>", "music.wav", " < <music>>", "mumusic", ""};
  const char* needles[] = {"mu", "MUSIC", " <", "<", "x", ""};
  for (const char* text : texts) {
    for (const char* needle : needles) {
      for (int position = 0; position <= 4; ++position) {
        EXPECT_EQ(FirstFoundAt(text, needle, position, LetterCase::Ignored),
                  position > 0 && Find(text, needle, LetterCase::Ignored) == position)
            << text << " / " << needle << " at " << position;
      }
    }
  }
}

}  // namespace
