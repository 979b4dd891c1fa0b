/*
 * Keeps one process-wide caption that stands in for a default button's own while it is not empty.
 */
#include "platform/form/qt/accept_caption.h"

#include "platform/form/accept_caption.h"

namespace {

QString acceptCaption;

}  // namespace

void SetAcceptCaption(const std::string& caption) {
  acceptCaption = QString::fromStdString(caption);
}

QString CaptionShown(const QPushButton& button, const QString& caption) {
  return button.isDefault() && !acceptCaption.isEmpty() ? acceptCaption : caption;
}
