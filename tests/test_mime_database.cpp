/*
 * Checks how a shared MIME database is read, merged and used to type files, pick files for a
 * listing and name icons. Tests on the machine's own database run common samples through both the
 * full verdict and the listing's staged judgement, and expect the two to agree. Tests on databases
 * built from small magic, glob, alias and sub-class texts pin down single rules. Tests on
 * temporary folders cover merging by importance, damaged files and icon names. The first group
 * skips or fails where no database is found; the others bring their own data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/mime/desktop_database.h"
#include "platform/mime/mime_files.h"
#include "platform/mime/mime_icons.h"
#include "platform/mime/mime_verdict.h"
#include "tests/sample_files.h"

namespace {

using namespace std::string_literals;

// Grows the bytes with zeros up to the given size and leaves longer ones whole, where resize alone
// would cut them.
std::string Padded(std::string bytes, size_t size) {
  bytes.resize(std::max(bytes.size(), size), '\0');
  return bytes;
}

// The first bytes of real formats, as the programs that make them write them.
struct Sample {
  const char* name;
  std::string bytes;
  const char* verdict;
};

// The order counts: ListedNames walks the samples in this order, and the expected lists are
// compared element by element. A new sample must also go into the expected list of each filter
// that should list it.
const std::vector<Sample>& Samples() {
  // The s suffix keeps the zero bytes inside a literal. Some literals are split after an escape
  // such as \x1c because the f of ftyp would otherwise be read as a further hex digit.
  static const std::vector<Sample> samples = {
      {"photo.avif",
       Padded("\0\0\0\x1c"
              "ftypavif\0\0\0\0avifmif1miaf"s,
              64),
       "image/avif"},
      // An AVIF whose major brand is mif1: image/heif's ftypmif1 rule holds too,
      // at a lower priority.
      {"still.avif",
       Padded("\0\0\0\x1c"
              "ftypmif1\0\0\0\0mif1avifmiaf"s,
              64),
       "image/avif"},
      {"photo.heic",
       Padded("\0\0\0\x18"
              "ftypheic\0\0\0\0mif1heic"s,
              64),
       "image/heif"},
      {"drawing.svg",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n",
       "image/svg+xml"},
      {"song.wav", Padded("\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s, 64), "image/png"},
      {"archive.zip", Padded("PK\x03\x04\x14\0\0\0\x08\0"s, 64), "application/zip"},
      {"letter.odt",
       "PK\x03\x04\x14\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0mimetype"
       "application/vnd.oasis.opendocument.textPK"s,
       "application/vnd.oasis.opendocument.text"},
      {"tagged.mp3", Padded("ID3\x03\0\0\0\0\x0f\x76TIT2"s, 64), "audio/mpeg"},
      {"bare.mp3", Padded("\xff\xfb\x90\x64\0\0\0\0"s, 64), "audio/mpeg"},
      {"notes", "Shopping: bread, milk, eggs.\n", "text/plain"},
      {"report", Padded("%PDF-1.7\n%\xe2\xe3\xcf\xd3\n"s, 64), "application/pdf"},
      {"table.csv", "name,size\nwave,64\n", "text/csv"},
      {"take.wav", Padded("RIFF\x24\0\0\0WAVEfmt "s, 64), "audio/x-wav"},
      {"noise", Padded("\x01\x02\x03\x04"s, 64), "application/octet-stream"},
  };
  return samples;
}

class DesktopDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    database_ = DesktopMimeDatabase();
    // The Windows tests require the copy the build folder carries.
    if (database_ == nullptr && std::getenv("SEEKPANE_REQUIRE_MIME_DATABASE") != nullptr)
      FAIL() << "no shared MIME database found, though SEEKPANE_REQUIRE_MIME_DATABASE is set";
    // The environment variable turns the skip into a failure; being set is enough, whatever its
    // value. Either way SetUp returns here and the test body does not run, so the bodies can use
    // database_ unchecked.
    if (database_ == nullptr) GTEST_SKIP() << "no shared MIME database on this machine";
  }
  uint32_t Type(const std::string& name) const {
    const uint32_t type = MimeTypeNamed(*database_, name);
    EXPECT_NE(type, NoMimeType) << name;
    return type;
  }
  // Judges the sample as a listing does: its first bytes, then all when asked.
  bool Listed(MimeSelection& selection, const Sample& sample) const {
    const std::string& bytes = sample.bytes;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // Starts with the first portion only. The last argument says that no more bytes will come: the
    // sample ended before bytesFirst, or the first portion is already as large as bytesAll. If
    // bytesFirst were 16 and bytesAll 256, a 64-byte sample would be judged on 16 bytes with false
    // and, if that is not enough, on all 64 with true.
    size_t got = std::min(bytes.size(), selection.bytesFirst);
    MimeJudgement judgement =
        JudgeMimeFile(selection, sample.name, data, got,
                      got < selection.bytesFirst || selection.bytesFirst >= selection.bytesAll);
    if (judgement == MimeJudgement::NeedsAllBytes) {
      got = std::min(bytes.size(), selection.bytesAll);
      judgement = JudgeMimeFile(selection, sample.name, data, got, true);
    }
    return judgement == MimeJudgement::Listed;
  }
  // Builds one selection for the asked types and families together and uses it for each sample.
  std::vector<std::string> ListedNames(const std::vector<std::string>& types,
                                       const std::vector<std::string>& families = {}) const {
    std::vector<uint32_t> ids;
    for (const std::string& type : types) ids.push_back(Type(type));
    MimeSelection selection;
    SelectMimeTypes(*database_, ids, families, selection);
    std::vector<std::string> names;
    for (const Sample& sample : Samples()) {
      if (Listed(selection, sample)) names.push_back(sample.name);
    }
    return names;
  }
  const MimeDatabase* database_ = nullptr;
};

TEST_F(DesktopDatabase, EachFileIsTypedByItsContentFirst) {
  for (const Sample& sample : Samples()) {
    const auto* data = reinterpret_cast<const unsigned char*>(sample.bytes.data());
    EXPECT_EQ(
        database_->typeNames[MimeVerdictOf(*database_, sample.name, data, sample.bytes.size())],
        sample.verdict)
        << sample.name;
  }
}

TEST_F(DesktopDatabase, AFilterListsItsTypeItsSubClassesAndNoLookAlike) {
  using Names = std::vector<std::string>;
  const struct {
    Names types;
    Names families;
    Names listed;
  } cases[] = {
      {{"image/avif"}, {}, {"photo.avif", "still.avif"}},
      {{"image/heif"}, {}, {"photo.heic"}},
      {{"image/png"}, {}, {"song.wav"}},
      {{"audio/x-wav"}, {}, {"take.wav"}},
      // Through an alias.
      {{"audio/wav"}, {}, {"take.wav"}},
      {{"image/heic"}, {}, {"photo.heic"}},
      // The ODF text is a sub-class of ZIP.
      {{"application/zip"}, {}, {"archive.zip", "letter.odt"}},
      {{"application/vnd.oasis.opendocument.text"}, {}, {"letter.odt"}},
      {{"audio/mpeg"}, {}, {"tagged.mp3", "bare.mp3"}},
      // text/x-matlab's weak "%" rule sub-classes text/plain: the PDF stays out.
      {{"text/plain"}, {}, {"drawing.svg", "notes", "table.csv"}},
      // A type with globs only.
      {{"text/csv"}, {}, {"table.csv"}},
      {{}, {"image/"}, {"photo.avif", "still.avif", "photo.heic", "drawing.svg", "song.wav"}},
      {{"application/octet-stream"}, {}, {}},
  };
  for (const auto& [types, families, listed] : cases) {
    const Names got = ListedNames(types, families);
    // Every type lies beneath application/octet-stream, so this row expects the full set and
    // checks the number of names; its empty list is not compared. The size is tested first because
    // the row that asks by family has no types[0].
    if (types.size() == 1 && types[0] == "application/octet-stream") {
      EXPECT_EQ(got.size(), Samples().size());
      continue;
    }
    EXPECT_EQ(got, listed) << (types.empty() ? families[0] : types[0]);
  }
}

TEST_F(DesktopDatabase, AFileIsListedExactlyWhenItsVerdictLiesBeneathTheAskedType) {
  // Two ways to one answer are held against each other: the listing's judgement, which may stop
  // after the first bytes, and the verdict on the whole sample followed by a test of ancestry. For
  // image/png both must pick song.wav and no other sample, because its content is PNG.
  for (const char* asked : {"image/png", "text/plain", "application/zip", "image/svg+xml",
                            "application/xml", "audio/mpeg", "text/csv"}) {
    MimeSelection selection;
    SelectMimeTypes(*database_, {Type(asked)}, {}, selection);
    for (const Sample& sample : Samples()) {
      const auto* data = reinterpret_cast<const unsigned char*>(sample.bytes.data());
      const uint32_t verdict = MimeVerdictOf(*database_, sample.name, data, sample.bytes.size());
      EXPECT_EQ(Listed(selection, sample), IsMimeTypeWithin(*database_, verdict, Type(asked)))
          << asked << " " << sample.name;
    }
  }
}

// The content speaks first; the name makes it more precise, or decides only
// what the content leaves open. Each file is listed under its verdict's
// types alone, as a listing judges it.
TEST_F(DesktopDatabase, TheNameRefinesTheContentAndDecidesOnlyWhatItLeavesOpen) {
  const std::string word =
      "application/vnd.openxmlformats-officedocument.wordprocessingml.document";
  const std::string sheet = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
  const std::string slides =
      "application/vnd.openxmlformats-officedocument.presentationml.presentation";
  const std::string png = Padded("\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s, 64);
  // These bytes leave the type open, so rare.mp3 and rare.wav, though alike in content, get their
  // types from their names.
  const std::string unknown = Padded("\x01\x02\x03\x04"s, 64);
  // The same Word document is typed as one under report.docx but as a plain ZIP under noname,
  // where its content is all there is to go by. The PNG named photo.docx stays a PNG, since a name
  // that does not fit the content cannot refine it.
  const struct {
    const char* name;
    std::string bytes;
    std::string verdict;
    std::vector<std::string> listedUnder, notListedUnder;
  } cases[] = {
      {"report.docx", sample_files::WordDocument(), word, {word, "application/zip"}, {sheet}},
      {"budget.xlsx", sample_files::Workbook(), sheet, {sheet, "application/zip"}, {word}},
      {"talk.pptx", sample_files::Presentation(), slides, {slides, "application/zip"}, {word}},
      {"noname", sample_files::WordDocument(), "application/zip", {"application/zip"}, {word}},
      {"backup.tar.gz",
       sample_files::Gzip(sample_files::Tar()),
       "application/x-compressed-tar",
       {"application/x-compressed-tar", "application/gzip"},
       {"application/x-tar"}},
      {"x.tgz",
       sample_files::Gzip(sample_files::Tar()),
       "application/x-compressed-tar",
       {"application/x-compressed-tar"},
       {}},
      {"app.jar",
       sample_files::JavaArchive(),
       "application/x-java-archive",
       {"application/x-java-archive", "application/zip"},
       {}},
      {"fake.wav", "Not a sound at all.\n", "text/plain", {"text/plain"}, {"audio/x-wav"}},
      {"rare.mp3", unknown, "audio/mpeg", {"audio/mpeg"}, {"audio/x-wav"}},
      {"rare.wav", unknown, "audio/x-wav", {"audio/x-wav"}, {"text/plain"}},
      {"main.py",
       "import sys\nprint(sys.argv)\n",
       "text/x-python",
       {"text/x-python", "text/plain"},
       {}},
      {"messages.pot",
       "msgid \"\"\nmsgstr \"\"\n",
       "text/x-gettext-translation-template",
       {"text/plain"},
       {"application/vnd.ms-powerpoint"}},
      {"photo.docx", png, "image/png", {"image/png"}, {word, "application/zip"}},
  };
  for (const auto& sample : cases) {
    const auto* data = reinterpret_cast<const unsigned char*>(sample.bytes.data());
    const size_t got = std::min(sample.bytes.size(), MimeVerdictBytes(*database_));
    EXPECT_EQ(database_->typeNames[MimeVerdictOf(*database_, sample.name, data, got)],
              sample.verdict)
        << sample.name;
    // The empty verdict is a filler: Listed reads the name and the bytes alone.
    const Sample asListed{sample.name, sample.bytes, ""};
    // Goes through both lists by pointer, so that comparing the address with listedUnder tells
    // which answer is expected: true for the first list, false for the second.
    for (const auto* types : {&sample.listedUnder, &sample.notListedUnder}) {
      for (const std::string& type : *types) {
        MimeSelection selection;
        SelectMimeTypes(*database_, {Type(type)}, {}, selection);
        EXPECT_EQ(Listed(selection, asListed), types == &sample.listedUnder)
            << sample.name << " under " << type;
      }
    }
  }
}

TEST_F(DesktopDatabase, AListingReadsOnlyWhatTheRulesThatCanOutrankLookAt) {
  MimeSelection selection;
  SelectMimeTypes(*database_, {Type("application/pdf")}, {}, selection);
  EXPECT_LE(selection.bytesFirst, selection.bytesAll);
  EXPECT_LE(selection.bytesAll, MimeReadCap);
  // Strictly fewer: for application/pdf some of the database's rules must have been left out as
  // unable to change the answer.
  EXPECT_LT(selection.rulesToTry, database_->rules.size());
}

// Without its first bytes a file's type for its icon is its name's best
// glob; the names of a type's icons go from its own to the most general.
TEST_F(DesktopDatabase, ANameAloneTypesAFileForItsIcon) {
  // holiday.PNG shows that letter case is ignored, backup.tar.gz that the glob for a compressed
  // tar wins over one for .gz alone. A name that fits no glob gives application/octet-stream here,
  // not NoMimeType.
  const struct {
    const char* name;
    const char* type;
  } cases[] = {
      {"holiday.PNG", "image/png"},
      {"report.docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
      {"backup.tar.gz", "application/x-compressed-tar"},
      {"main.py", "text/x-python"},
      {"noname", "application/octet-stream"},
  };
  for (const auto& [name, type] : cases)
    EXPECT_EQ(database_->typeNames[MimeTypeOfNameAlone(*database_, name)], type) << name;
  const std::vector<std::string> png = MimeIconNames(*database_, Type("image/png"));
  ASSERT_GE(png.size(), 3u);
  EXPECT_EQ(png[0], "image-png");
  EXPECT_EQ(png[1], "image-x-generic");
  EXPECT_EQ(png.back(), "application-x-generic");
  // A kind of text falls back on the text icon, whatever else it is.
  const std::vector<std::string> python = MimeIconNames(*database_, Type("text/x-python"));
  EXPECT_NE(std::find(python.begin(), python.end(), "text-x-generic"), python.end());
  EXPECT_EQ(std::find(python.begin(), python.end(), "application-x-generic"), python.end());
  // A type the database does not know still gets names, made from its text: its own, its media
  // type's generic one and the last resort.
  EXPECT_EQ(MimeIconNamesOfName(database_, "image/x-seekpane-unknown"),
            (std::vector<std::string>{"image-x-seekpane-unknown", "image-x-generic",
                                      "application-x-generic"}));
  // The extension comes with its dot; a type that has none to offer gives an empty string.
  EXPECT_EQ(MimeTypeExtension(*database_, Type("text/plain")), ".txt");
  EXPECT_EQ(MimeTypeExtension(*database_, Type("image/jpeg")), ".jpeg");
  EXPECT_EQ(MimeTypeExtension(*database_, Type("inode/directory")), "");
}

// A magic file of the test's own: header, then sections.
std::string Magic(const std::string& sections) { return "MIME-Magic\0\n"s + sections; }

// A magic file puts two length bytes, the high one first, before a value: SEEK becomes 00 04 and
// then its four letters. Two bytes can hold lengths up to 65535.
std::string Value(const std::string& bytes) {
  return std::string{static_cast<char>(bytes.size() >> 8), static_cast<char>(bytes.size() & 0xff)} +
         bytes;
}

// Runs the texts through the readers and merges them as a single folder. A reader returns an empty
// string for success and a complaint otherwise. These checks are EXPECT because ASSERT returns
// without a value, which a function with a result does not allow.
MimeDatabase DatabaseOf(const std::string& magic, const std::string& globs = {},
                        const std::string& aliases = {}, const std::string& subclasses = {}) {
  MimeFolderFiles files;
  EXPECT_EQ(ReadMagicFile(magic, files), "");
  EXPECT_EQ(ReadGlobsFile(globs, files), "");
  EXPECT_EQ(ReadPairsFile(aliases, files.aliases), "");
  EXPECT_EQ(ReadPairsFile(subclasses, files.subclasses), "");
  return MergeMimeFolders({files});
}

std::string VerdictOf(const MimeDatabase& database, const std::string& name,
                      const std::string& bytes) {
  return database.typeNames[MimeVerdictOf(
      database, name, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())];
}

TEST(MagicRules, OffsetsRangesMasksWordsAndNestingHoldAsWritten) {
  // In a rule the number before > is the nesting depth, 0 if left out, and the one after it the
  // offset. After the value may come a mask, as long as the value and so without length bytes,
  // then a word size after ~ and a range after +. The mask byte 0xdf clears the bit that parts
  // small from capital letters: e, 0x65, becomes 0x45, E.
  const MimeDatabase database = DatabaseOf(Magic(
      // "SEEK" anywhere in bytes 4 to 11, the third letter in either case.
      "[60:application/x-ranged]\n>4=" + Value("SEEK") + "&" + "\xff\xff\xdf\xff"s + "+8\n" +
      // A 16-bit word of the host's order.
      "[55:application/x-word]\n>0=" + Value("\x12\x34"s) + "~2\n" +
      // Nested: "AB" at 0 holds only with "Z" at 5 or "Y" at 6.
      "[50:application/x-nested]\n>0=" + Value("AB") + "\n1>5=" + Value("Z") +
      "\n1>6=" + Value("Y") + "\n"));
  // Ten dots put SEeK at offset 10, within the range; twelve put SEEK at 12, past the last start
  // of 11. The rule stores its word high byte first, so a little-endian host finds it as 34 12.
  // ABxxxZ has Z at 5 and ABxxxxY has Y at 6; ABxxxxx meets neither nested line, and the outer
  // match alone does not count.
  const struct {
    std::string bytes;
    const char* verdict;
  } cases[] = {
      {"....SEEK", "application/x-ranged"}, {"..........SEeK", "application/x-ranged"},
      {"............SEEK", "text/plain"},  // past the range
      {"\x34\x12"s, "application/x-word"},  {"ABxxxZ", "application/x-nested"},
      {"ABxxxxY", "application/x-nested"},  {"ABxxxxx", "text/plain"},
  };
  for (const auto& [bytes, verdict] : cases)
    EXPECT_EQ(VerdictOf(database, "file", bytes), verdict) << bytes;
}

TEST(MagicRules, TheNameBreaksATieAndGlobsTypeWhatNoRuleHolds) {
  // Both rules look for the same bytes at the same priority, so the content cannot decide between
  // them. Glob lines hold weight, type, pattern and an optional flag; alias lines hold the alias
  // first and the real type second.
  const MimeDatabase database =
      DatabaseOf(Magic("[50:application/x-first]\n>0=" + Value("TIE") +
                       "\n[50:application/x-second]\n>0=" + Value("TIE") + "\n"),
                 "50:application/x-second:*.second\n60:text/x-weighty:*.SECOND\n"
                 "50:application/x-exact:Exact.name:cs\n",
                 "application/x-other application/x-first\n");
  // No glob fits a.bin, so the rule written first wins.
  EXPECT_EQ(VerdictOf(database, "a.bin", "TIE"), "application/x-first");
  // a.Second fits both *.second and the heavier *.SECOND, but text/x-weighty is not among the
  // types the content allows, so its weight of 60 does not count.
  EXPECT_EQ(VerdictOf(database, "a.Second", "TIE"), "application/x-second");
  // No rule holds: the glob of the highest weight, letter case ignored.
  EXPECT_EQ(VerdictOf(database, "b.SECOND", "plain"), "text/x-weighty");
  // The cs flag makes this glob respect letter case. The byte 0x01 keeps the content from passing
  // as text, so exact.name, which the glob misses, ends at application/octet-stream.
  EXPECT_EQ(VerdictOf(database, "Exact.name", "\x01"s), "application/x-exact");
  EXPECT_EQ(VerdictOf(database, "exact.name", "\x01"s), "application/octet-stream");
  // Lookup by name ignores letter case and follows an alias to its real type.
  EXPECT_EQ(database.typeNames[MimeTypeNamed(database, "Application/X-Other")],
            "application/x-first");
}

// A text/* type lies beneath text/plain, so beneath whatever text/plain
// itself is declared a sub-class of, as a listing of that type finds it.
TEST(MagicRules, ImpliedParentsChainThroughDeclaredOnes) {
  // A sub-class line gives the child and then its parent. Nothing is declared for text/x-own; it
  // reaches text/x-base by way of the implied text/plain and then text/x-written.
  const MimeDatabase database =
      DatabaseOf(Magic("[50:text/x-own]\n>0=" + Value("OWN") + "\n"), "", "",
                 "text/plain text/x-written\ntext/x-written text/x-base\n");
  const uint32_t own = MimeTypeNamed(database, "text/x-own");
  for (const char* ancestor :
       {"text/plain", "text/x-written", "text/x-base", "application/octet-stream"})
    EXPECT_TRUE(IsMimeTypeWithin(database, own, MimeTypeNamed(database, ancestor))) << ancestor;
  EXPECT_FALSE(IsMimeTypeWithin(database, MimeTypeNamed(database, "text/x-base"), own));
  MimeSelection selection;
  // The selection for text/x-base must take in the rule of text/x-own, although the two are linked
  // only through the implied parent; otherwise the listing would drop a file whose verdict lies
  // beneath the asked type.
  SelectMimeTypes(database, {MimeTypeNamed(database, "text/x-base")}, {}, selection);
  const std::string bytes = "OWN file";
  EXPECT_EQ(JudgeMimeFile(selection, "a", reinterpret_cast<const unsigned char*>(bytes.data()),
                          bytes.size(), true),
            MimeJudgement::Listed);
}

TEST(MagicRules, DamagedFilesAreFaultsNotCrashes) {
  // One fault each: a header without its zero byte; a value said to be 9 bytes long with 6 left; a
  // section heading without its closing bracket; a line at depth 2 with no line at depth 1 above
  // it; and a word size of 3 on a value of two bytes.
  for (const std::string& text :
       {"MIME-Magic\n"s, Magic("[50:text/x-a]\n>0=" + "\x00\x09"s + "short\n"),
        Magic("[50:text/x-a\n>0=" + Value("a") + "\n"),
        Magic("[50:text/x-a]\n2>0=" + Value("a") + "\n"),
        Magic("[50:text/x-a]\n>0=" + Value("ab") + "~3\n")}) {
    MimeFolderFiles files;
    EXPECT_NE(ReadMagicFile(text, files), "");
  }
  MimeFolderFiles files;
  EXPECT_NE(ReadGlobsFile("fifty:text/x-a:*.a\n", files), "");
}

class OwnFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name in the path keeps the tests of this fixture out of each other's folders.
    root_ = std::filesystem::temp_directory_path() /
            ("seekpane-mime-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root_);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  // Writes a minimal MIME folder and returns its path with a slash at the end, which Write and the
  // tests rely on when they append a file name. Binary mode keeps line ends as given on Windows
  // too, and each temporary stream closes at the end of its statement, so the files are complete
  // on return.
  std::string Folder(const std::string& name, const std::string& magic,
                     const std::string& globs) const {
    const std::filesystem::path folder = root_ / name / "mime";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "magic", std::ios::binary) << magic;
    std::ofstream(folder / "globs2", std::ios::binary) << globs;
    return folder.string() + "/";
  }
  static void Write(const std::string& folder, const char* name, const std::string& text) {
    std::ofstream(folder + name, std::ios::binary) << text;
  }
  std::filesystem::path root_;
};

TEST_F(OwnFolders, AMoreImportantFolderAddsTypesAndReplacesRules) {
  // Both folders have a rule for the same type, and the first one passed on is the more important.
  // The user's rule replaces the system's rather than joining it, so OLD! fits no rule and falls
  // to text/plain. The *.sys glob, which the user folder does not mention, still comes from the
  // system's.
  const std::string user =
      Folder("user", Magic("[50:application/x-seekpane-test]\n>0=" + Value("SPT1") + "\n"), "");
  const std::string system =
      Folder("system", Magic("[50:application/x-seekpane-test]\n>0=" + Value("OLD!") + "\n"),
             "50:text/x-system:*.sys\n");
  std::vector<std::string> problems;
  const std::optional<MimeDatabase> database = ReadMimeDatabase({user, system}, problems);
  ASSERT_TRUE(database);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(VerdictOf(*database, "f", "SPT1"), "application/x-seekpane-test");
  EXPECT_EQ(VerdictOf(*database, "f", "OLD!"), "text/plain");
  EXPECT_EQ(VerdictOf(*database, "f.sys", "\x01"s), "text/x-system");
}

TEST_F(OwnFolders, ADamagedFolderIsLeftOutAndNoneLeftIsNoDatabase) {
  // A damaged folder costs its own data and one entry in problems, and the sound one still makes a
  // database. With a damaged and a missing folder alone, the result is empty.
  const std::string damaged = Folder("damaged", "MIME-Magic\0\n[oops"s, "");
  const std::string sound = Folder("sound", Magic(""), "50:text/x-sound:*.snd\n");
  std::vector<std::string> problems;
  EXPECT_TRUE(ReadMimeDatabase({damaged, sound}, problems));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("magic is damaged"), std::string::npos) << problems[0];
  problems.clear();
  EXPECT_FALSE(ReadMimeDatabase({damaged, (root_ / "missing/mime/").string()}, problems));
}

TEST_F(OwnFolders, ATypesIconsComeFromItsOwnEntriesThenItsParentsThenTheLastResort) {
  const std::string user = Folder("user", Magic(""),
                                  "50:image/x-own:*.own\n50:application/x-generic-one:*.gen\n"
                                  "50:application/x-child:*.child\n50:text/x-child:*.tchild\n"
                                  "50:model/x-bare:*.bare\n");
  Write(user, "icons", "image/x-own:own-icon\n");
  Write(user, "generic-icons", "application/x-generic-one:package-x-generic\n");
  Write(user, "subclasses",
        "application/x-child application/x-generic-one\ntext/x-child text/x-parent\n");
  Write(user, "aliases", "image/x-alias image/x-own\n");
  const std::string system = Folder("system", Magic(""), "50:text/x-parent:*.parent\n");
  Write(system, "icons", "image/x-own:replaced-icon\ntext/x-parent:parent-icon\n");
  Write(system, "generic-icons", "image/x-own:system-generic\ntext/x-parent:text-x-script\n");
  std::vector<std::string> problems;
  const std::optional<MimeDatabase> database = ReadMimeDatabase({user, system}, problems);
  ASSERT_TRUE(database);
  EXPECT_TRUE(problems.empty());
  using Names = std::vector<std::string>;
  // Names run from the type's own icon entry, or else its name with a hyphen, through its generic
  // icon to those of its parents. A name met twice keeps its first place: application/x-child has
  // application-x-generic second, from its media type, and does not repeat it at the end.
  // text/x-child ends without it.
  const struct {
    const char* type;
    Names names;
  } cases[] = {
      // Its own icon entry replaces the less important folder's; the generic
      // one comes from there.
      {"image/x-own", {"own-icon", "system-generic", "application-x-generic"}},
      {"image/x-alias", {"own-icon", "system-generic", "application-x-generic"}},
      {"application/x-generic-one",
       {"application-x-generic-one", "package-x-generic", "application-x-generic"}},
      {"application/x-child",
       {"application-x-child", "application-x-generic", "application-x-generic-one",
        "package-x-generic"}},
      {"text/x-child", {"text-x-child", "text-x-generic", "parent-icon", "text-x-script"}},
      {"model/x-bare", {"model-x-bare", "model-x-generic", "application-x-generic"}},
  };
  for (const auto& [type, names] : cases)
    EXPECT_EQ(MimeIconNamesOfName(&*database, type), names) << type;
}

// The name alone gives the type; the file is never opened, so bytes that
// would give another verdict change nothing, and a missing file is typed too.
TEST_F(OwnFolders, TheIconTypeOfAGlobOnlyNameNeedsNoFile) {
  const std::string folder = Folder("only", Magic("[50:image/x-magic]\n>0=" + Value("MAGI") + "\n"),
                                    "50:audio/x-named:*.named\n");
  // This content fits the magic rule, so the two ways differ: image/x-magic when the bytes are
  // given, audio/x-named by the name alone.
  std::ofstream(folder + "song.named", std::ios::binary) << "MAGIC bytes";
  std::vector<std::string> problems;
  const std::optional<MimeDatabase> database = ReadMimeDatabase({folder}, problems);
  ASSERT_TRUE(database);
  EXPECT_EQ(VerdictOf(*database, "song.named", "MAGIC bytes"), "image/x-magic");
  // The whole path is passed, and the glob has to fit its last part. missing.NAMED was not written
  // and differs in letter case, yet gets the same type.
  for (const std::string name : {"song.named", "missing.NAMED"})
    EXPECT_EQ(database->typeNames[MimeTypeOfNameAlone(*database, folder + name)], "audio/x-named")
        << name;
  EXPECT_EQ(
      MimeIconNames(*database, MimeTypeOfNameAlone(*database, folder + "song.named")),
      (std::vector<std::string>{"audio-x-named", "audio-x-generic", "application-x-generic"}));
}

TEST_F(OwnFolders, ADamagedIconsFileLeavesItsFolderOut) {
  for (const char* file : {"icons", "generic-icons"}) {
    const std::string damaged =
        Folder(std::string("damaged-") + file, Magic(""), "50:text/x-gone:*.gone\n");
    // An entry needs a colon and an icon name after the type; this one has neither.
    Write(damaged, file, "text/x-gone\n");
    const std::string sound = Folder("sound", Magic(""), "50:text/x-kept:*.kept\n");
    std::vector<std::string> problems;
    const std::optional<MimeDatabase> database = ReadMimeDatabase({damaged, sound}, problems);
    ASSERT_TRUE(database);
    ASSERT_EQ(problems.size(), 1u) << file;
    EXPECT_NE(problems[0].find(std::string(file) + " is damaged"), std::string::npos)
        << problems[0];
    // The damaged folder's glob was well formed, but its type is gone too: one bad file takes the
    // rest of its folder with it.
    EXPECT_EQ(MimeTypeNamed(*database, "text/x-gone"), NoMimeType) << file;
  }
}

}  // namespace
