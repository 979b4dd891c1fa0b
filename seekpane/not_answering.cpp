/*
 * Puts one of two messages into the window's caption and status text, and later brings back the
 * caption that stood there before. No flag records that a message is up: the caption itself is
 * compared with the prefix or with the stored text, so a caption set from elsewhere ends the
 * message too. Both messages share one saved caption, which is taken only while neither shows, so
 * one message can replace the other without being saved as the original.
 */
#include "seekpane/not_answering.h"

#include "platform/files/file_system.h"
#include "platform/form/form_runtime.h"
#include "seekpane/form.h"
#include "seekpane/seekpane.h"
#include "seekpane/text.h"
#include "seekpane/users_paths.h"

namespace {

// "Not answering: " in the program's language.
std::string NotAnsweringPrefix() { return FormText("Seekpane", "Not answering: "); }

// The caption that the message replaced, the folder the dialogue stayed at,
// and the message on a folder that cannot be listed, once shown.
std::string captionBeforeMessage;
// Keeps its last value after the message has gone, so it means something only while
// CaptionSaysNotAnswering is true.
std::string folderOfMessage;
std::string cannotListMessage;

// Find counts from 1, so a result of 1 means that the caption begins with the prefix.
bool CaptionSaysNotAnswering() {
  return Seekpane != nullptr && Find(FormCaption(Seekpane), NotAnsweringPrefix()) == 1;
}

bool CaptionSaysCannotList() {
  // Without the test for empty text, an empty caption would equal the empty message and pass for
  // one being shown.
  return Seekpane != nullptr && !cannotListMessage.empty() &&
         FormCaption(Seekpane) == cannotListMessage;
}

// One message replaces another, and the caption under both comes back.
bool CaptionShowsMessage() { return CaptionSaysNotAnswering() || CaptionSaysCannotList(); }

std::string ReasonText(const ListingError& error) {
  switch (error.reason) {
    case ListingFailure::PermissionDenied:
      return FormText("Seekpane", "permission denied");
    case ListingFailure::NotAFolder:
      return FormText("Seekpane", "not a folder");
    case ListingFailure::NoSuchFolder:
      return FormText("Seekpane", "no such folder");
    default:
      // Any other reason is told in the words the error carries, without going through FormText.
      return error.hostWords;
  }
}

// text with %1 and %2 replaced in one pass, so that neither argument's own
// text is taken for the other's place.
std::string WithArguments(const std::string& text, const std::string& first,
                          const std::string& second) {
  // "Cannot list %1: %2" with "/a%2/" and "not a folder" gives "Cannot list /a%2/: not a folder".
  // A percent sign at the end, or before any other character, is copied as it is.
  std::string result;
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '%' && at + 1 < text.size() && (text[at + 1] == '1' || text[at + 1] == '2')) {
      result += text[at + 1] == '1' ? first : second;
      ++at;
    } else {
      result += text[at];
    }
  }
  return result;
}

}  // namespace

void SayNotAnswering(const std::string& place, const std::string& folder) {
  if (Seekpane == nullptr) return;
  if (!CaptionShowsMessage()) captionBeforeMessage = FormCaption(Seekpane);
  folderOfMessage = folder;
  SetFormCaption(Seekpane, NotAnsweringPrefix() + ShownPathOf(place));
  SetFormStatus(Seekpane, NotAnsweringPrefix() + ShownPathOf(place));
}

void SayWhatDoesNotAnswerIn(const std::string& folder) {
  if (CaptionSaysNotAnswering() && folder == folderOfMessage) return;
  const std::string place = EntryNotAnsweringIn(folder);
  if (!place.empty()) SayNotAnswering(place, folder);
}

void LeaveNotAnswering(const std::string& folder) {
  // With no window CaptionSaysNotAnswering is false, so the calls below do not run on a null form.
  if (!CaptionSaysNotAnswering() || folder == folderOfMessage) return;
  SetFormCaption(Seekpane, captionBeforeMessage);
  SetFormStatus(Seekpane, "");
}

void SayCannotList(const ListingError& error) {
  if (Seekpane == nullptr) return;
  const std::string message = WithArguments(FormText("Seekpane", "Cannot list %1: %2"),
                                            HostFormOf(error.folder), ReasonText(error));
  // The message holds both folder and reason, so the same folder failing for another reason counts
  // as new and is reported again.
  if (CaptionSaysCannotList() && message == cannotListMessage) return;
  if (!CaptionShowsMessage()) captionBeforeMessage = FormCaption(Seekpane);
  cannotListMessage = message;
  SetFormCaption(Seekpane, message);
  SetFormStatus(Seekpane, message);
  ReportProblem(message);
}

void LeaveCannotList() {
  if (!CaptionSaysCannotList()) return;
  cannotListMessage.clear();
  SetFormCaption(Seekpane, captionBeforeMessage);
  SetFormStatus(Seekpane, "");
}
