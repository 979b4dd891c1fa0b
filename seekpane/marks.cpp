/*
 * Compares the type a file's name gives with the type its content gives, and turns a mismatch into
 * an icon key, words or a question before the file is accepted. ForgetContentTypes starts a
 * folder, and from then on each name asked about gets a number. Requests go out under that number,
 * from the icons or from the walk through the list, and TakeArrivedContentTypes stores the answers
 * for the icons, words and question to read. A file to accept whose answer has not come is read
 * and judged on the spot.
 */
#include "seekpane/marks.h"

#include <memory>
#include <unordered_map>
#include <utility>

#include "platform/files/file_system.h"
#include "platform/files/path_mapping.h"
#include "platform/files/type_verdicts.h"
#include "platform/form/form_runtime.h"
#include "platform/mime/mime_comment.h"
#include "platform/mime/mime_icons.h"
#include "platform/mime/mime_verdict.h"
#include "platform/text/program_language.h"
#include "seekpane/form.h"
#include "seekpane/listing.h"
#include "seekpane/mime_types.h"
#include "seekpane/seekpane.h"
#include "seekpane/text.h"

// When false, icons still follow the content's type but carry no mark, and neither the words nor
// the question appear.
bool MarksOffered = true;

namespace {

// The list's items asked for in each tick of the forms' timer, after the rows
// in view: a folder of 100,000 files is all asked for within a few seconds,
// and no tick holds the dialogue up.
constexpr int32_t AskedPerTick = 4000;
// A type not come yet.
constexpr uint32_t NotYet = NoTypeVerdict - 1;
// The files named in the question, at most; the rest are counted.
constexpr size_t NamedInQuestion = 5;

// The kinds of programs, scripts, installers and launchers: each stands for
// the types beneath it in the database, those it does not know are left out.
constexpr const char* ProgramRoots[] = {
    "application/x-executable",
    "application/x-sharedlib",
    "application/x-ms-dos-executable",
    "application/x-msdownload",
    "application/x-ms-ne-executable",
    "application/x-msi",
    "application/x-shellscript",
    "application/x-bat",
    "text/vbscript",
    "application/x-desktop",
    "application/x-ms-shortcut",
    "application/vnd.debian.binary-package",
    "application/x-rpm",
    "application/x-java-archive",
};

// A number in numbers is an index into types, so the two grow together and are only ever replaced
// together.
struct ListedTypes {
  std::string folder;
  std::unordered_map<std::string, uint32_t> numbers;  // by name
  std::vector<uint32_t> types;                        // by number
  int32_t walkedTo = 0;                               // the list's items asked for
};

ListedTypes listed;
std::vector<ArrivedType> arrived;

// Null when the database in force names no types; the callers then do without icons by content,
// marks and questions.
const MimeDatabase* Database() {
  const MimeDatabase& database = MimeTypesInForce();
  return database.typeNames.empty() ? nullptr : &database;
}

// The number of the file's entry, asked for when it is new.
uint32_t NumberOf(const std::string& name, bool soon) {
  // The next free index is offered as the number: the first name gets 0, the second 1. A name
  // already there keeps its number and is not asked for again.
  const auto [found, added] =
      listed.numbers.emplace(name, static_cast<uint32_t>(listed.types.size()));
  if (!added) return found->second;
  // The slot must exist before the function returns, as ContentIconKey reads types at the returned
  // number at once.
  listed.types.push_back(NotYet);
  AskTypeVerdict(listed.folder + name, found->second, soon);
  return found->second;
}

void AskForMoreOfTheList() {
  if (dlgListFiles == nullptr || listed.folder.empty()) return;
  const int32_t count = ListCount(dlgListFiles);
  // The list has become shorter than the walk had come, so it holds other items and the walk
  // starts over; names already numbered cost only a lookup.
  if (listed.walkedTo > count) listed.walkedTo = 0;
  std::string item;
  // Folder items count towards the limit too. A list of 10,000 items is walked in three ticks:
  // 4,000, 4,000 and 2,000.
  for (int32_t asked = 0; asked < AskedPerTick && listed.walkedTo < count; ++asked) {
    ListItemTextInto(dlgListFiles, listed.walkedTo++, item);
    if (!IsFolderItem(item)) NumberOf(item, false);
  }
}

// The content's type of a listed file; NoTypeVerdict when it could not be
// judged, NotYet while it has not come.
uint32_t ListedType(const std::string& name) {
  // A name never asked for reads as NotYet too; looking here asks for nothing.
  const auto found = listed.numbers.find(name);
  return found == listed.numbers.end() ? NotYet : listed.types[found->second];
}

// "%1", "%2" and "%3" filled in, wherever the translation puts them.
std::string Filled(std::string text, const std::vector<std::string>& arguments) {
  for (size_t index = 0; index < arguments.size(); ++index) {
    const std::string place = "%" + std::to_string(index + 1);
    const size_t at = text.find(place);
    if (at != std::string::npos) text.replace(at, place.size(), arguments[index]);
  }
  return text;
}

std::string Comment(const MimeDatabase& database, uint32_t type) {
  return MimeComment(database, type, ProgramLanguage());
}

std::string NameOfPath(const std::string& path) {
  const size_t slash = path.find_last_of('\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Reads the file while the caller waits, no more than the bytes a verdict needs. A file that is
// empty or cannot be read gives NoTypeVerdict, which MarkOf takes as no mismatch.
uint32_t JudgedNow(const MimeDatabase& database, const std::string& path) {
  std::vector<unsigned char> bytes;
  try {
    ReadBytes(path, static_cast<int32_t>(MimeVerdictBytes(database)), bytes, ShortFile::Read);
  } catch (const std::exception&) {
    return NoTypeVerdict;
  }
  if (bytes.empty()) return NoTypeVerdict;
  return MimeVerdictOf(database, NameOfPath(path), bytes.data(), bytes.size());
}

// The content's type of a file to accept: as it came, else judged now.
uint32_t ContentTypeOf(const MimeDatabase& database, const std::string& path) {
  const std::string name = NameOfPath(path);
  // The whole path is compared, since a file of the same name in another folder must not take the
  // listed file's type.
  if (path == listed.folder + name) {
    const uint32_t type = ListedType(name);
    // NoTypeVerdict counts as an answer here, so a file that could not be judged in the background
    // is not read again.
    if (type != NotYet) return type;
  }
  return JudgedNow(database, path);
}

// "invoice.pdf is DOS/Windows executable, not PDF document."
std::string Unlike(const MimeDatabase& database, const std::string& path, uint32_t byName,
                   uint32_t byContent) {
  return Filled(
      FormText("Seekpane", "%1 is %2, not %3."),
      {ShownNameText(NameOfPath(path)), Comment(database, byContent), Comment(database, byName)});
}

// Expects at least one line. With seven files, five are named and the text goes on with "And 2
// more such files."
std::string Question(const std::vector<std::string>& unlike) {
  std::string text;
  for (size_t index = 0; index < unlike.size() && index < NamedInQuestion; ++index)
    text += unlike[index] + "\r";
  if (unlike.size() > NamedInQuestion)
    text += WithArgument(FormText("Seekpane", "And %1 more such files."),
                         std::to_string(unlike.size() - NamedInQuestion)) +
            "\r";
  return text + (unlike.size() == 1 ? FormText("Seekpane", "Open it anyway?")
                                    : FormText("Seekpane", "Open them anyway?"));
}

}  // namespace

// The judge holds a reference to the database, not a copy, so the database must outlive it. The
// key is the database's address: judges of the same database carry the same key.
std::shared_ptr<const TypeJudge> JudgeOf(const MimeDatabase& database) {
  auto judge = std::make_shared<TypeJudge>();
  judge->count = MimeVerdictBytes(database);
  judge->key = reinterpret_cast<uintptr_t>(&database);
  // An empty file has no content to tell: its name stands.
  judge->judge = [&database](std::string_view name, const unsigned char* bytes, size_t got) {
    return got == 0 ? NoTypeVerdict : MimeVerdictOf(database, name, bytes, got);
  };
  return judge;
}

bool IsProgramType(const MimeDatabase& database, uint32_t type) {
  if (type >= database.typeNames.size()) return false;
  for (const char* root : ProgramRoots) {
    const uint32_t kind = MimeTypeNamed(database, root);
    if (kind != NoMimeType && IsMimeTypeWithin(database, type, kind)) return true;
  }
  return false;
}

// The order of the arguments matters: content that is a program under a name that is not gives
// Strong, the reverse only Mild.
Mark MarkOf(const MimeDatabase& database, uint32_t byName, uint32_t byContent) {
  const size_t types = database.typeNames.size();
  if (byName >= types || byContent >= types) return Mark::None;
  // The octet stream type says nothing of the kind, so it contradicts nothing.
  if (byName == database.octetStream || byContent == database.octetStream) return Mark::None;
  // Either type may be the more general one: a name that tells less than the content, or more, is
  // no mismatch.
  if (IsMimeTypeWithin(database, byContent, byName) ||
      IsMimeTypeWithin(database, byName, byContent))
    return Mark::None;
  // One kind of program named as another unrelated kind stays Mild.
  const bool strong = IsProgramType(database, byContent) && !IsProgramType(database, byName);
  return strong ? Mark::Strong : Mark::Mild;
}

// Numbers begin at 0 again for the new folder, so the verdicts are restarted along with them; an
// answer to an old number would otherwise land on another file.
void ForgetContentTypes(const std::string& folder) {
  listed = ListedTypes{};
  listed.folder = folder;
  const MimeDatabase* database = Database();
  StartTypeVerdicts(database == nullptr ? nullptr : JudgeOf(*database));
}

// The empty folder left here also stops the walk and ContentIconKey from asking for more.
void DropContentTypes() {
  listed = ListedTypes{};
  StartTypeVerdicts(nullptr);
}

// Call it regularly: it also moves the walk on, without which only files whose icons are asked for
// would be judged.
bool TakeArrivedContentTypes() {
  arrived.clear();
  TakeArrivedTypes(arrived);
  for (const ArrivedType& each : arrived) {
    // A number beyond the present folder's files has no slot and is dropped.
    if (each.number < listed.types.size()) listed.types[each.number] = each.type;
  }
  AskForMoreOfTheList();
  return !arrived.empty();
}

// On false the key is left as it was, for the caller to choose another icon.
bool ContentIconKey(const std::string& item, std::string& key) {
  // No folder listed, as after the dialogue closed: nothing to ask.
  const MimeDatabase* database = Database();
  if (database == nullptr || IsFolderItem(item) || listed.folder.empty()) return false;
  // Asked for soon, ahead of the walk's requests. A new name's slot still holds NotYet, so the
  // first call returns false and a later one finds the type.
  const uint32_t type = listed.types[NumberOf(item, true)];
  if (type >= database->typeNames.size()) return false;
  key = "mime:" + database->typeNames[type];
  if (!MarksOffered) return true;
  // The mark goes in front of the type, as in "mark:strong:mime:application/x-executable".
  switch (MarkOf(*database, MimeTypeOfNameAlone(*database, item), type)) {
    case Mark::Strong:
      key.insert(0, "mark:strong:");
      break;
    case Mark::Mild:
      key.insert(0, "mark:mild:");
      break;
    case Mark::None:
      break;
  }
  return true;
}

// Empty until the content's type has come, as well as when there is no mismatch.
std::string MarkWords(const std::string& item) {
  const MimeDatabase* database = Database();
  if (!MarksOffered || database == nullptr || IsFolderItem(item)) return {};
  const uint32_t type = ListedType(item);
  const uint32_t byName = MimeTypeOfNameAlone(*database, item);
  if (type >= database->typeNames.size() || MarkOf(*database, byName, type) == Mark::None)
    return {};
  return Filled(FormText("Seekpane", "%1: named as %2, but its content is %3"),
                {ShownNameText(item), Comment(*database, byName), Comment(*database, type)});
}

// True lets the files be accepted. Only strong mismatches are asked about, all in one question;
// any answer but Yes refuses the whole selection.
bool AcceptsMarkedFiles(const std::vector<std::string>& paths) {
  const MimeDatabase* database = Database();
  if (!MarksOffered || !SeekpaneState.DesktopLook || database == nullptr) return true;
  std::vector<std::string> unlike;
  for (const std::string& path : paths) {
    const uint32_t byName = MimeTypeOfNameAlone(*database, NameOfPath(path));
    const uint32_t byContent = ContentTypeOf(*database, path);
    if (MarkOf(*database, byName, byContent) == Mark::Strong)
      unlike.push_back(Unlike(*database, path, byName, byContent));
  }
  if (unlike.empty()) return true;
  return AskWarningDefaultNo(Question(unlike), FormText("Seekpane", "Open anyway?")) == Answer::Yes;
}

// Judges the file afresh, even when it is listed. A type that is not known stays empty, and a name
// that gives only the octet stream type counts as not known.
TypesOfFile TypesOfPath(const std::string& path) {
  TypesOfFile types;
  const MimeDatabase* database = Database();
  if (database == nullptr) return types;
  const uint32_t byName = MimeTypeOfNameAlone(*database, NameOfPath(path));
  if (byName < database->typeNames.size() && byName != database->octetStream)
    types.byName = database->typeNames[byName];
  const uint32_t byContent = JudgedNow(*database, path);
  if (byContent < database->typeNames.size()) types.byContent = database->typeNames[byContent];
  return types;
}
