/*
 * Runs the real dialogue inside a test and works it as a user would. RunOpening queues the test's
 * body on Qt's event loop and then makes the opening call, which blocks; the body runs from a
 * timer within that call, finds widgets by object name, and a click on Cancel ends a dialogue it
 * left open. TempFolder supplies entries on disk, DialogueTest keeps the global SeekpaneState from
 * leaking between tests, and QuestionAnswerer answers message boxes that would otherwise block the
 * body.
 */
#include "tests/fixture.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/form/form_runtime.h"
#include "platform/form/qt/qt_text.h"
#include "seekpane/dialogue_request.h"
#include "seekpane/form.h"
#include "seekpane/seekpane.h"

namespace {

constexpr char HostSeparator = static_cast<char>(std::filesystem::path::preferred_separator);

// A new folder of a random name in the system's folder for temporary files.
// The name is short, so that its paths stay within the length the overwrite
// question shows whole, under Windows' longer temporary folder too.
std::filesystem::path MadeTemporaryFolder() {
  std::random_device random;
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path folder = base / ("sp-" + std::to_string(random() % 1000000));
    // create_directory answers false when the folder exists already, so a name in use leads to
    // another try and no two fixtures share a folder.
    if (std::filesystem::create_directory(folder)) return folder;
  }
  throw std::runtime_error("no temporary folder could be made");
}

}  // namespace

TempFolder::TempFolder() : host_(HostTextOf(MadeTemporaryFolder().lexically_normal())) {}

TempFolder::~TempFolder() {
  std::error_code ignored;
  const std::filesystem::path folder = PathOfHostText(host_);
  // A test may have taken away rights on the folder; without them remove_all could not list or
  // empty it. The error code overloads keep the destructor from throwing.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(folder, ignored);
}

void DialogueTest::SetUp() {
  // The copy is taken before the reset, so each test starts from a default record and TearDown can
  // put the former one back.
  saved_ = SeekpaneState;
  SeekpaneState = SeekpaneRecord{};
}

void DialogueTest::TearDown() { SeekpaneState = saved_; }

std::vector<std::string> DriveItems() {
#ifdef _WIN32
  std::vector<std::string> items;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    std::error_code error;
    // With an error code, a drive that cannot be read counts as absent instead of throwing.
    if (std::filesystem::is_directory(std::string(1, letter) + ":\\", error))
      items.push_back(std::string(" <") + letter + ":>");
  }
  return items;
#else
  return {" <C:>"};
#endif
}

std::string TempFolder::Dialogue() const { return DialoguePathOf(host_ + HostSeparator); }

std::string TempFolder::HostPath(const std::string& name) const {
  std::string path = host_ + HostSeparator + name;
  // Only the part after host_ is converted: on Windows 'music/a.wav' becomes 'music\a.wav', while
  // elsewhere the replacement changes nothing.
  std::replace(path.begin() + host_.size(), path.end(), '/', HostSeparator);
  return path;
}

void TempFolder::WriteFile(const std::string& name, const std::string& bytes) const {
  // Binary mode keeps Windows from widening line ends, so the file has exactly the bytes given.
  std::ofstream out(PathOfHostText(HostPath(name)), std::ios::binary);
  out << bytes;
}

void TempFolder::MakeFolder(const std::string& name) const {
  std::filesystem::create_directories(PathOfHostText(HostPath(name)));
}

namespace {

// The result is exactly size bytes long: a shorter head is filled up with '\x07', a longer one is
// cut.
std::string Padded(std::string head, size_t size) {
  head.resize(std::max(size, head.size()), '\x07');
  head.resize(size);
  return head;
}

template <typename Widget>
Widget* Named(const char* name) {
  QWidget* form = FormWindow();
  return form == nullptr ? nullptr : form->findChild<Widget*>(QString::fromLatin1(name));
}

// Calls body once OpenSeekpane has reached its wait for the user: each hop is
// one more pass of the event loop, and an opening takes fewer than this many.
void CallWhenWaiting(const std::function<void()>& body, int hops) {
  // Each pass queues the next. From 12, the first twelve only count down; after that body runs on
  // the first pass that finds Seekpane set. At -1000 the wait gives up without calling body, which
  // RunOpening reports through its finished flag. The body is captured by copy because the timer
  // fires after this call has returned.
  QTimer::singleShot(0, [body, hops] {
    if (hops > 0 || Seekpane == nullptr) {
      if (hops > -1000) CallWhenWaiting(body, hops - 1);
      return;
    }
    body();
  });
}

}  // namespace

std::string WaveBytes(size_t size) {
  // The length is given because the text holds zero bytes, at which a plain C string would end.
  return Padded(std::string("RIFF\x24\x08\x00\x00WAVEfmt \x10\x00\x00\x00", 20), size);
}

std::string BitmapBytes(size_t size) { return Padded("BM\x36\x00\x0c\x00", size); }

void RunOpening(const std::function<void()>& open, const std::function<void()>& body) {
  bool finished = false;
  // Must be queued before open(), which returns only once the dialogue has closed. The body may
  // have closed the dialogue itself, so Cancel is clicked only while Seekpane is still set.
  CallWhenWaiting(
      [&] {
        body();
        finished = true;
        if (Seekpane != nullptr) Button("dlgCANCEL")->click();
      },
      12);
  // Turns a dialogue that hangs into a failure after 60 seconds and closes it, so that open()
  // returns. As a local, the timer stops when this function ends.
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [] {
    ADD_FAILURE() << "the dialogue did not close";
    if (Seekpane != nullptr) CloseForm(Seekpane);
  });
  watchdog.start(60000);
  open();
  EXPECT_TRUE(finished) << "the dialogue closed before the test's actions ran";
}

bool RunDialogue(int kind, const std::function<void()>& body) {
  bool chosen = false;
  RunOpening([&] { chosen = OpenSeekpane(kind); }, body);
  return chosen;
}

// Returns at once, with neither the watchdog nor the closing click of RunOpening: the caller does
// the opening and body must see that the dialogue closes.
void WhenDialogueWaits(const std::function<void()>& body) { CallWhenWaiting(body, 12); }

QWidget* FormWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == "Seekpane" && widget->isVisible()) return widget;
  }
  return nullptr;
}

QLineEdit* PathBox() { return Named<QLineEdit>("dlgPathName"); }
QLineEdit* NameBox() { return Named<QLineEdit>("dlgFileName"); }
QListView* FileList() { return Named<QListView>("dlgListFiles"); }
QComboBox* PathOptions() { return Named<QComboBox>("dlgPathOptions"); }
QComboBox* FileType() { return Named<QComboBox>("dlgFileType"); }
QPushButton* Button(const char* name) { return Named<QPushButton>(name); }

// Reads the user role, by which ItemCentre also matches, so a text from here can be passed to
// ClickItem. ShownTexts reads the display role instead, the text as painted.
std::vector<std::string> ListTexts() {
  std::vector<std::string> texts;
  QAbstractItemModel* model = FileList()->model();
  for (int row = 0; row < model->rowCount(); ++row)
    texts.push_back(FromQt(model->data(model->index(row, 0), Qt::UserRole).toString()));
  return texts;
}

std::vector<std::string> ShownTexts(QListView* list) {
  std::vector<std::string> texts;
  QAbstractItemModel* model = (list == nullptr ? FileList() : list)->model();
  for (int row = 0; row < model->rowCount(); ++row)
    texts.push_back(FromQt(model->data(model->index(row, 0), Qt::DisplayRole).toString()));
  return texts;
}

std::string PathText() { return BoxText(dlgPathName); }

std::string NameText() { return FromQt(NameBox()->text()); }
std::string Caption() { return FromQt(FormWindow()->windowTitle()); }

void WriteSampleEntries(const TempFolder& folder) {
  folder.MakeFolder("music");
  folder.WriteFile("song.wav", WaveBytes());
  folder.WriteFile("picture.bmp", BitmapBytes());
  folder.WriteFile("notes.txt", "plain text, long enough to be read");
}

std::vector<std::string> SelectedTexts() {
  QModelIndexList rows = FileList()->selectionModel()->selectedRows();
  // Qt promises no order for selectedRows; model indexes compare by row first, so sorting gives
  // list order.
  std::sort(rows.begin(), rows.end());
  std::vector<std::string> texts;
  for (const QModelIndex& row : rows) texts.push_back(FromQt(row.data(Qt::UserRole).toString()));
  return texts;
}

// -1 when the list has no current item, as an invalid index reports that row.
int CurrentRow() { return FileList()->currentIndex().row(); }

std::string CurrentText() {
  const QModelIndex current = FileList()->currentIndex();
  return current.isValid() ? FromQt(current.data(Qt::UserRole).toString()) : std::string();
}

namespace {

QPoint ItemCentre(const std::string& text) {
  QListView* list = FileList();
  QAbstractItemModel* model = list->model();
  for (int row = 0; row < model->rowCount(); ++row) {
    const QModelIndex index = model->index(row, 0);
    if (FromQt(index.data(Qt::UserRole).toString()) != text) continue;
    // Scrolled into view first, since the centre of an item outside the viewport could not be
    // clicked.
    list->scrollTo(index);
    return list->visualRect(index).center();
  }
  ADD_FAILURE() << "no list item '" << text << "'";
  // QTest takes a null point as the widget's centre, so the click still happens, but the test has
  // already failed.
  return {};
}

}  // namespace

void ClickItem(const std::string& text, Qt::KeyboardModifiers modifiers) {
  // The viewport receives the list's mouse events, and visualRect gives its coordinates.
  QTest::mouseClick(FileList()->viewport(), Qt::LeftButton, modifiers, ItemCentre(text));
}

void DoubleClickItem(const std::string& text) {
  QTest::mouseDClick(FileList()->viewport(), Qt::LeftButton, {}, ItemCentre(text));
}

std::string FocusedName() {
  QWidget* focused = QApplication::focusWidget();
  return focused == nullptr ? std::string() : focused->objectName().toStdString();
}

void Settle() {
  // Handling one event may post others, which a later pass then delivers.
  for (int pass = 0; pass < 5; ++pass) QCoreApplication::processEvents();
}

// Replaces the whole text by keystrokes, as a user would, and overwrites the clipboard. Enter is
// left to the caller.
void PasteIntoPathBox(const std::string& text) {
  QGuiApplication::clipboard()->setText(ToQt(text));
  QTest::keyClick(PathBox(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(PathBox(), Qt::Key_V, Qt::ControlModifier);
}

std::string InFolder(const std::string& text, const std::string& folder) {
  std::string result = text;
  const std::string key = "{dir}";
  // Each search starts again from the beginning, so folder must not itself contain '{dir}'.
  // '{dir}a.txt' with 'C:\t\' gives 'C:\t\a.txt'.
  for (size_t at; (at = result.find(key)) != std::string::npos;)
    result.replace(at, key.size(), folder);
  return result;
}

QuestionAnswerer::QuestionAnswerer(QMessageBox::StandardButton answer, bool byKeyboard)
    : answer_(answer), byKeyboard_(byKeyboard) {
  // A message box runs its own event loop while the code that asked is blocked, and the timer
  // still fires there. Construct this object before the action that asks.
  timer_.setInterval(5);
  QObject::connect(&timer_, &QTimer::timeout, [this] { AnswerIfAsked(); });
  timer_.start();
}

void QuestionAnswerer::AnswerIfAsked() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (box == nullptr || !box->isVisible()) return;
  // Everything is noted before the answer closes the box. A second question overwrites the texts,
  // while asked counts both.
  ++asked;
  title = FromQt(box->windowTitle());
  text = FromQt(box->text());
  yesIsDefault = box->defaultButton() == box->button(QMessageBox::Yes);
  questionIcon = box->icon() == QMessageBox::Question;
  if (byKeyboard_) {
    // Return presses the default button, so it answers Yes only where Yes is the default; any
    // other answer is given by Escape.
    QTest::keyClick(box, answer_ == QMessageBox::Yes ? Qt::Key_Return : Qt::Key_Escape);
  } else {
    QTest::mouseClick(box->button(answer_), Qt::LeftButton);
  }
}

int main(int argc, char** argv) {
  // Set before QApplication is constructed, which picks its platform then; a value already in the
  // environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
