#include "seekpane/not_answering.h"

#include "platform/files/file_system.h"
#include "platform/form/form_runtime.h"
#include "seekpane/form.h"
#include "seekpane/text.h"

namespace {

// "Not answering: " in the program's language.
std::string NotAnsweringPrefix() { return FormText("Seekpane", "Not answering: "); }

// The caption that the message replaced, and the folder the dialogue stayed at.
std::string captionBeforeMessage;
std::string folderOfMessage;

bool CaptionSaysNotAnswering() {
  return Seekpane != nullptr && Find(FormCaption(Seekpane), NotAnsweringPrefix()) == 1;
}

}  // namespace

void SayNotAnswering(const std::string& place, const std::string& folder) {
  if (Seekpane == nullptr) return;
  if (!CaptionSaysNotAnswering()) captionBeforeMessage = FormCaption(Seekpane);
  folderOfMessage = folder;
  SetFormCaption(Seekpane, NotAnsweringPrefix() + place);
  SetFormStatus(Seekpane, NotAnsweringPrefix() + place);
}

void SayWhatDoesNotAnswerIn(const std::string& folder) {
  if (CaptionSaysNotAnswering() && folder == folderOfMessage) return;
  const std::string place = EntryNotAnsweringIn(folder);
  if (!place.empty()) SayNotAnswering(place, folder);
}

void LeaveNotAnswering(const std::string& folder) {
  if (!CaptionSaysNotAnswering() || folder == folderOfMessage) return;
  SetFormCaption(Seekpane, captionBeforeMessage);
  SetFormStatus(Seekpane, "");
}
