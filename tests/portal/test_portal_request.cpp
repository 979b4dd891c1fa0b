/*
 * Checks how a portal call becomes the request a dialogue can show, and how that request and the
 * user's answer come through being packed into bytes and unpacked again. Small helpers build each
 * call by hand, pairing a value with its D-Bus signature, so a test can send a right value, a
 * wrong type or a malformed byte string alike. Most tests walk a table of cases through one
 * function and compare the results row by row, labelling failures with the row. The tests share
 * nothing but the constant filters Sounds and Texts, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "portal/dialogue_wire.h"
#include "portal/file_uri.h"
#include "portal/listed_files.h"
#include "portal/request.h"

namespace {

// The signature can be overridden to send a text where another type is due: Text("1", "u") claims
// to be a number and must be refused as a value for "directory".
PortalValue Text(const std::string& text, const std::string& signature = "s") {
  PortalValue value;
  value.signature = signature;
  value.text = text;
  return value;
}

// Adds no terminator: a caller that wants a well-formed path appends the NUL itself, and one that
// leaves it out gets a value to be refused.
PortalValue Bytes(const std::string& text) { return Text(text, "ay"); }

PortalValue Flag(bool flag) {
  PortalValue value;
  value.signature = "b";
  value.flag = flag;
  return value;
}

// The signature is the caller's to give because the same payload serves two options: "a(sa(us))"
// for the list in "filters" and "(sa(us))" for the single "current_filter". Any other signature
// makes a value of the wrong type.
PortalValue Filters(const std::vector<PortalFilter>& filters, const std::string& signature) {
  PortalValue value;
  value.signature = signature;
  value.filters = filters;
  return value;
}

// As with Bytes, each name must bring its own final NUL.
PortalValue Names(const std::vector<std::string>& names) {
  PortalValue value;
  value.signature = "aay";
  value.byteArrays = names;
  return value;
}

// The title is fixed, and the test of kinds and captions expects "Pick" back, so the two must
// change together.
PortalCall Call(PortalMethod method, PortalOptions options, const std::string& parent = "",
                const std::string& appId = "") {
  PortalCall call;
  call.appId = appId;
  call.method = method;
  call.parentWindow = parent;
  call.title = "Pick";
  call.options = std::move(options);
  return call;
}

// The signature spells out the order of a choice: id, label, the pairs of option id and label, and
// the initial value.
PortalValue Choices(const std::vector<PortalChoice>& choices) {
  PortalValue value;
  value.signature = "a(ssa(ss)s)";
  value.choices = choices;
  return value;
}

// In a rule, kind 1 marks a MIME type and kind 0 a glob. Both rules here describe the same files,
// which lets the tests see that the known MIME type is taken and the glob left out.
const PortalFilter Sounds{"Sounds", {{1, "audio/x-wav"}, {0, "*.wav"}}};
// Its MIME type is one the shared MIME database does not know.
const PortalFilter Texts{"Texts", {{1, "text/x-no-such-type"}, {0, "*.txt"}, {0, "*.[mM][dD]"}}};

// The filter the dialogue lists first; all files without one.
seekpane::Filter ListedFirst(const ChooserRequest& request) {
  // The guard matters: initialFilter is 0 even when there are no filters, and indexing the empty
  // list would be undefined.
  return request.filters.empty() ? seekpane::Filter{}
                                 : request.filters[request.initialFilter].filter;
}

// The caller's filter answered when the user accepts the first one shown.
std::string AnsweredFirst(const ChooserRequest& request) {
  // Uses the same index as ListedFirst, which works because callerFilters runs parallel to
  // filters: one holds what the caller sent, the other what the dialogue shows.
  return request.callerFilters.empty() ? "" : request.callerFilters[request.initialFilter].name;
}

// Order counts, and the filters' names are left out, so callers compare those separately.
bool SameRules(const PortalFilter& one, const PortalFilter& other) {
  // Comes first so that the loop below cannot run past the end of the shorter list.
  if (one.rules.size() != other.rules.size()) return false;
  for (size_t index = 0; index < one.rules.size(); ++index) {
    if (one.rules[index].kind != other.rules[index].kind ||
        one.rules[index].text != other.rules[index].text)
      return false;
  }
  return true;
}

// The path is treated as bytes, not as characters: the two bytes of a UTF-8 letter give two
// escapes, and a lone 0xE9, which is not valid UTF-8, still gives %E9. A percent sign already in
// the path is escaped again, so "%25" becomes "%2525" and decodes to the same name. Slashes stay
// as they are.
TEST(FileUri, EncodesEveryByteButUnreservedOnes) {
  const struct {
    std::string path, uri;
  } cases[] = {
      {"/", "file:///"},
      {"/home/ann/take-1_a.b~c", "file:///home/ann/take-1_a.b~c"},
      {"/home/ann/take 1.wav", "file:///home/ann/take%201.wav"},
      {"/a/%25/#?;", "file:///a/%2525/%23%3F%3B"},
      {"/tmp/caf\xc3\xa9", "file:///tmp/caf%C3%A9"},
      {"/tmp/caf\xe9", "file:///tmp/caf%E9"},
      {"/tmp/new\nline", "file:///tmp/new%0Aline"},
  };
  for (const auto& each : cases) EXPECT_EQ(FileUriOf(each.path), each.uri) << each.path;
}

// A glob yields an extension when it is "*." followed by plain letters or by brackets holding one
// letter in both cases, mixed as in "*.[wW]av". Two different letters as in "*.[ab]", a second
// dot, a wildcard, a slash or an unclosed bracket give an empty string, which stands for a glob
// that cannot be turned into an extension.
TEST(ListedFiles, GlobsGiveExtensionsOnlyInTheirPlainForm) {
  const struct {
    std::string glob, extension;
  } cases[] = {
      {"*.wav", "wav"},    {"*.[wW][aA][vV]", "wav"},
      {"*.tar.gz", ""},    {"*.[ab]", ""},
      {"*.w?v", ""},       {"*.", ""},
      {"wav", ""},         {"*", ""},
      {"*.[wW]av", "wav"}, {"*.[wW", ""},
      {"*.a/b", ""},       {"**.wav", ""},
  };
  for (const auto& each : cases) EXPECT_EQ(ExtensionOfGlob(each.glob), each.extension) << each.glob;
}

// Once a MIME type is known the globs are dropped, and aliases, letter case and duplicates fold
// together: "audio/wav" and "AUDIO/X-WAV" come out as one "audio/x-wav". Globs are used when no
// type is known, as in Texts. Two empty lists mean all files, which is why "*" empties both. A
// filter with nothing but unknown types therefore needs NoFileExtension, or it would list
// everything instead of nothing.
TEST(ListedFiles, KnownMimeTypesWinOverGlobs) {
  const struct {
    PortalFilter filter;
    std::vector<std::string> types, extensions;
  } cases[] = {
      {Sounds, {"audio/x-wav"}, {}},
      {{"Both", {{1, "audio/wav"}, {1, "AUDIO/X-WAV"}, {1, "image/avif"}}},
       {"audio/x-wav", "image/avif"},
       {}},
      {{"Images", {{1, "image/*"}}}, {"image/*"}, {}},
      {{"Office", {{1, "application/vnd.oasis.opendocument.text"}, {0, "*.odt"}}},
       {"application/vnd.oasis.opendocument.text"},
       {}},
      {Texts, {}, {"txt", "md"}},
      {{"All", {{0, "*.txt"}, {0, "*"}}}, {}, {}},
      {{"Text", {{1, "text/plain"}}}, {"text/plain"}, {}},
      {{"Unknown", {{1, "image/x-no-such-type"}}}, {}, {NoFileExtension}},
      {{"Empty", {}}, {}, {}},
  };
  for (const auto& each : cases) {
    const ListedFiles listed = ListedFilesOf(each.filter);
    EXPECT_EQ(listed.types, each.types) << each.filter.name;
    EXPECT_EQ(listed.extensions, each.extensions) << each.filter.name;
    // The two filters named here are the ones in the table with a MIME type the database lacks.
    // Texts reports it too, although its globs still give it extensions, so a new row with an
    // unknown type must be added to this condition.
    EXPECT_EQ(listed.unknown.empty(), each.filter.name != "Unknown" && each.filter.name != "Texts")
        << each.filter.name;
  }
}

// Each row has one fault, and the message must name it, so that a request refused for some other
// reason does not pass.
TEST(Request, RefusesBadInputNamingTheFault) {
  // Built by count because the literal "\0" would convert to an empty string, and the byte strings
  // below would silently lose their terminators.
  const std::string nul(1, '\0');
  // The byte strings cover each way to be malformed: "/tmp" lacks its NUL, "tmp" is relative, "/t"
  // NUL "x" has a NUL inside, and a lone NUL is an empty path. Names for SaveFiles may not hold a
  // slash, be ".." or lack the NUL. An app_id of 256 bytes is one over the limit.
  const struct {
    PortalCall call;
    // A part of the expected message, not the whole of it, so the wording around it may change.
    std::string fault;
  } cases[] = {
      {Call(PortalMethod::OpenFile, {{"filters", Text("Sounds")}}), "filters is of type s"},
      {Call(PortalMethod::OpenFile, {{"filters", Filters({Sounds}, "a(ss)")}}), "a(ss)"},
      {Call(PortalMethod::OpenFile, {{"current_filter", Filters({Sounds}, "a(sa(us))")}}),
       "current_filter is of type a(sa(us)), not (sa(us))"},
      {Call(PortalMethod::OpenFile, {{"filters", Filters({{"Odd", {{7, "*"}}}}, "a(sa(us))")}}),
       "kind 7"},
      {Call(PortalMethod::OpenFile, {{"multiple", Text("yes")}}), "multiple"},
      {Call(PortalMethod::OpenFile, {{"directory", Text("1", "u")}}), "directory"},
      {Call(PortalMethod::OpenFile, {{"choices", Filters({Sounds}, "a(ss)")}}),
       "choices is of type a(ss), not a(ssa(ss)s)"},
      {Call(PortalMethod::OpenFile,
            {{"current_filter", Filters({{"Odd", {{2, "x"}}}}, "(sa(us))")}}),
       "kind 2"},
      {Call(PortalMethod::SaveFile, {{"current_folder", Bytes("/tmp")}}), "current_folder"},
      {Call(PortalMethod::SaveFile, {{"current_folder", Bytes("tmp" + nul)}}), "current_folder"},
      {Call(PortalMethod::SaveFile, {{"current_folder", Bytes("/t" + nul + "x" + nul)}}),
       "current_folder"},
      {Call(PortalMethod::SaveFile, {{"current_file", Bytes(nul)}}), "current_file"},
      {Call(PortalMethod::SaveFile, {{"current_name", Text("a/b")}}), "slash"},
      {Call(PortalMethod::SaveFile, {{"current_folder", Text("/tmp")}}), "current_folder"},
      {Call(PortalMethod::SaveFiles, {{"files", Names({"a" + nul, "x/y" + nul})}}), "files"},
      {Call(PortalMethod::SaveFiles, {{"files", Names({".." + nul})}}), "files"},
      {Call(PortalMethod::SaveFiles, {{"files", Names({"a"})}}), "files"},
      {Call(PortalMethod::OpenFile, {}, "x11:zz"), "x11:zz"},
      {Call(PortalMethod::OpenFile, {}, "x11:"), "x11:"},
      {Call(PortalMethod::OpenFile, {}, "", std::string(256, 'a')), "app_id is longer than 255"},
  };
  for (const auto& each : cases) {
    std::string problem;
    EXPECT_FALSE(RequestOf(each.call, problem)) << each.fault;
    EXPECT_NE(problem.find(each.fault), std::string::npos) << problem;
  }
}

// Options a method does not know, like "future", must be passed over rather than refused.
TEST(Request, ReadsKindStartFilterAndCaptions) {
  const std::string nul(1, '\0');
  const struct {
    std::string what;
    PortalCall call;
    ChooserKind kind;
    std::string start;  // with "/last" as the default folder
    std::vector<std::string> types, extensions;
    std::string filterShown, acceptLabel;
    // The X11 window, read as hexadecimal; 0 when there is no parent or it is a Wayland one.
    uint64_t owner;
  } cases[] = {
      {"open", Call(PortalMethod::OpenFile, {}), ChooserKind::Open, "/last/", {}, {}, "", "", 0},
      {"folder",
       Call(PortalMethod::OpenFile, {{"directory", Flag(true)}}),
       ChooserKind::Folder,
       "/last/",
       {},
       {},
       "",
       "",
       0},
      {"first filter",
       Call(PortalMethod::OpenFile, {{"filters", Filters({Sounds, Texts}, "a(sa(us))")}}),
       ChooserKind::Open,
       "/last/",
       {"audio/x-wav"},
       {},
       "Sounds",
       "",
       0},
      {"current filter wins",
       Call(PortalMethod::OpenFile, {{"filters", Filters({Sounds, Texts}, "a(sa(us))")},
                                     {"current_filter", Filters({Texts}, "(sa(us))")}}),
       ChooserKind::Open,
       "/last/",
       {},
       {"txt", "md"},
       "Texts",
       "",
       0},
      {"accept label and parent",
       Call(PortalMethod::OpenFile, {{"accept_label", Text("_Import")}}, "x11:4a0000b"),
       ChooserKind::Open,
       "/last/",
       {},
       {},
       "",
       "Import",
       0x4a0000b},
      {"wayland parent",
       Call(PortalMethod::OpenFile, {}, "wayland:abc"),
       ChooserKind::Open,
       "/last/",
       {},
       {},
       "",
       "",
       0},
      {"save name",
       Call(PortalMethod::SaveFile, {{"current_name", Text("take 1.wav")}}),
       ChooserKind::Save,
       "/last/take 1.wav",
       {},
       {},
       "",
       "",
       0},
      {"save folder and name",
       Call(PortalMethod::SaveFile,
            {{"current_name", Text("a.txt")}, {"current_folder", Bytes("/tmp/caf\xe9" + nul)}}),
       ChooserKind::Save,
       "/tmp/caf\xe9/a.txt",
       {},
       {},
       "",
       "",
       0},
      {"current file wins",
       Call(PortalMethod::SaveFile, {{"current_name", Text("a.txt")},
                                     {"current_folder", Bytes("/tmp" + nul)},
                                     {"current_file", Bytes("/srv/b.txt" + nul)}}),
       ChooserKind::Save,
       "/srv/b.txt",
       {},
       {},
       "",
       "",
       0},
      {"file in the root",
       Call(PortalMethod::SaveFile, {{"current_file", Bytes("/b" + nul)}}),
       ChooserKind::Save,
       "/b",
       {},
       {},
       "",
       "",
       0},
      {"save files",
       Call(PortalMethod::SaveFiles,
            {{"current_folder", Bytes("/tmp" + nul)}, {"files", Names({"a" + nul, "b c" + nul})}}),
       ChooserKind::Folder,
       "/tmp/",
       {},
       {},
       "",
       "",
       0},
      {"unknown option",
       Call(PortalMethod::OpenFile, {{"future", Text("x", "v")}}),
       ChooserKind::Open,
       "/last/",
       {},
       {},
       "",
       "",
       0},
  };
  for (const auto& each : cases) {
    std::string problem;
    const auto request = RequestOf(each.call, problem);
    // An assertion rather than an expectation, since the lines below dereference the request. A
    // failure here also ends the test, leaving later rows unchecked.
    ASSERT_TRUE(request) << each.what << ": " << problem;
    EXPECT_EQ(request->kind, each.kind) << each.what;
    // A start path ending in a slash is a folder with no name proposed. The name "take 1.wav"
    // alone joins the default folder as "/last/take 1.wav", while "current_file" overrides both
    // the folder and the name given beside it.
    EXPECT_EQ(StartPathOf(*request, "/last"), each.start) << each.what;
    EXPECT_EQ(ListedFirst(*request).mimeTypes, each.types) << each.what;
    EXPECT_EQ(ListedFirst(*request).extensions, each.extensions) << each.what;
    EXPECT_EQ(AnsweredFirst(*request), each.filterShown) << each.what;
    EXPECT_EQ(request->acceptLabel, each.acceptLabel) << each.what;
    EXPECT_EQ(request->ownerWindow, each.owner) << each.what;
    EXPECT_EQ(request->title, "Pick") << each.what;
  }
}

// The X11 handle may carry "0x" and capitals, but the prefix must match exactly, so "Wayland:abc"
// counts as an unknown kind. What follows "wayland:" is kept unchanged, punctuation included. An
// unknown prefix is tolerated, unlike a bad number after "x11:", which refuses the whole request.
TEST(Request, TellsAnX11ParentFromAWaylandOne) {
  const struct {
    std::string parent;
    uint64_t x11;
    std::string wayland;
  } cases[] = {
      {"x11:4a0000b", 0x4a0000b, ""},
      {"x11:0x4A0000B", 0x4a0000b, ""},
      {"wayland:H5k=Az;/x", 0, "H5k=Az;/x"},
      // Without a handle, or of a kind unknown: no parent, and no failure.
      {"wayland:", 0, ""},
      {"Wayland:abc", 0, ""},
      {"mir:42", 0, ""},
      {"", 0, ""},
  };
  for (const auto& each : cases) {
    std::string problem;
    const auto request = RequestOf(Call(PortalMethod::OpenFile, {}, each.parent), problem);
    ASSERT_TRUE(request) << each.parent << ": " << problem;
    EXPECT_EQ(request->ownerWindow, each.x11) << each.parent;
    EXPECT_EQ(request->waylandOwner, each.wayland) << each.parent;
  }
}

// The names lose the NUL they travel with but keep their other bytes, so "caf\xe9" survives
// without being valid UTF-8.
TEST(Request, SaveFilesKeepsItsNamesAndTheCallersAppId) {
  const std::string nul(1, '\0');
  std::string problem;
  PortalCall call = Call(PortalMethod::SaveFiles, {{"files", Names({"a" + nul, "caf\xe9" + nul})}});
  call.appId = "org.example.Editor";
  const auto request = RequestOf(call, problem);
  ASSERT_TRUE(request) << problem;
  EXPECT_EQ(request->names, (std::vector<std::string>{"a", "caf\xe9"}));
  EXPECT_EQ(request->appId, "org.example.Editor");
}

// A current filter must equal a listed one in name and rules to be selected. If it matches none,
// the list starts at its first filter and the odd one is dropped without an error. With no list,
// or when choosing a folder, the current filter alone remains.
TEST(Request, FiltersKeepTheirOrderAndCurrentFilterMatchesExactly) {
  // Differs from otherTexts by the trailing blank alone, to catch a comparison that trims names.
  const PortalFilter blankTexts{"Texts ", {{0, "*.txt"}}};
  const PortalFilter otherTexts{"Texts", {{0, "*.txt"}}};
  // Names that are blank or repeated cannot be told apart in a drop-down. The first is shown by
  // its rules, "*.txt text/plain", and the second, having none, as "*". The second "A" becomes "A
  // (2)", so the caller's own "A (2)" that follows has to become "A (2) (2)".
  const std::vector<PortalFilter> alike = {{"", {{0, "*.txt"}, {1, "text/plain"}}},
                                           {" ", {}},
                                           {"A", {{0, "*.a"}}},
                                           {"A", {{0, "*.b"}}},
                                           {"A (2)", {{0, "*.c"}}}};
  // Numbers already shown are skipped: the second "B" takes "B (2)", and the third finds "B (3)"
  // used by the first filter and takes "B (4)". Later names are not looked at ahead, so the
  // caller's "B (2)" at the end arrives too late and becomes "B (2) (2)".
  const std::vector<PortalFilter> numbered = {{"B (3)", {{0, "*.a"}}},
                                              {"B", {{0, "*.b"}}},
                                              {"B", {{0, "*.c"}}},
                                              {"B", {{0, "*.d"}}},
                                              {"B (2)", {{0, "*.e"}}}};
  const struct {
    std::string what;
    PortalMethod method;
    PortalOptions options;
    std::vector<std::string> names;  // as the drop-down shows them
    size_t initial;
    std::vector<PortalFilter> answerable;  // exactly as given
  } cases[] = {
      {"the list",
       PortalMethod::OpenFile,
       {{"filters", Filters({Sounds, Texts}, "a(sa(us))")}},
       {"Sounds", "Texts"},
       0,
       {Sounds, Texts}},
      {"current among them",
       PortalMethod::SaveFile,
       {{"filters", Filters({Sounds, blankTexts}, "a(sa(us))")},
        {"current_filter", Filters({blankTexts}, "(sa(us))")}},
       {"Sounds", "Texts "},
       1,
       {Sounds, blankTexts}},
      {"current differs by a blank",
       PortalMethod::OpenFile,
       {{"filters", Filters({Sounds, blankTexts}, "a(sa(us))")},
        {"current_filter", Filters({otherTexts}, "(sa(us))")}},
       {"Sounds", "Texts "},
       0,
       {Sounds, blankTexts}},
      {"current differs in its rules",
       PortalMethod::OpenFile,
       {{"filters", Filters({Sounds, Texts}, "a(sa(us))")},
        {"current_filter", Filters({otherTexts}, "(sa(us))")}},
       {"Sounds", "Texts"},
       0,
       {Sounds, Texts}},
      {"current alone",
       PortalMethod::OpenFile,
       {{"current_filter", Filters({Texts}, "(sa(us))")}},
       {"Texts"},
       0,
       {Texts}},
      {"current with an empty list",
       PortalMethod::OpenFile,
       {{"filters", Filters({}, "a(sa(us))")}, {"current_filter", Filters({Texts}, "(sa(us))")}},
       {"Texts"},
       0,
       {Texts}},
      {"folder keeps the current one",
       PortalMethod::OpenFile,
       {{"directory", Flag(true)},
        {"filters", Filters({Sounds, Texts}, "a(sa(us))")},
        {"current_filter", Filters({Texts}, "(sa(us))")}},
       {"Texts"},
       0,
       {Texts}},
      {"names to tell apart",
       PortalMethod::OpenFile,
       {{"filters", Filters(alike, "a(sa(us))")}},
       {"*.txt text/plain", "*", "A", "A (2)", "A (2) (2)"},
       0,
       alike},
      {"numbers a caller gave are passed over",
       PortalMethod::OpenFile,
       {{"filters", Filters(numbered, "a(sa(us))")}},
       {"B (3)", "B", "B (2)", "B (4)", "B (2) (2)"},
       0,
       numbered},
  };
  for (const auto& each : cases) {
    std::string problem;
    const auto request = RequestOf(Call(each.method, each.options), problem);
    ASSERT_TRUE(request) << each.what << ": " << problem;
    std::vector<std::string> names;
    for (const seekpane::NamedFilter& named : request->filters) names.push_back(named.name);
    EXPECT_EQ(names, each.names) << each.what;
    EXPECT_EQ(request->initialFilter, each.initial) << each.what;
    // Checked before the loop, which indexes callerFilters by the expected size.
    ASSERT_EQ(request->callerFilters.size(), each.answerable.size()) << each.what;
    for (size_t index = 0; index < each.answerable.size(); ++index) {
      // The original name, not the one shown: a filter displayed as "A (2)" must still be answered
      // to the caller as "A".
      EXPECT_EQ(request->callerFilters[index].name, each.answerable[index].name) << each.what;
      EXPECT_TRUE(SameRules(request->callerFilters[index], each.answerable[index])) << each.what;
    }
  }
}

// "multiple" takes effect for OpenFile without "directory"; elsewhere it is accepted and ignored.
// The choices and the app id must come through whichever method is called.
TEST(Request, SeveralFilesOnlyOnOpenChoicesAndProgramKept) {
  const PortalChoice encoding{
      "encoding", "Encoding", {{"utf8", "UTF-8"}, {"latin1", "Latin-1"}}, "latin1"};
  // Has no options to pick from, so its initial value is "true" instead of an option's id.
  const PortalChoice bom{"bom", "Byte order mark", {}, "true"};
  const struct {
    PortalMethod method;
    PortalOptions options;
    bool multiple;
  } cases[] = {
      {PortalMethod::OpenFile, {{"multiple", Flag(true)}}, true},
      {PortalMethod::OpenFile, {{"multiple", Flag(false)}}, false},
      {PortalMethod::OpenFile, {}, false},
      {PortalMethod::OpenFile, {{"multiple", Flag(true)}, {"directory", Flag(true)}}, false},
      {PortalMethod::SaveFile, {{"multiple", Flag(true)}}, false},
      {PortalMethod::SaveFiles, {{"multiple", Flag(true)}}, false},
  };
  for (const auto& each : cases) {
    // Copied because the table is const and the choices are added to every row.
    PortalOptions options = each.options;
    options["choices"] = Choices({encoding, bom});
    std::string problem;
    const auto request = RequestOf(Call(each.method, options, "", "org.example.Notes"), problem);
    ASSERT_TRUE(request) << problem;
    EXPECT_EQ(request->appId, "org.example.Notes");
    // True for SaveFiles as well, although that method opens a folder dialogue, so the kind alone
    // does not tell whether the caller will write.
    EXPECT_EQ(request->saves, each.method != PortalMethod::OpenFile);
    EXPECT_EQ(request->multiple, each.multiple) << static_cast<int>(each.method);
    ASSERT_EQ(request->choices.size(), 2u);
    EXPECT_EQ(request->choices[0].id, "encoding");
    EXPECT_EQ(request->choices[0].initial, "latin1");
    EXPECT_EQ(request->choices[1].options.size(), 0u);
    EXPECT_EQ(request->choices[1].initial, "true");
  }
}

// The result keeps the order of the filters given, which the indexes below rely on.
TEST(ListedFiles, NamedFiltersListWhatTheirRulesSay) {
  const std::vector<seekpane::NamedFilter> named =
      NamedFiltersOf({Sounds, Texts, {"Unknown", {{1, "text/x-odd"}, {0, "*.tar.gz"}}}});
  ASSERT_EQ(named.size(), 3u);
  EXPECT_EQ(named[0].filter.mimeTypes, (std::vector<std::string>{"audio/x-wav"}));
  EXPECT_EQ(named[1].filter.extensions, (std::vector<std::string>{"txt", "md"}));
  // Unknown MIME types with a glob it cannot take lists no file.
  EXPECT_TRUE(named[2].filter.mimeTypes.empty());
  EXPECT_EQ(named[2].filter.extensions, (std::vector<std::string>{NoFileExtension}));
  // Portal filters are expressed through mimeTypes and extensions alone; the other ways a filter
  // can select files stay unset, and no extension is proposed.
  for (const seekpane::NamedFilter& each : named) {
    EXPECT_TRUE(each.filter.patterns.empty() && each.filter.types.empty()) << each.name;
    EXPECT_TRUE(each.defaultExtension.empty()) << each.name;
  }
}

// A single underscore goes, a doubled one stands for one real underscore, and one at the very end,
// with no letter to mark, stays.
TEST(Request, MnemonicUnderscoresGo) {
  const struct {
    std::string label, shown;
  } cases[] = {
      {"_Open", "Open"}, {"Save _as", "Save as"}, {"a__b", "a_b"}, {"end_", "end_"}, {"", ""}};
  for (const auto& each : cases) EXPECT_EQ(WithoutMnemonic(each.label), each.shown);
}

// The values are picked to break a careless encoding: text beyond ASCII, bytes that are not UTF-8,
// blanks at the end, empty strings and repeated names.
TEST(DialogueWire, CarriesARequestWhole) {
  ChooserRequest request;
  request.kind = ChooserKind::Save;
  request.title = "Export \xc3\xa9";
  request.acceptLabel = "Export";
  // The largest value the field can hold; the bad inputs below include the number one above it.
  request.ownerWindow = UINT64_MAX;
  request.waylandOwner = "u'Ah3 R5&8X^(%";
  request.multiple = true;
  // The trailing blank in the first name must survive, and the last filter has no rules at all, so
  // its name is all there is to carry.
  request.filters = {{"Sounds ", {{}, {"audio/x-wav", "image/*"}, {}, {}}, ""},
                     {"Texts", {{}, {}, {}, {"txt"}}, ""},
                     {"All", {}, ""}};
  // Valid because there are three filters; an index equal to their number would be refused on
  // decoding.
  request.initialFilter = 2;
  request.modal = false;
  request.choices = {{"encoding", "_Encoding", {{"utf8", "UTF-8"}, {"", "None"}}, "utf8"},
                     {"bom", "", {}, "true"}};
  request.startName = "take 1.wav";
  request.appId = "org.example.Caf\xc3\xa9";
  request.saves = true;
  request.names = {"a.txt", "caf\xe9 (1)", "a.txt"};
  // The start path is handed over beside the request and comes back as a field of its own, next to
  // the decoded request.
  const auto wired = DecodeDialogue(EncodeDialogue(request, "/tmp/caf\xe9/take 1.wav"));
  ASSERT_TRUE(wired);
  EXPECT_EQ(wired->request.kind, ChooserKind::Save);
  EXPECT_EQ(wired->request.title, request.title);
  EXPECT_EQ(wired->request.acceptLabel, request.acceptLabel);
  EXPECT_EQ(wired->request.ownerWindow, request.ownerWindow);
  EXPECT_EQ(wired->request.waylandOwner, request.waylandOwner);
  EXPECT_TRUE(wired->request.multiple);
  ASSERT_EQ(wired->request.filters.size(), 3u);
  for (size_t index = 0; index < 3; ++index) {
    const seekpane::NamedFilter& got = wired->request.filters[index];
    const seekpane::NamedFilter& sent = request.filters[index];
    EXPECT_EQ(got.name, sent.name);
    EXPECT_EQ(got.filter.mimeTypes, sent.filter.mimeTypes) << sent.name;
    EXPECT_EQ(got.filter.extensions, sent.filter.extensions) << sent.name;
  }
  EXPECT_EQ(wired->request.initialFilter, 2u);
  EXPECT_EQ(wired->startPath, "/tmp/caf\xe9/take 1.wav");
  EXPECT_FALSE(wired->request.modal);
  ASSERT_EQ(wired->request.choices.size(), 2u);
  for (size_t index = 0; index < 2; ++index) {
    const PortalChoice& got = wired->request.choices[index];
    const PortalChoice& sent = request.choices[index];
    EXPECT_EQ(got.id, sent.id);
    EXPECT_EQ(got.label, sent.label);
    EXPECT_EQ(got.initial, sent.initial);
    ASSERT_EQ(got.options.size(), sent.options.size());
    for (size_t option = 0; option < got.options.size(); ++option) {
      EXPECT_EQ(got.options[option].first, sent.options[option].first);
      EXPECT_EQ(got.options[option].second, sent.options[option].second);
    }
  }
  EXPECT_EQ(wired->request.startName, request.startName);
  EXPECT_EQ(wired->request.appId, request.appId);
  EXPECT_TRUE(wired->request.saves);
  EXPECT_EQ(wired->request.names, request.names);
  // The other extreme: a request with nothing set must decode too, with empty lists and flags that
  // are off.
  const auto none = DecodeDialogue(EncodeDialogue(ChooserRequest{}, ""));
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->request.filters.empty());
  EXPECT_FALSE(none->request.multiple);
  EXPECT_TRUE(none->startPath.empty());
  EXPECT_TRUE(none->request.appId.empty());
  EXPECT_FALSE(none->request.saves);
  using namespace std::string_literals;
  // The s suffix keeps the NULs inside the strings, and "\000" is written in full before a digit
  // so that the digit is not taken into the escape. The data is pairs of key and value, each ended
  // by a NUL. Refused are a key without a value, unknown kinds and keys, numbers with a blank or a
  // sign, 2^64 as an overflow, flags like "yes", an empty name, and an initial index beyond the
  // filters: with one filter, 1 is already too large.
  for (const std::string& bad :
       {"kind\0"s, "kind\0up\0"s, "owner\0x\0"s, "owner\0 5\0"s, "owner\0-1\0"s,
        "owner\00018446744073709551616\0"s, "what\0a\0"s, "type\0wav\0"s, "initial\0001\0"s,
        "filter\0A\0initial\0001\0"s, "initial\0+0\0"s, "multiple\0yes\0"s, "saves\0yes\0"s,
        "name\0\0"s})
    EXPECT_FALSE(DecodeDialogue(bad)) << bad;
}

TEST(DialogueWire, CarriesAnAnswerWhole) {
  // A path with a newline is included because a format of lines would split it, and a choice with
  // an empty value because it must not vanish or shift the fields after it.
  const DialogueAnswer answer{
      1, {"/a b", "/tmp/caf\xe9", "/new\nline"}, {{"bom", "false"}, {"encoding", ""}}, true};
  const auto decoded = DecodeAnswer(EncodeAnswer(answer));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->filterIndex, 1u);
  EXPECT_EQ(decoded->paths, answer.paths);
  ASSERT_EQ(decoded->choices.size(), 2u);
  EXPECT_EQ(decoded->choices[1].first, "encoding");
  EXPECT_EQ(decoded->choices[1].second, "");
  EXPECT_TRUE(decoded->readOnly);
  using namespace std::string_literals;
  // The literals are split because "\0" followed directly by "0" would be read as one octal escape
  // and swallow the digit; the suffix on the last piece covers the whole string. Most rows spoil
  // "0", "0", "0", "/a" in one place: an index that is no plain number, a missing final NUL, an
  // empty path after the real one, or a 2 or 9 where it does not fit. An answer without any path
  // is refused as well.
  for (const std::string& bad : {""s, "0\0"s,
                                 "x\0"
                                 "0\0"
                                 "0\0/a\0"s,
                                 "-1\0"
                                 "0\0"
                                 "0\0/a\0"s,
                                 "0\0"
                                 "0\0"
                                 "0\0/a"s,
                                 "0\0"
                                 "0\0"
                                 "0\0/a\0\0"s,
                                 "/a\0"s,
                                 "0\0"
                                 "2\0"
                                 "0\0/a\0"s,
                                 "0\0"
                                 "0\0"
                                 "1\0id\0v\0"s,
                                 "0\0"
                                 "0\0"
                                 "9\0/a\0"s})
    EXPECT_FALSE(DecodeAnswer(bad)) << bad;
}

}  // namespace
