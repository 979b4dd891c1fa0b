/*
 * Shows a not-found message in the caption and status text and later restores the caption, taking
 * the caption's own prefix as the sign that a message is up.
 */
#include "seekpane/not_found.h"

#include "platform/form/form_runtime.h"
#include "seekpane/form.h"
#include "seekpane/text.h"

namespace {

// "Not found: " in the program's language.
std::string NotFoundPrefix() { return FormText("Seekpane", "Not found: "); }

std::string captionBeforeNotFound;

bool CaptionSaysNotFound() { return Find(FormCaption(Seekpane), NotFoundPrefix()) == 1; }

}  // namespace

void SayNotFound(const std::string& what) {
  if (Seekpane == nullptr) return;
  // A second message in a row must not save the first as the caption to restore.
  if (!CaptionSaysNotFound()) captionBeforeNotFound = FormCaption(Seekpane);
  SetFormCaption(Seekpane, NotFoundPrefix() + what);
  SetFormStatus(Seekpane, NotFoundPrefix() + what);
}

void LeaveNotFound() {
  if (Seekpane == nullptr || !CaptionSaysNotFound()) return;
  SetFormCaption(Seekpane, captionBeforeNotFound);
  SetFormStatus(Seekpane, "");
}
