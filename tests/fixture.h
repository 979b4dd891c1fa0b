#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "seekpane/seekpane.h"

// A temporary folder for one test, removed with everything in it afterwards.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::string& Host() const { return host_; }
  // The folder as the dialogue names it, with its final backslash.
  std::string Dialogue() const;
  // The host path of a name in the folder; a '/' in it separates folders.
  std::string HostPath(const std::string& name) const;
  void WriteFile(const std::string& name, const std::string& bytes) const;
  void MakeFolder(const std::string& name) const;

 private:
  std::string host_;
};

// Each test starts from a fresh SeekpaneState, with a temporary folder, and
// puts the program's state back afterwards.
class DialogueTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  TempFolder folder_;

 private:
  SeekpaneRecord saved_;
};

// Bytes of a WAVE file and of a bitmap file of the given total size.
std::string WaveBytes(size_t size = 64);
std::string BitmapBytes(size_t size = 64);

// Runs OpenSeekpane(kind) and calls body once the dialogue waits for the user.
// A dialogue that body leaves open is cancelled afterwards, and one that hangs
// is closed by a watchdog, so a failing test cannot block the run. Returns what
// OpenSeekpane returned.
bool RunDialogue(int kind, const std::function<void()>& body);

// The same for any call that opens the dialogue and returns once it has closed
// (OpenSeekpane or a facade call).
void RunOpening(const std::function<void()>& open, const std::function<void()>& body);

// Calls body once a dialogue, opened by whichever call, waits for the user.
void WhenDialogueWaits(const std::function<void()>& body);

QWidget* FormWindow();
QLineEdit* PathBox();
QLineEdit* NameBox();
QListView* FileList();
QComboBox* PathOptions();
QComboBox* FileType();
QPushButton* Button(const char* name);

// The name box's text, the path box's as the handlers read it (what the box
// shows may differ), and the window's caption.
std::string NameText();
std::string PathText();
std::string Caption();
// Fills folder as most tests of the list want it: the folder music, a WAVE
// file song.wav, a bitmap picture.bmp and a text notes.txt.
void WriteSampleEntries(const TempFolder& folder);

// The list's item texts, as the handlers read them (what the list shows may
// differ: see ShownTexts), read through its model, and its current row.
std::vector<std::string> ListTexts();
// What a list shows for each item; the file list when none is named.
std::vector<std::string> ShownTexts(QListView* list = nullptr);
int CurrentRow();
// The text of the list's current item, empty when there is none.
std::string CurrentText();
// The texts of the list's selected items, in list order.
std::vector<std::string> SelectedTexts();
// A real mouse click, or double click, on the list item with this text.
void ClickItem(const std::string& text, Qt::KeyboardModifiers modifiers = {});
void DoubleClickItem(const std::string& text);
// The objectName of the widget that has the keyboard focus, empty for none.
std::string FocusedName();
// Replaces the whole path box text in one piece, as pasting it does.
void PasteIntoPathBox(const std::string& text);
// The text with each "{dir}" replaced by folder.
std::string InFolder(const std::string& text, const std::string& folder);
// The items of the drive list: on POSIX its one drive C:, on Windows each
// drive whose root the standard library can read.
std::vector<std::string> DriveItems();
// Runs the event loop until nothing is pending.
void Settle();

// Answers every question box that comes up, by pressing the button with the
// mouse or by its key (Enter for the default Yes, Escape for No), and keeps
// what the last one showed.
class QuestionAnswerer {
 public:
  explicit QuestionAnswerer(QMessageBox::StandardButton answer, bool byKeyboard = false);
  int asked = 0;
  std::string title;
  std::string text;
  bool yesIsDefault = false;
  bool questionIcon = false;

 private:
  void AnswerIfAsked();
  QMessageBox::StandardButton answer_;
  bool byKeyboard_;
  QTimer timer_;
};

// Sets an environment variable for one test, and sets it back.
class Variable {
 public:
  Variable(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    qputenv(name, QByteArray::fromStdString(value));
  }
  ~Variable() {
    if (old_)
      qputenv(name_, QByteArray::fromStdString(*old_));
    else
      qunsetenv(name_);
  }
  Variable(const Variable&) = delete;
  Variable& operator=(const Variable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};
