/*
 * Pins down how a picker's command line is read, and the type table and path conversions it relies
 * on. ParsePickArguments turns the words into an action: Choose comes with a filled request,
 * Refuse with a problem text, and Help and Version stand apart. MIME types are checked afterwards
 * by ResolveMimeEntries, so the parser accepts well-formed names that the database may still
 * refuse. The type table is tried against sample file heads and the help text. The path tests
 * convert host paths to the dialogue's drive paths and back, with one set of expectations for
 * Windows and one for other systems.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "host/pick_arguments.h"
#include "host/pick_help.h"
#include "host/pick_paths.h"
#include "seekpane/content_types.h"

namespace {

using Words = std::vector<std::string>;

struct GoodLine {
  // The mode comes first; the program's own name is not among the words.
  Words words;
  // 0 for open, 1 for save, 2 for folder.
  int32_t kind;
  // 0 for no filter, 1 for extensions, 2 for content, where byte patterns and MIME types share one
  // list.
  int32_t filterKind;
  Words filterList;
  // Empty stands for no --start at all; the expected hasStart is derived from it.
  std::string start;
  std::string defaultExtension;
  bool endWithNull;
};

TEST(PickArguments, ReadsWhatEachGoodLineAsks) {
  // A value may follow as the next word or after "=", and then it may itself begin with a dash, as
  // in --start=-odd. Repeated --ext, --type and --pattern add to the list in order, while a
  // repeated --start replaces the one before. Extensions lose a leading dot and patterns turn to
  // upper case, so .flac gives flac and 424d gives 424D. A full MIME type keeps its spelling here,
  // as Image/AVIF does, until the database is asked.
  const GoodLine lines[] = {
      {{"open"}, 0, 0, {}, "", "", false},
      {{"save", "--default-ext", "wav"}, 1, 0, {}, "", "wav", false},
      {{"folder", "--null"}, 2, 0, {}, "", "", true},
      {{"open", "--start", "/tmp/a b/"}, 0, 0, {}, "/tmp/a b/", "", false},
      {{"open", "--start=-odd", "--ext", "wav", "--ext", ".flac"},
       0,
       1,
       {"wav", "flac"},
       "-odd",
       "",
       false},
      {{"open", "--pattern", "424d", "--pattern=52??"}, 0, 2, {"424D", "52??"}, "", "", false},
      // A short name names its MIME type; the database tells them apart later.
      {{"open", "--type", "gif", "--pattern", "FFD8"}, 0, 2, {"image/gif", "FFD8"}, "", "", false},
      {{"open", "--type", "WAV"}, 0, 2, {"audio/x-wav"}, "", "", false},
      {{"open", "--type", "Image/AVIF", "--type=audio/*", "--type", "audio/wav"},
       0,
       2,
       {"Image/AVIF", "audio/*", "audio/wav"},
       "",
       "",
       false},
      {{"save", "--default-ext=.txt", "--start", "x", "--start", "y"}, 1, 0, {}, "y", "txt", false},
  };
  for (const GoodLine& line : lines) {
    const PickArguments read = ParsePickArguments(line.words);
    // The trace shows the word after the mode, or the mode itself where the line has nothing else.
    SCOPED_TRACE(line.words.size() > 1 ? line.words[1] : line.words[0]);
    ASSERT_EQ(read.action, PickAction::Choose) << read.problem;
    EXPECT_EQ(read.request.kind, line.kind);
    EXPECT_EQ(read.request.filterKind, line.filterKind);
    EXPECT_EQ(read.request.filterList, line.filterList);
    EXPECT_EQ(read.request.hasStart, !line.start.empty());
    EXPECT_EQ(read.request.start, line.start);
    EXPECT_EQ(read.request.defaultExtension, line.defaultExtension);
    EXPECT_EQ(read.request.endWithNull, line.endWithNull);
  }
}

TEST(PickArguments, RefusesBadLinesWithAReason) {
  const std::pair<Words, std::string> lines[] = {
      {{}, "no mode"},
      {{"pick"}, "unknown mode 'pick'"},
      {{"--start", "/tmp", "open"}, "unknown mode '--start'"},
      {{"open", "--colour"}, "unknown option '--colour'"},
      {{"open", "-x"}, "unknown option '-x'"},
      {{"open", "extra"}, "unexpected argument 'extra'"},
      {{"open", "--start"}, "--start needs a value"},
      {{"open", "--type"}, "--type needs a value"},
      {{"open", "--start="}, "--start needs a path"},
      {{"open", "--ext", ""}, "--ext needs an extension"},
      {{"open", "--ext", "."}, "--ext needs an extension"},
      {{"save", "--default-ext", ""}, "--default-ext needs an extension"},
      {{"open", "--pattern", "424"}, "'424' is not a content pattern"},
      {{"open", "--pattern", ""}, "'' is not a content pattern"},
      {{"open", "--pattern", "42G4"}, "'42G4' is not a content pattern"},
      {{"open", "--pattern", "4?"}, "'4?' is not a content pattern"},
      {{"open", "--pattern", "42 4D"}, "'42 4D' is not a content pattern"},
      {{"open", "--type", "jpg"}, "unknown type 'jpg'; known types: wav, bmp"},
      {{"open", "--ext", "wav", "--type", "wav"}, "--ext cannot be combined"},
      {{"open", "--pattern", "424D", "--ext", "bmp"}, "--ext cannot be combined"},
      {{"open", "--filter"}, "--filter needs a value"},
      {{"open", "--filter", " | *.png"}, "--filter ' | *.png' has an empty name"},
      {{"open", "--filter", ""}, "--filter '' has an empty name"},
      {{"open", "--filter", "Images |  "}, "--filter 'Images |  ' names no items"},
      {{"open", "--filter", "A|B | *.x"}, "--filter 'A|B | *.x': unknown item 'B'"},
      {{"open", "--filter", "Text | txt"}, "unknown item 'txt'; an item is *.EXT"},
      {{"open", "--filter", "Any | *.*"}, "unknown item '*.*'"},
      {{"open", "--filter", "Png | *.[pP]ng"}, "unknown item '*.[pP]ng'"},
      {{"open", "--filter", "Dot | *."}, "unknown item '*.'"},
      {{"open", "--filter", "Tree | *.a/b"}, "unknown item '*.a/b'"},
      {{"open", "--filter", "Mix | *.png png"},
       "--filter 'Mix | *.png png' holds both extensions and content items"},
      {{"open", "--filter", "Mix | image/png *.png"}, "holds both extensions and content items"},
      {{"open", "--filter", "All | * *.png"}, "* lists all files and takes no other items"},
      {{"open", "--filter", "All | wav *"}, "* lists all files and takes no other items"},
      {{"open", "--filter", "Images | png", "--filter", "Images | *.png"},
       "two filters are named 'Images'"},
      {{"open", "--filter", "A | *.a", "--filter", " A | gif"}, "two filters are named 'A'"},
      {{"open", "--ext", "wav", "--filter", "A | *.a"}, "--filter cannot be combined with --ext"},
      {{"open", "--filter", "A | *.a", "--type", "wav"}, "--filter cannot be combined with --ext"},
      {{"save", "--pattern", "42", "--filter", "A | *"}, "--filter cannot be combined with --ext"},
      {{"folder", "--filter", "A | *.a"}, "--filter has no use with folder"},
      {{"save", "--multiple"}, "--multiple is for open alone"},
      {{"folder", "--null", "--multiple"}, "--multiple is for open alone"},
      {{"open", "--multiple=yes"}, "unknown option '--multiple=yes'"},
      {{"open", "--title"}, "--title needs a value"},
      {{"open", "--sort", "age"}, "--sort takes name, size or date, not 'age'"},
      {{"open", "--reverse"}, "--reverse needs --sort"},
      {{"open", "--classic", "--sort", "size"}, "--sort is for the desktop look"},
  };
  for (const auto& [words, reason] : lines) {
    const PickArguments read = ParsePickArguments(words);
    EXPECT_EQ(read.action, PickAction::Refuse) << reason;
    // The reason needs to be only a part of the message, so wording around it may change without
    // breaking a row.
    EXPECT_NE(read.problem.find(reason), std::string::npos) << read.problem;
    // A message has to stay on one line.
    EXPECT_EQ(read.problem.find('\n'), std::string::npos) << read.problem;
  }
}

TEST(PickArguments, MimeTypesAreToldByTheDatabaseAndUnknownOnesRefused) {
  // Resolving lowers the case and replaces an alias by the database's own name, so audio/wav
  // becomes audio/x-wav. A wildcard passes if its family is known, and a byte pattern such as 424D
  // is left alone. One unknown name is enough to refuse the list.
  const struct {
    std::vector<std::string> given;
    std::vector<std::string> resolved;
    std::string problem;
  } cases[] = {
      {{"Image/AVIF", "audio/*", "audio/wav", "424D"},
       {"image/avif", "audio/*", "audio/x-wav", "424D"},
       ""},
      {{"image/png", "image/x-no-such-type"}, {}, "unknown MIME type 'image/x-no-such-type'"},
      {{"nofamily/*"}, {}, "unknown MIME type 'nofamily/*'"},
  };
  for (const auto& each : cases) {
    // ResolveMimeEntries rewrites the list it is given, so it works on a copy of the constant row.
    std::vector<std::string> list = each.given;
    const std::string problem = ResolveMimeEntries(list);
    if (each.problem.empty()) {
      EXPECT_EQ(problem, "");
      EXPECT_EQ(list, each.resolved);
    } else {
      // After a refusal only the message is checked; what the list then holds is left open.
      EXPECT_NE(problem.find(each.problem), std::string::npos) << problem;
    }
  }
}

TEST(PickArguments, NamedFiltersMimeItemsAreToldByTheDatabaseAsTypesAre) {
  // Parsing already turns the short name wav into audio/x-wav, but keeps IMAGE/AVIF as typed; the
  // lower case checked below comes from ResolveMimeEntries.
  PickArguments read = ParsePickArguments(
      {"open", "--filter", "Pictures | image/* IMAGE/AVIF", "--filter", "Sounds | wav"});
  ASSERT_EQ(read.action, PickAction::Choose) << read.problem;
  // This form takes the whole request and rewrites the entries inside each named filter.
  ASSERT_EQ(ResolveMimeEntries(read.request), "");
  EXPECT_EQ(read.request.filterChoices[0].FilterList,
            (std::vector<std::string>{"image/*", "image/avif"}));
  EXPECT_EQ(read.request.filterChoices[1].FilterList, (std::vector<std::string>{"audio/x-wav"}));
  read = ParsePickArguments(
      {"open", "--filter", "Pictures | image/png", "--filter", "Odd | image/x-no-such-type"});
  ASSERT_EQ(read.action, PickAction::Choose) << read.problem;
  // The message has to name the filter at fault, here the second, as the type alone would not tell
  // which --filter to correct.
  EXPECT_NE(ResolveMimeEntries(read.request)
                .find("--filter 'Odd': unknown MIME type 'image/x-no-such-type'"),
            std::string::npos);
}

struct FilterLine {
  Words words;
  std::vector<SeekpaneFilter> filters;
};

// A filter as one text, so that a wrong field shows in the failure.
std::string Described(const SeekpaneFilter& filter) {
  // For example, a filter named Bitmap with bmp and DIB reads: 'Bitmap' kind 1 [bmp DIB ] default
  // 'bmp'.
  std::string text = "'" + filter.Name + "' kind " + std::to_string(filter.FilterKind) + " [";
  for (const std::string& entry : filter.FilterList) text += entry + " ";
  return text + "] default '" + filter.DefaultExtension + "'";
}

// Comparing lists of texts lets a failure print both lists in full, in the order of the filters.
std::vector<std::string> Described(const std::vector<SeekpaneFilter>& filters) {
  std::vector<std::string> texts;
  for (const SeekpaneFilter& filter : filters) texts.push_back(Described(filter));
  return texts;
}

TEST(PickArguments, ReadsNamedFiltersInTheOrderGiven) {
  // The first extension of a filter becomes its default, so *.tar.gz *.zip gives tar.gz, with both
  // dots of the item respected. Content filters have no default, and * gives kind 0 with an empty
  // list. Without a bar the whole text serves as both name and items. Spaces and tabs in a row
  // count as one gap. Names differ by case, so Same and same may stand together, and parsing keeps
  // both Audio/WAV and audio/wav.
  const FilterLine lines[] = {
      {{"open", "--filter", "PNG image | *.png", "--filter=Bitmap|*.bmp *.DIB"},
       {{"PNG image", 1, {"png"}, "png"}, {"Bitmap", 1, {"bmp", "DIB"}, "bmp"}}},
      {{"save", "--filter", "  Sounds  |\twav   audio/x-flac ", "--filter", "All files | *"},
       {{"Sounds", 2, {"audio/x-wav", "audio/x-flac"}, ""}, {"All files", 0, {}, ""}}},
      {{"open", "--filter", "Sounds | Audio/WAV flac audio/wav"},
       {{"Sounds", 2, {"Audio/WAV", "audio/flac", "audio/wav"}, ""}}},
      {{"open", "--filter", "Archives | *.tar.gz *.zip"},
       {{"Archives", 1, {"tar.gz", "zip"}, "tar.gz"}}},
      {{"open", "--filter", "*.txt *.md"}, {{"*.txt *.md", 1, {"txt", "md"}, "txt"}}},
      {{"open", "--filter", "Same | *.a", "--filter", "same | *.b"},
       {{"Same", 1, {"a"}, "a"}, {"same", 1, {"b"}, "b"}}},
  };
  for (const FilterLine& line : lines) {
    // Word 2 is the first filter's text, or the next option where the first was joined by "=";
    // each row has to hold at least three words.
    SCOPED_TRACE(line.words[2]);
    const PickArguments read = ParsePickArguments(line.words);
    ASSERT_EQ(read.action, PickAction::Choose) << read.problem;
    EXPECT_EQ(Described(read.request.filterChoices), Described(line.filters));
    // Named filters travel in filterChoices alone; the request's own single filter stays unset.
    EXPECT_EQ(read.request.filterKind, 0);
    EXPECT_TRUE(read.request.filterList.empty());
  }
}

TEST(PickArguments, ReadsMultipleAndTitle) {
  const PickArguments several = ParsePickArguments({"open", "--multiple", "--null"});
  ASSERT_EQ(several.action, PickAction::Choose) << several.problem;
  EXPECT_TRUE(several.request.multiple);
  EXPECT_TRUE(several.request.endWithNull);
  EXPECT_EQ(several.request.title, "");
  EXPECT_FALSE(ParsePickArguments({"open"}).request.multiple);
  // Dashes inside a value are plain text, and the last --title replaces the one before.
  const PickArguments titled =
      ParsePickArguments({"save", "--title", "Export -- a mix", "--title=Ünï"});
  ASSERT_EQ(titled.action, PickAction::Choose) << titled.problem;
  EXPECT_EQ(titled.request.title, "Ünï");
  // An empty title is accepted, unlike an empty --start or --ext, and reads the same as no title
  // at all.
  EXPECT_EQ(ParsePickArguments({"folder", "--title", ""}).request.title, "");
}

TEST(PickArguments, ReadsTheFirstSort) {
  const struct {
    Words words;
    // -1 when no sort is asked for, otherwise 0 for name, 1 for size and 2 for date.
    int32_t column;
    bool reverse;
  } lines[] = {{{"open"}, -1, false},
               {{"open", "--sort", "name"}, 0, false},
               {{"save", "--sort=size"}, 1, false},
               {{"open", "--sort", "date", "--reverse"}, 2, true}};
  for (const auto& line : lines) {
    const PickArguments read = ParsePickArguments(line.words);
    ASSERT_EQ(read.action, PickAction::Choose) << read.problem;
    EXPECT_EQ(read.request.sortColumn, line.column);
    EXPECT_EQ(read.request.reverse, line.reverse);
  }
}

TEST(PickArguments, ThePreviewIsOnUnlessTheLastSwitchPutsItOff) {
  const struct {
    std::vector<std::string> line;
    bool preview;
  } cases[] = {
      {{"open"}, true},
      {{"open", "--no-preview"}, false},
      {{"save", "--no-preview", "--preview"}, true},
      {{"folder", "--preview", "--no-preview"}, false},
  };
  for (const auto& each : cases) {
    const PickArguments read = ParsePickArguments(each.line);
    ASSERT_EQ(read.action, PickAction::Choose) << read.problem;
    EXPECT_EQ(read.request.preview, each.preview) << each.line.back();
  }
  // The switch takes no value, so "=no" is refused rather than read as off.
  EXPECT_EQ(ParsePickArguments({"open", "--preview=no"}).action, PickAction::Refuse);
}

TEST(PickArguments, TheMarksAreOnUnlessTheLastSwitchPutsThemOff) {
  const struct {
    std::vector<std::string> line;
    bool marks;
  } cases[] = {
      {{"open"}, true},
      {{"open", "--no-marks"}, false},
      {{"open", "--no-marks", "--marks"}, true},
      {{"save", "--marks", "--no-marks", "--no-preview"}, false},
  };
  for (const auto& each : cases) {
    const PickArguments read = ParsePickArguments(each.line);
    ASSERT_EQ(read.action, PickAction::Choose) << read.problem;
    EXPECT_EQ(read.request.marks, each.marks) << each.line.back();
  }
}

TEST(PickArguments, HelpAndVersionWinOverEverythingElse) {
  EXPECT_EQ(ParsePickArguments({"--help"}).action, PickAction::Help);
  // The mode here is unknown, and the pattern in the next check has an odd number of digits.
  // Either line would be refused without the request for help.
  EXPECT_EQ(ParsePickArguments({"bogus", "-h"}).action, PickAction::Help);
  EXPECT_EQ(ParsePickArguments({"open", "--pattern", "1", "--help"}).action, PickAction::Help);
  EXPECT_EQ(ParsePickArguments({"--version"}).action, PickAction::Version);
}

// How the dialogue tests a pattern: each pair equal to the file's byte, or "??".
bool Matches(const std::string& pattern, const std::string& head) {
  // Upper case only, so a pattern in lower case would never match. A byte is split into two
  // digits: 'B' is 0x42, whose upper half 4 and lower half 2 must equal the characters "42".
  static const char digits[] = "0123456789ABCDEF";
  for (size_t pair = 0; pair * 2 < pattern.size(); ++pair) {
    if (pattern.substr(pair * 2, 2) == "??") continue;
    if (pair >= head.size()) return false;
    // Where char is signed, a byte such as 0x89 would be negative and index outside digits; the
    // cast keeps it between 0 and 255.
    const auto byte = static_cast<unsigned char>(head[pair]);
    if (pattern[pair * 2] != digits[byte >> 4] || pattern[pair * 2 + 1] != digits[byte & 15])
      return false;
  }
  return true;
}

// A set, so a type matching by several of its patterns counts once, and a second name in it means
// that two types claim the same head.
std::set<std::string> TypesMatching(const std::string& head) {
  std::set<std::string> names;
  for (const ContentType& type : ContentTypes()) {
    for (const char* pattern : type.patterns) {
      if (Matches(pattern, head)) names.insert(type.name);
    }
  }
  return names;
}

// The first bytes of real files of each format, as their specifications
// publish them, and the one type each must be told as.
TEST(ContentTypes, EachFormatsFirstBytesAreToldAsItsTypeAlone) {
  using namespace std::string_literals;
  // The s suffix keeps the zero bytes inside a head, which a plain literal would end at when made
  // into a string. "Exif" is a literal of its own because its E is a hex digit and would be read
  // as part of \x10. The two wav heads differ in the four bytes after RIFF, so the table must not
  // depend on those; webp starts with RIFF as well and is told apart by the bytes after them.
  const std::pair<std::string, std::string> heads[] = {
      {"RIFF\x24\x08\x00\x00WAVEfmt "s, "wav"},
      {"RIFF\xff\xff\xff\xffWAVEbext"s, "wav"},
      {"BM\x36\x00\x0c\x00"s, "bmp"},
      {"\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s, "png"},
      {"GIF87a\x01\x00"s, "gif"},
      {"GIF89a\x01\x00"s, "gif"},
      {"\xff\xd8\xff\xe0\0\x10JFIF"s, "jpeg"},
      {"\xff\xd8\xff\xe1\0\x10"
       "Exif"s,
       "jpeg"},
      {"%PDF-1.7\n"s, "pdf"},
      {"PK\x03\x04\x14\0"s, "zip"},
      {"PK\x05\x06\0\0\0\0"s, "zip"},
      {"PK\x07\x08PK\x03\x04"s, "zip"},
      {"OggS\0\x02"s, "ogg"},
      {"fLaC\0\0\0\x22"s, "flac"},
      {"RIFF\x1a\x00\x00\x00WEBPVP8 "s, "webp"},
      {"II*\0\x08\0\0\0"s, "tiff"},
      {"MM\0*\0\0\0\x08"s, "tiff"},
      {"\x1f\x8b\x08\0"s, "gzip"},
  };
  for (const auto& [head, name] : heads) {
    EXPECT_EQ(TypesMatching(head), std::set<std::string>{name}) << name;
  }
  // Near misses have to match nothing: a RIFF file of another form, a GIF version between the two
  // known ones, another PK signature, and two heads cut off too early.
  const std::string others[] = {"RIFF\0\0\0\0AVI LIST"s, "GIF88a"s, "PK\x01\x02"s, "%PDF"s, "fLa"s};
  for (const std::string& head : others) EXPECT_TRUE(TypesMatching(head).empty()) << head;
}

TEST(ContentTypes, TableIsWhatTheDialogueAcceptsAndHelpShowsIt) {
  const std::string help = PickHelpText();
  std::set<std::string> names;
  for (const ContentType& type : ContentTypes()) {
    // insert reports false in second for a name already present, so this fails on a name used
    // twice in the table.
    EXPECT_TRUE(names.insert(type.name).second) << type.name;
    // The spaces around the name tie the match to a help entry, not to the same letters inside
    // another word.
    EXPECT_NE(help.find("  " + std::string(type.name) + " "), std::string::npos) << type.name;
    // Addresses are compared, so ContentTypes and FindContentType must hand out entries of one
    // lasting table, not copies.
    EXPECT_EQ(FindContentType(type.name), &type);
    for (const char* pattern : type.patterns) {
      // The table has to hold its patterns in normal form already, since they are compared with
      // upper-case digits as they stand.
      EXPECT_EQ(NormalisedPattern(pattern), pattern);
      EXPECT_NE(help.find(pattern), std::string::npos) << pattern;
    }
    // Each MIME type --filter takes is listed, and names its own type alone.
    for (const char* mimeType : type.mimeTypes) {
      EXPECT_NE(help.find(" " + std::string(mimeType)), std::string::npos) << mimeType;
      EXPECT_EQ(ContentTypeOfMime(mimeType), &type) << mimeType;
    }
  }
  // These names must stay in the table; dropping or renaming one fails here even if the rest of
  // the table agrees with itself.
  for (const char* name : {"wav", "bmp", "png", "gif", "jpeg", "pdf", "zip", "ogg", "flac", "webp"})
    EXPECT_EQ(names.count(name), 1u) << name;
  // Case is ignored, but the name has to match in full: neither a shorter nor a longer text finds
  // png.
  EXPECT_EQ(FindContentType("PnG"), FindContentType("png"));
  EXPECT_EQ(FindContentType("pn"), nullptr);
  EXPECT_EQ(FindContentType("pngx"), nullptr);
}

#ifdef _WIN32
// On Windows the host path is the dialogue path in UTF-8: it is made
// absolute against the current folder and drive, and a network or device path
// is refused rather than read as one from the current drive's root.
TEST(PickPaths, StartPathsInTheDialoguesForm) {
  struct Case {
    std::string host;
    // True if the path is known to be a folder; the result then gets a final backslash that the
    // host path may lack.
    bool namesFolder;
    // Empty where the path is refused.
    std::string dialogue;
  };
  // Slashes turn into backslashes, doubled separators shrink to one, and "." and ".." are worked
  // out. A path that starts with a single backslash takes its drive from the current folder, so it
  // lands on C:. A name with * is refused, as are network and device paths.
  const Case cases[] = {
      {"D:\\srv\\music\\", false, "D:\\srv\\music\\"},
      {"D:\\srv\\music", true, "D:\\srv\\music\\"},
      {"D:/srv/music/song.wav", false, "D:\\srv\\music\\song.wav"},
      {"song.wav", false, "C:\\home\\ann\\song.wav"},
      {".", true, "C:\\home\\ann\\"},
      {"..\\bob\\\\notes.txt", false, "C:\\home\\bob\\notes.txt"},
      {"\\srv\\.\\music\\..\\x", false, "C:\\srv\\x"},
      {"D:\\", true, "D:\\"},
      {"Größe\\Ωμέγα.wav", false, "C:\\home\\ann\\Größe\\Ωμέγα.wav"},
      {"\\\\server\\share\\song.wav", false, ""},
      {"//server/share/", true, ""},
      {"\\\\?\\C:\\song.wav", false, ""},
      {"D:\\a*b.wav", false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DialogueStartOf(c.host, "C:\\home\\ann", c.namesFolder), c.dialogue) << c.host;
  }
}

TEST(PickPaths, PrintedPathsAreHostPathsInUtf8) {
  // The final backslash is dropped except at a drive's root, where it belongs to the path; a bare
  // "c:" gains one and keeps its letter's case.
  EXPECT_EQ(PrintedPathOf("D:\\srv\\music\\"), "D:\\srv\\music");
  EXPECT_EQ(PrintedPathOf("C:\\"), "C:\\");
  EXPECT_EQ(PrintedPathOf("c:"), "c:\\");
  EXPECT_EQ(PrintedPathOf("C:\\Größe\\Ωμέγα.wav"), "C:\\Größe\\Ωμέγα.wav");
  // A network path gives an empty text here, just as it is refused as a start.
  EXPECT_EQ(PrintedPathOf("\\\\server\\share\\song.wav"), "");
}
#else
TEST(PickPaths, StartPathsInTheDialoguesForm) {
  struct Case {
    // A path with "/" between its parts; one without a leading slash is read from the current
    // folder, /home/ann in this test.
    std::string host;
    bool namesFolder;
    std::string dialogue;
  };
  // The host's root stands as drive C:, so /srv/x becomes C:\srv\x. A final slash is kept even
  // when namesFolder is false. The last row is refused because a backslash may be part of a file
  // name on this host, but would split the name in two in the dialogue's form.
  const Case cases[] = {
      {"/srv/music/", false, "C:\\srv\\music\\"},
      {"/srv/music", true, "C:\\srv\\music\\"},
      {"/srv/music/song.wav", false, "C:\\srv\\music\\song.wav"},
      {"/srv/new/", false, "C:\\srv\\new\\"},
      {"song.wav", false, "C:\\home\\ann\\song.wav"},
      {".", true, "C:\\home\\ann\\"},
      {"../bob//notes.txt", false, "C:\\home\\bob\\notes.txt"},
      {"/srv/./music/../x", false, "C:\\srv\\x"},
      {"/", true, "C:\\"},
      {"/srv/a\\b", false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DialogueStartOf(c.host, "/home/ann", c.namesFolder), c.dialogue) << c.host;
  }
}

TEST(PickPaths, PrintedPathsAreHostPathsByteForByte) {
  // The bytes 0xE9 and 0xFF do not form valid UTF-8 here, so a detour through decoded text would
  // damage them; the round trip must return the same bytes.
  const std::string odd = "/srv/caf\xe9-\xff.wav";
  EXPECT_EQ(PrintedPathOf(DialogueStartOf(odd, "/", false)), odd);
  EXPECT_EQ(PrintedPathOf("C:\\srv\\music\\"), "/srv/music");
  EXPECT_EQ(PrintedPathOf("C:\\"), "/");
  // The drive letter counts in either case.
  EXPECT_EQ(PrintedPathOf("c:\\srv\\song.wav"), "/srv/song.wav");
  // Only drive C: stands for the host's root, so a path on D: has no host path and gives an empty
  // text.
  EXPECT_EQ(PrintedPathOf("D:\\srv\\song.wav"), "");
}

#endif

}  // namespace
