#include "platform/form/qt/reader_status.h"

#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

#include "platform/errors.h"
#include "platform/form/form_runtime.h"
#include "platform/form/qt/qt_text.h"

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
}

namespace {

RuntimeForm& Loaded(FormRef form) {
  if (form == nullptr || form->closed) throw PlatformError("The form is not loaded");
  return *form;
}

}  // namespace

void SetFormProgress(FormRef form, int32_t percent) {
  QProgressBar& progress = *Loaded(form).progress;
  if (percent < 0 || percent > 100) {
    progress.hide();
    progress.reset();
    return;
  }
  progress.show();
  progress.setValue(percent);
}

void SetFormStatus(FormRef form, const std::string& status) {
  QLabel& label = *Loaded(form).status;
  label.setText(ToQt(status));
  label.setVisible(!status.empty());
}

bool FocusLeavesByTab(FormRef form) { return Loaded(form).leavingByTab; }
