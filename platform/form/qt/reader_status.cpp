#include "platform/form/qt/reader_status.h"

#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

#include "platform/errors.h"
#include "platform/form/form_runtime.h"
#include "platform/form/qt/qt_text.h"
#include "platform/form/qt/reader_calls.h"

void AddReaderStatus(RuntimeForm& form, const FormDesign& design) {
  auto* bar = new QStatusBar(form.window);
  bar->setSizeGripEnabled(false);
  bar->setGeometry(0, 0, 0, 0);
  bar->setAccessibleName(ToQt(FormText(design.name, design.statusName)));
  form.progress = new QProgressBar(bar);
  form.progress->setRange(0, 100);
  form.progress->setAccessibleName(ToQt(FormText(design.name, design.progressName)));
  form.progress->hide();
  form.status = new QLabel(bar);
  form.status->setTextFormat(Qt::PlainText);
  form.status->hide();
  bar->addWidget(form.progress);
  bar->addWidget(form.status);
  bar->show();
  WatchForReaderBridge();
}

namespace {

RuntimeForm& Loaded(FormRef form) {
  if (form == nullptr || form->closed) throw PlatformError("The form is not loaded");
  return *form;
}

}  // namespace

// A reader told of a change asks for the value at once, while the task still
// runs: its call is answered here. A call that comes after the task's end gets
// the value the task ended at, as the bar keeps it when it hides; a new task
// starts from none, so that its first value is told even if the same.
void SetFormProgress(FormRef form, int32_t percent) {
  QProgressBar& progress = *Loaded(form).progress;
  if (percent < 0 || percent > 100) {
    progress.hide();
    return;
  }
  if (progress.isHidden()) {
    progress.reset();
    progress.show();
  }
  progress.setValue(percent);
  AnswerReaderCalls();
}

void SetFormStatus(FormRef form, const std::string& status) {
  QLabel& label = *Loaded(form).status;
  label.setText(ToQt(status));
  label.setVisible(!status.empty());
}

bool FocusLeavesByTab(FormRef form) { return Loaded(form).leavingByTab; }
