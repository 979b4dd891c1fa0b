/*
 * Shows a file's picture or first lines with its name, note and facts, without making the window
 * wait for the file system. Start empties the pane and queues a PreviewJob, whose thread fills in
 * the result and sets done. A timer in the window's thread polls that flag, and TakeRead hands the
 * finished read to Show, which fills the labels. A new file, a message or the pane's end drops the
 * job unfinished. The functions at the end reach the pane through PaneOf, which checks the control
 * first.
 */
#include "platform/form/preview_pane.h"

#include <QElapsedTimer>
#include <QFont>
#include <QFontDatabase>
#include <QFormLayout>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QRunnable>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <memory>

#include "platform/errors.h"
#include "platform/files/bounded_calls.h"
#include "platform/form/qt/loaded_forms.h"
#include "platform/form/qt/preview_pane.h"
#include "platform/form/qt/preview_reading.h"
#include "platform/form/qt/qt_text.h"
#include "platform/text/modified_text.h"
#include "platform/text/size_text.h"

namespace {

// Each read is handed back through done; a job dropped is cancelled, and what
// its thread still reads is thrown away with it.
struct PreviewJob {
  // The path and the box are set before the job is queued and stay unchanged, so the thread reads
  // them without a lock.
  std::string hostPath;
  QSize box;
  std::atomic<bool> cancelled{false};
  std::atomic<bool> done{false};
  // Written by the thread alone, and to be read only after done has been seen set.
  PreviewRead read;
};

// A read that has not come back within this much has failed, whatever held it.
constexpr int GiveUpMs = static_cast<int>(2 * CallBound.count());
constexpr int PollMs = 5;
constexpr int AllocationLimitMb = 256;

// The pane's own threads, never waited for: each of their calls into the file
// system is bounded, and at the program's exit they are left as they are.
QThreadPool& PreviewThreads() {
  // The pool is never deleted, because a QThreadPool's destructor waits for its running jobs, and
  // one stuck on a file would hold up the exit.
  static QThreadPool* threads = [] {
    auto* pool = new QThreadPool;
    // With two threads, one read that hangs still leaves a thread for the next file.
    pool->setMaxThreadCount(2);
    return pool;
  }();
  return *threads;
}

// Plain text keeps markup in a file's name or contents from being interpreted, and the ignored
// width keeps long text from widening the pane.
QLabel* PlainLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return label;
}

class PreviewPane : public QWidget {
 public:
  explicit PreviewPane(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 0, 0, 0);
    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("dlgPreviewPicture"));
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lines_ = PlainLabel(this);
    lines_->setObjectName(QStringLiteral("dlgPreviewText"));
    lines_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lines_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Ignored in height too, so many lines do not push the pane taller; they get the space that is
    // left and are cut off there.
    lines_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    message_ = PlainLabel(this);
    message_->setObjectName(QStringLiteral("dlgPreviewMessage"));
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    name_ = PlainLabel(this);
    name_->setObjectName(QStringLiteral("dlgPreviewName"));
    name_->setWordWrap(true);
    QFont bold = name_->font();
    bold.setBold(true);
    name_->setFont(bold);
    column->addWidget(picture_);
    column->addWidget(lines_, 1);
    column->addWidget(message_);
    column->addStretch(0);
    column->addWidget(name_);
    note_ = PlainLabel(this);
    note_->setObjectName(QStringLiteral("dlgPreviewNote"));
    note_->setWordWrap(true);
    column->addWidget(note_);
    auto* facts = new QFormLayout;
    // The rows are type, size and modified, in that order; SetWords, Shown and Show rely on the
    // same indexes.
    for (Fact& fact : facts_) {
      fact.label = PlainLabel(this);
      // Overrides the ignored width of PlainLabel, so the layout reserves room for the fact's
      // caption.
      fact.label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
      fact.value = PlainLabel(this);
      fact.value->setWordWrap(true);
      facts->addRow(fact.label, fact.value);
    }
    facts_[0].value->setObjectName(QStringLiteral("dlgPreviewType"));
    facts_[1].value->setObjectName(QStringLiteral("dlgPreviewSize"));
    facts_[2].value->setObjectName(QStringLiteral("dlgPreviewModified"));
    column->addLayout(facts);
    poll_.setInterval(PollMs);
    connect(&poll_, &QTimer::timeout, this, [this] { TakeRead(); });
    Clear();
  }

  // Tells a running read to stop but does not wait for it: the thread holds its own share of the
  // job and does not touch the pane.
  ~PreviewPane() override { Drop(); }

  void SetWords(const PreviewWords& words) {
    // Kept because the words for a missing preview are needed later, when a read fails or brings
    // nothing to show.
    words_ = words;
    picture_->setAccessibleName(ToQt(words.picture));
    lines_->setAccessibleDescription(ToQt(words.firstLines));
    const std::string* labels[] = {&words.type, &words.size, &words.modified};
    for (size_t index = 0; index < std::size(facts_); ++index) {
      facts_[index].label->setText(ToQt(*labels[index]));
      facts_[index].value->setAccessibleDescription(ToQt(*labels[index]));
    }
  }

  // The file shown, or being read, is not read again.
  void Start(const std::string& hostPath, const std::string& name) {
    // Returning here also keeps the note and any read under way. Clear empties the path, so a file
    // asked for again after Say is read anew.
    if (hostPath == hostPath_ && ToQt(name) == name_->text()) return;
    Clear();
    hostPath_ = hostPath;
    name_->setText(ToQt(name));
    name_->setVisible(true);
    auto job = std::make_shared<PreviewJob>();
    job->hostPath = hostPath;
    // The picture's box follows the pane's width within limits: 300 gives 292, 50 gives 64 and 700
    // gives 512. It is fixed for this read, and a later resize does not change it.
    const int side = std::clamp(width() - 8, 64, 512);
    job->box = QSize(side, side);
    job_ = job;
    // Removes reads that are queued but not started, so they do not run ahead of this one; one
    // already running is stopped by its cancelled flag.
    PreviewThreads().clear();
    // Captures the job and not the pane, so the pane may be gone before the thread is done.
    PreviewThreads().start(QRunnable::create([job] {
      if (!job->cancelled) job->read = ReadPreview(job->hostPath, job->box, job->cancelled);
      // The release pairs with the acquire in TakeRead: once done is seen, the whole of read is
      // visible to the window's thread. It is set for a cancelled job as well.
      job->done.store(true, std::memory_order_release);
    }));
    started_.start();
    poll_.start();
  }

  // The note stays with the file shown, and goes with it.
  void SetNote(const std::string& note) {
    note_->setText(ToQt(note));
    note_->setVisible(!note.empty());
    // During a read the description is left to Show, and after Say the path is empty, so the
    // message stays the description.
    if (job_ == nullptr && !hostPath_.empty()) Describe();
  }

  void Say(const std::string& text) {
    Clear();
    ShowMessage(ToQt(text));
  }

  // Asks isHidden rather than isVisible, because the latter is also false for each label while the
  // window itself is not shown.
  PreviewShown Shown() const {
    PreviewShown shown;
    shown.reading = job_ != nullptr;
    if (!message_->isHidden()) shown.message = FromQt(message_->text());
    if (!picture_->isHidden()) {
      const QPixmap pixmap = picture_->pixmap();
      shown.pictureWidth = pixmap.width();
      shown.pictureHeight = pixmap.height();
    }
    if (!lines_->isHidden()) shown.lines = FromQt(lines_->text());
    if (!name_->isHidden()) shown.name = FromQt(name_->text());
    if (!note_->isHidden()) shown.note = FromQt(note_->text());
    shown.type = FromQt(facts_[0].value->text());
    shown.size = FromQt(facts_[1].value->text());
    shown.modified = FromQt(facts_[2].value->text());
    return shown;
  }

 private:
  struct Fact {
    QLabel* label = nullptr;
    QLabel* value = nullptr;
  };

  // Forgets the current read. Its thread may go on for a while, but nothing looks at its result
  // any more.
  void Drop() {
    if (job_ != nullptr) job_->cancelled = true;
    job_.reset();
    poll_.stop();
  }

  void Clear() {
    // The job goes first, so a read of the previous file cannot fill the labels after they are
    // emptied.
    Drop();
    hostPath_.clear();
    for (QLabel* label : {picture_, lines_, message_, name_, note_}) {
      label->clear();
      label->setVisible(false);
    }
    for (Fact& fact : facts_) {
      fact.label->setVisible(false);
      fact.value->clear();
      fact.value->setVisible(false);
    }
    setAccessibleDescription(QString());
  }

  void ShowMessage(const QString& text) {
    message_->setText(text);
    message_->setVisible(!text.isEmpty());
    // Makes the message the whole description; Show calls Describe afterwards to replace it with
    // the fuller one.
    setAccessibleDescription(text);
  }

  void TakeRead() {
    if (job_ == nullptr) return;
    if (!job_->done.load(std::memory_order_acquire)) {
      // Not done yet: the next tick looks again, until the limit has passed and the read is given
      // up.
      if (started_.elapsed() < GiveUpMs) return;
      Drop();
      ShowMessage(ToQt(words_.noPreview));
      return;
    }
    // This copy keeps the job alive through Show, since Drop lets go of the pane's own share.
    const std::shared_ptr<PreviewJob> job = job_;
    Drop();
    Show(job->read);
  }

  void ShowFact(Fact& fact, const std::string& value) {
    fact.value->setText(ToQt(value));
    fact.label->setVisible(!value.empty());
    fact.value->setVisible(!value.empty());
  }

  void Show(const PreviewRead& read) {
    if (read.regular) {
      // The MIME type's name stands in when the database has no words for it. An empty value hides
      // the row's caption too.
      ShowFact(facts_[0], read.typeWords.empty() ? read.type : read.typeWords);
      ShowFact(facts_[1], SizeText(read.size));
      ShowFact(facts_[2], FullModifiedText(read.modified));
    }
    if (!read.picture.isNull()) {
      picture_->setPixmap(QPixmap::fromImage(read.picture));
      picture_->setVisible(true);
    } else if (!read.lines.isEmpty()) {
      lines_->setText(read.lines);
      lines_->setVisible(true);
    } else {
      // Reached for an empty file, for one that is neither picture nor text, and for one that
      // could not be read; the facts above stay if they were found.
      ShowMessage(ToQt(words_.noPreview));
    }
    Describe();
  }

  // Screen readers hear the whole of the file's preview as the pane's
  // description.
  void Describe() {
    // Joined as name, note, facts and message, leaving out what is hidden or empty. The text's
    // lines are not part of it.
    QStringList spoken = {name_->text()};
    if (!note_->isHidden()) spoken << note_->text();
    for (const Fact& fact : facts_)
      if (!fact.value->text().isEmpty()) spoken << fact.value->text();
    if (!message_->isHidden()) spoken << message_->text();
    setAccessibleDescription(spoken.join(QStringLiteral(", ")));
  }

  PreviewWords words_;
  // Empty while no file is shown, as after Clear or Say.
  std::string hostPath_;
  QLabel* picture_ = nullptr;
  QLabel* lines_ = nullptr;
  QLabel* message_ = nullptr;
  QLabel* name_ = nullptr;
  QLabel* note_ = nullptr;
  Fact facts_[3];
  // Set only while a read is under way, which is what Shown reports as reading.
  std::shared_ptr<PreviewJob> job_;
  QTimer poll_;
  QElapsedTimer started_;
};

// The closed form is ruled out before the widget is used, and the check of the kind is what allows
// the cast to PreviewPane.
PreviewPane& PaneOf(ControlRef preview) {
  if (preview == nullptr || preview->form->closed) throw PlatformError("The control is not loaded");
  if (preview->kind != ControlKind::Preview)
    throw PlatformError("'" + preview->name + "' has no such property");
  return *static_cast<PreviewPane*>(preview->widget);
}

}  // namespace

QWidget* MakePreviewPane(QWidget* parent) {
  // Set once, at the first pane, but it holds for the whole process: Qt refuses any image that
  // would need more memory than this.
  static const bool limited = [] {
    QImageReader::setAllocationLimit(AllocationLimitMb);
    return true;
  }();
  (void)limited;
  return new PreviewPane(parent);
}

void SetPreviewWords(ControlRef preview, const PreviewWords& words) {
  PaneOf(preview).SetWords(words);
}

void PreviewFile(ControlRef preview, const std::string& hostPath, const std::string& name) {
  PaneOf(preview).Start(hostPath, name);
}

void PreviewMessage(ControlRef preview, const std::string& text) { PaneOf(preview).Say(text); }

void SetPreviewNote(ControlRef preview, const std::string& note) { PaneOf(preview).SetNote(note); }

PreviewShown ShownPreview(ControlRef preview) { return PaneOf(preview).Shown(); }
