/*
 * Pins the conversions between dialogue text, which is UTF-8 style bytes, and the UTF-16 paths
 * handed to Windows. Cases go from text to host path and back, so a change to one direction shows
 * up as a mismatch with the other. Text that cannot become a path on a drive must yield an empty
 * string, which serves as the failure result throughout. The tests share no state and compare
 * strings only, so the named files need not exist.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/files/win32/wide_paths.h"
#include "seekpane/seekpane.h"
#include "seekpane/text.h"

namespace {

std::string Dialogue(const std::wstring& wide) {
  return DialogueTextOfWide(wide.data(), wide.size());
}

TEST(WindowsPaths, HelpersKeepTheTextOfDrivePaths) {
  const char* paths[] = {"C:\\",      "C:\\Users\\ann\\song.wav", "c:\\a b\\.dot \xC3\xA9\\",
                         "Z:\\tmp\\", "music\\ten.bin",           "\\Windows\\"};
  for (const char* path : paths) {
    EXPECT_EQ(HostPathOf(path), path);
    EXPECT_EQ(DialoguePathOf(std::string(path)), path);
  }
  // A bare drive gains its root backslash, so it cannot join the loop above, which expects text to
  // come back unchanged.
  EXPECT_EQ(HostPathOf("C:"), "C:\\");
  EXPECT_EQ(DialoguePathOf(std::wstring(L"\\\\?\\C:\\data\\")), "C:\\data\\");
  EXPECT_EQ(DialoguePathOf(std::string("C:/data/x")), "C:\\data\\x");
}

TEST(WindowsPaths, TextThatNamesNoFileOnADriveHasNoHostPath) {
  // Elements are std::string because one holds a NUL: the explicit length 6 keeps the "b" behind
  // it, where a plain literal would end at "a".
  const std::string texts[] = {
      "",
      "C:data",
      "\\\\server\\share\\",
      "//server/share/",
      "\\\\?\\C:\\Windows\\",
      "\\\\.\\PhysicalDrive0",
      "C:\\f.txt:stream",
      "C:\\a*b",
      "C:\\a?b",
      "C:\\a<b>",
      "C:\\a|b",
      "C:\\a\"b",
      "C:\\a\tb",
      std::string("C:\\a\0b", 6),
      "C:\\caf\xE9",                   // a byte that starts no UTF-8 sequence
      "C:\\\x80",                      // what a carried byte is on POSIX
      "C:\\\xED\xA0\xBD\xED\xBE\xB5",  // a pair in two halves
  };
  for (const std::string& text : texts) {
    EXPECT_EQ(HostPathOf(text), "") << text;
    EXPECT_EQ(WidePathOf(text), L"") << text;
  }
  EXPECT_EQ(WidePathOf("NUL"), L"");
  EXPECT_EQ(WidePathOf("C:\\data\\CON"), L"");
  EXPECT_EQ(DialoguePathOf(std::wstring(L"\\\\server\\share\\")), "");
  EXPECT_EQ(DialoguePathOf(std::string("caf\xE9")), "");
}

TEST(WindowsPaths, WidePathsAreResolvedAsWin32DoesAndReachPastMaxPath) {
  const struct {
    std::string dialogue;
    std::wstring host;
  } cases[] = {
      {"C:\\", L"\\\\?\\C:\\"},
      {"C:", L"\\\\?\\C:\\"},
      {"C:\\data\\song.wav", L"\\\\?\\C:\\data\\song.wav"},
      {"C:\\data\\", L"\\\\?\\C:\\data\\"},
      {"C:\\data\\..\\x\\.\\y", L"\\\\?\\C:\\x\\y"},
      {"C:\\..\\..\\x", L"\\\\?\\C:\\x"},
      {"C:/data/x", L"\\\\?\\C:\\data\\x"},
      {"C:\\data\\song.wav. . ", L"\\\\?\\C:\\data\\song.wav"},
      {"C:\\\xC3\xA9\xF0\x9F\x8E\xB5", L"\\\\?\\C:\\\u00E9\U0001F3B5"},
  };
  // Dot segments stop at the root, so "C:\..\..\x" gives "C:\x", and trailing dots and spaces go,
  // while a trailing backslash stays.
  for (const auto& c : cases) EXPECT_EQ(WidePathOf(c.dialogue), c.host) << c.dialogue;

  std::string deep = "C:";
  for (int level = 0; level < 40; ++level) deep += "\\" + std::string(20, 'a' + level % 26);
  const std::wstring host = WidePathOf(deep);
  ASSERT_EQ(host.size(), 4 + deep.size());
  EXPECT_EQ(DialoguePathOf(host), deep);
  EXPECT_TRUE(WidePathOf("C:\\" + std::string(40000, 'x')).empty());
}

TEST(WindowsPaths, EveryUtf16NameComesBackUnitForUnit) {
  const std::wstring names[] = {
      L"plain",        L"\u00E9t\u00E9 and spaces",
      L"\U0001F3B5",   L"a\xD800z",
      L"\xDC80",       L"\xDBFF",
      L"\xDC00\xD800", L"\xD83C\xDFB5\xD83C",
  };
  for (const std::wstring& name : names) {
    const std::string text = Dialogue(name);
    std::wstring back;
    ASSERT_TRUE(WideOfDialogueText(text, back));
    EXPECT_EQ(back, name);
    EXPECT_EQ(WidePathOf("C:\\data\\" + text), L"\\\\?\\C:\\data\\" + name);
    EXPECT_EQ(DialoguePathOf(L"C:\\data\\" + name), "C:\\data\\" + text);
  }
  // A lone surrogate is one character in the dialogue's text operations.
  EXPECT_EQ(Dialogue(L"a\xD800z"), "a\xED\xA0\x80z");
  // Five bytes count as three characters, and Mid counts from 1, so position 2 is the surrogate's
  // whole three-byte sequence.
  EXPECT_EQ(Len(Dialogue(L"a\xD800z")), 3);
  EXPECT_EQ(Mid(Dialogue(L"a\xD800z"), 2, 1), "\xED\xA0\x80");
  // Different host names never meet in one dialogue text.
  EXPECT_NE(Dialogue(L"\xD83C\xDFB5"), Dialogue(L"\xD83C") + Dialogue(L"\xDFB5"));
}

}  // namespace
