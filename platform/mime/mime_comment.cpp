/*
 * Finds the words that describe a MIME type in a given language and remembers the answer.
 * MimeComment turns a type id into a name, and MimeCommentIn answers from the Kept cache or calls
 * LookUp, which goes through the folders in order, trying the type's XML file and, where that is
 * missing, the folder's comments file. The cache, the parsed comments files and the folders that
 * gave no answer share one mutex. It is not recursive, so LookUp must be called without holding
 * it.
 */
#include "platform/mime/mime_comment.h"

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

#include "platform/files/whole_file.h"
#include "platform/mime/data_folders.h"

namespace {

// A type's file with every translation is some tens of kilobytes; the
// Windows package's comments file some hundreds.
constexpr size_t LargestTypeFile = 1u << 20;
constexpr size_t LargestCommentsFile = 8u << 20;

// Replaces the five predefined XML entities in a single pass, so "&amp;lt;" becomes "&lt;" and is
// not decoded again. Other references, such as numeric ones, are copied as they stand. Text of
// nothing but white space gives an empty string.
std::string Decoded(std::string_view text) {
  static const std::pair<std::string_view, char> entities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string decoded;
  for (size_t at = 0; at < text.size();) {
    bool replaced = false;
    for (const auto& [entity, c] : entities) {
      if (text.compare(at, entity.size(), entity) != 0) continue;
      decoded += c;
      at += entity.size();
      replaced = true;
      break;
    }
    if (!replaced) decoded += text[at++];
  }
  const size_t first = decoded.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return decoded.substr(first, decoded.find_last_not_of(" \t\r\n") - first + 1);
}

// The languages to look for, the most fitting first; the plain comment last.
std::vector<std::string> LanguagesOf(const std::string& language) {
  // "de_AT" gives "de_AT", "de" and ""; an empty language gives just "".
  std::vector<std::string> languages;
  if (!language.empty()) languages.push_back(language);
  const size_t cut = language.find_first_of("_-@.");
  if (cut != std::string::npos && cut > 0) languages.push_back(language.substr(0, cut));
  languages.emplace_back();
  return languages;
}

// Looks for the opening tag as literal text and takes the first match, without falling back to
// another language. A missing opening or closing tag gives an empty string, which callers treat as
// no comment.
std::string ExactComment(const std::string& text, const std::string& language) {
  const std::string opening =
      language.empty() ? "<comment>" : "<comment xml:lang=\"" + language + "\">";
  const size_t start = text.find(opening);
  if (start == std::string::npos) return {};
  const size_t from = start + opening.size();
  const size_t end = text.find("</comment>", from);
  if (end == std::string::npos) return {};
  return Decoded(std::string_view(text).substr(from, end - from));
}

// The separator a folder's paths use.
std::string TypeFilePath(const std::string& folder, const std::string& typeName) {
  const char separator = !folder.empty() && folder.back() == '\\' ? '\\' : '/';
  std::string path = folder + typeName + ".xml";
  // Starts after the folder, whose own separators stay: "C:\share\mime\" with "text/plain" gives
  // "C:\share\mime\text\plain.xml".
  for (size_t at = folder.size(); at < path.size(); ++at) {
    if (path[at] == '/') path[at] = separator;
  }
  return path;
}

// Each folder's comments file, read once: type and language to comment.
using CommentsFile = std::map<std::pair<std::string, std::string>, std::string>;

// A file that cannot be read gives an empty map, the same as one without usable lines. If a type
// and language occur twice, the later line wins.
CommentsFile ReadCommentsFile(const std::string& folder) {
  CommentsFile comments;
  std::string text;
  if (ReadWholeFile(folder + "comments", LargestCommentsFile, text) != WholeFileOutcome::Read)
    return comments;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + at, end - at);
    at = end + 1;
    const size_t tab = line.find('\t');
    // A line with fewer than two tabs is skipped; further tabs belong to the comment.
    const size_t second = tab == std::string_view::npos ? tab : line.find('\t', tab + 1);
    if (second == std::string_view::npos) continue;
    std::string comment(line.substr(second + 1));
    if (!comment.empty() && comment.back() == '\r') comment.pop_back();
    comments[{std::string(line.substr(0, tab)),
              std::string(line.substr(tab + 1, second - tab - 1))}] = comment;
  }
  return comments;
}

struct Kept {
  std::mutex lock;
  std::map<std::pair<std::string, std::string>, std::string>
      comments;  // folder list + type, language
  std::map<std::string, CommentsFile> commentsFiles;
  // Folders where a read did not answer within the bound: not asked again, so
  // that a stalled mount costs one bound, not one for each type shown.
  std::set<std::string> silent;
};

Kept& TheKept() {
  static Kept* const kept = new Kept;
  return *kept;
}

// Gives nullopt when the folder has no usable comments file and an empty string when it has one
// that says nothing of the type; LookUp goes on to the next folder in both cases.
std::optional<std::string> FromCommentsFile(const std::string& folder, const std::string& typeName,
                                            const std::vector<std::string>& languages) {
  Kept& kept = TheKept();
  std::lock_guard<std::mutex> hold(kept.lock);
  auto found = kept.commentsFiles.find(folder);
  // The file is read with the lock held, so two threads do not both parse it. An empty result is
  // stored too and spares another read.
  if (found == kept.commentsFiles.end())
    found = kept.commentsFiles.emplace(folder, ReadCommentsFile(folder)).first;
  if (found->second.empty()) return std::nullopt;
  for (const std::string& language : languages) {
    const auto comment = found->second.find({typeName, language});
    if (comment != found->second.end() && !comment->second.empty()) return comment->second;
  }
  return std::string();
}

bool IsSilent(const std::string& folder) {
  Kept& kept = TheKept();
  std::lock_guard<std::mutex> hold(kept.lock);
  return kept.silent.count(folder) != 0;
}

void NoteSilent(const std::string& folder) {
  Kept& kept = TheKept();
  std::lock_guard<std::mutex> hold(kept.lock);
  kept.silent.insert(folder);
}

std::string LookUp(const std::vector<std::string>& folders, const std::string& typeName,
                   const std::string& language) {
  const std::vector<std::string> languages = LanguagesOf(language);
  for (const std::string& folder : folders) {
    if (IsSilent(folder)) continue;
    std::string text;
    const WholeFileOutcome outcome =
        ReadWholeFile(TypeFilePath(folder, typeName), LargestTypeFile, text);
    if (outcome == WholeFileOutcome::NoAnswer) NoteSilent(folder);
    if (outcome == WholeFileOutcome::Read) {
      for (const std::string& each : languages) {
        std::string comment = ExactComment(text, each);
        if (!comment.empty()) return comment;
      }
      // The XML file was there but held none of the languages, so the folder's comments file is
      // not asked and the next folder gets its turn.
      continue;
    }
    // A file that was too large, unreadable or without an answer also moves the search on; a
    // missing one leads to the comments file.
    if (outcome != WholeFileOutcome::Missing) continue;
    if (std::optional<std::string> comment = FromCommentsFile(folder, typeName, languages);
        comment && !comment->empty())
      return *comment;
  }
  return {};
}

// The name becomes part of a path, so it must have exactly one slash, not at the start, and
// neither ".." nor a backslash: "text/plain" passes, "/plain" and "a/b/c" do not.
bool IsSafeTypeName(const std::string& name) {
  const size_t slash = name.find('/');
  return slash != std::string::npos && slash > 0 &&
         name.find('/', slash + 1) == std::string::npos && name.find("..") == std::string::npos &&
         name.find('\\') == std::string::npos;
}

}  // namespace

std::string CommentOfTypeFile(const std::string& text, const std::string& language) {
  return ExactComment(text, language);
}

std::string MimeCommentIn(const std::vector<std::string>& folders, const std::string& typeName,
                          const std::string& language) {
  if (!IsSafeTypeName(typeName)) return typeName;
  std::string key;
  // The newline after each folder keeps lists apart that would otherwise join alike, such as "a",
  // "b" and "ab".
  for (const std::string& folder : folders) key += folder + '\n';
  key += typeName;
  Kept& kept = TheKept();
  {
    std::lock_guard<std::mutex> hold(kept.lock);
    const auto found = kept.comments.find({key, language});
    if (found != kept.comments.end()) return found->second;
  }
  // The lock is free during the file reads. Two threads may therefore look up the same key at
  // once, and the later one stores its result over the other's.
  std::string comment = LookUp(folders, typeName, language);
  // The fallback name is cached like a found comment, so a type without one is not searched for
  // again.
  if (comment.empty()) comment = typeName;
  std::lock_guard<std::mutex> hold(kept.lock);
  kept.comments[{key, language}] = comment;
  return comment;
}

std::string MimeComment(const MimeDatabase& database, uint32_t type, const std::string& language) {
  if (type >= database.typeNames.size()) return {};
  // The folder list is worked out on the first call that gets here and then fixed, so later
  // changes of the environment are not seen.
  static const std::vector<std::string> folders = MimeDataFolders();
  return MimeCommentIn(folders, database.typeNames[type], language);
}
