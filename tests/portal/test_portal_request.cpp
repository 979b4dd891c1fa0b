#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "portal/dialogue_wire.h"
#include "portal/file_uri.h"
#include "portal/listed_files.h"
#include "portal/request.h"

namespace {

PortalValue Text(const std::string& text, const std::string& signature = "s") {
  PortalValue value;
  value.signature = signature;
  value.text = text;
  return value;
}

PortalValue Bytes(const std::string& text) { return Text(text, "ay"); }

PortalValue Flag(bool flag) {
  PortalValue value;
  value.signature = "b";
  value.flag = flag;
  return value;
}

PortalValue Filters(const std::vector<PortalFilter>& filters, const std::string& signature) {
  PortalValue value;
  value.signature = signature;
  value.filters = filters;
  return value;
}

PortalValue Names(const std::vector<std::string>& names) {
  PortalValue value;
  value.signature = "aay";
  value.byteArrays = names;
  return value;
}

PortalCall Call(PortalMethod method, PortalOptions options, const std::string& parent = "") {
  PortalCall call;
  call.method = method;
  call.parentWindow = parent;
  call.title = "Pick";
  call.options = std::move(options);
  return call;
}

const PortalFilter Sounds{"Sounds", {{1, "audio/x-wav"}, {0, "*.wav"}}};
// Its MIME type is one the shared MIME database does not know.
const PortalFilter Texts{"Texts", {{1, "text/x-no-such-type"}, {0, "*.txt"}, {0, "*.[mM][dD]"}}};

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
    EXPECT_EQ(listed.unknown.empty(), each.filter.name != "Unknown" && each.filter.name != "Texts")
        << each.filter.name;
  }
}

TEST(Request, RefusesBadInputNamingTheFault) {
  const std::string nul(1, '\0');
  const struct {
    PortalCall call;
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
  };
  for (const auto& each : cases) {
    std::string problem;
    EXPECT_FALSE(RequestOf(each.call, problem)) << each.fault;
    EXPECT_NE(problem.find(each.fault), std::string::npos) << problem;
  }
}

TEST(Request, ReadsKindStartFilterAndCaptions) {
  const std::string nul(1, '\0');
  const struct {
    std::string what;
    PortalCall call;
    ChooserKind kind;
    std::string start;  // with "/last" as the default folder
    std::vector<std::string> types, extensions;
    std::string filterShown, acceptLabel;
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
    ASSERT_TRUE(request) << each.what << ": " << problem;
    EXPECT_EQ(request->kind, each.kind) << each.what;
    EXPECT_EQ(StartPathOf(*request, "/last"), each.start) << each.what;
    EXPECT_EQ(request->types, each.types) << each.what;
    EXPECT_EQ(request->extensions, each.extensions) << each.what;
    EXPECT_EQ(request->filterShown ? request->filterShown->name : "", each.filterShown)
        << each.what;
    EXPECT_EQ(request->acceptLabel, each.acceptLabel) << each.what;
    EXPECT_EQ(request->ownerWindow, each.owner) << each.what;
    EXPECT_EQ(request->title, "Pick") << each.what;
  }
}

TEST(Request, SaveFilesKeepsItsNames) {
  const std::string nul(1, '\0');
  std::string problem;
  const auto request = RequestOf(
      Call(PortalMethod::SaveFiles, {{"files", Names({"a" + nul, "caf\xe9" + nul})}}), problem);
  ASSERT_TRUE(request) << problem;
  EXPECT_EQ(request->names, (std::vector<std::string>{"a", "caf\xe9"}));
}

TEST(Request, MnemonicUnderscoresGo) {
  const struct {
    std::string label, shown;
  } cases[] = {
      {"_Open", "Open"}, {"Save _as", "Save as"}, {"a__b", "a_b"}, {"end_", "end_"}, {"", ""}};
  for (const auto& each : cases) EXPECT_EQ(WithoutMnemonic(each.label), each.shown);
}

TEST(DialogueWire, CarriesARequestWhole) {
  ChooserRequest request;
  request.kind = ChooserKind::Save;
  request.title = "Export \xc3\xa9";
  request.acceptLabel = "Export";
  request.ownerWindow = 0x4a0000b;
  request.types = {"wav", "flac"};
  request.extensions = {"txt"};
  const auto wired = DecodeDialogue(EncodeDialogue(request, "/tmp/caf\xe9/take 1.wav"));
  ASSERT_TRUE(wired);
  EXPECT_EQ(wired->request.kind, ChooserKind::Save);
  EXPECT_EQ(wired->request.title, request.title);
  EXPECT_EQ(wired->request.acceptLabel, request.acceptLabel);
  EXPECT_EQ(wired->request.ownerWindow, request.ownerWindow);
  EXPECT_EQ(wired->request.types, request.types);
  EXPECT_EQ(wired->request.extensions, request.extensions);
  EXPECT_EQ(wired->startPath, "/tmp/caf\xe9/take 1.wav");
  for (const std::string& bad : {std::string("kind\0", 5), std::string("kind\0up\0", 8),
                                 std::string("owner\0x\0", 8), std::string("what\0a\0", 7)})
    EXPECT_FALSE(DecodeDialogue(bad)) << bad;
}

}  // namespace
