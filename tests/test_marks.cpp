/*
 * Checks how files whose content disagrees with their name are judged, shown and asked about in
 * the file dialogue. One table of small files with their expected marks feeds the fixture, which
 * writes them into a folder; some tests then judge the bytes directly, others open the dialogue
 * there and read icon keys, tooltips, the preview or the question box. Types by content arrive in
 * the background, so the tests that read icon keys from the dialogue wait first. The last two
 * tests need no dialogue: one compares painted icons, the other looks up type comments.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QIcon>
#include <QImage>
#include <QLocale>
#include <QMessageBox>
#include <QTest>
#include <optional>
#include <string>
#include <vector>

#include "platform/form/preview_pane.h"
#include "platform/form/qt/icons.h"
#include "platform/form/qt/qt_text.h"
#include "platform/mime/desktop_database.h"
#include "platform/mime/mime_comment.h"
#include "platform/mime/mime_icons.h"
#include "platform/mime/mime_verdict.h"
#include "seekpane/dialogue.h"
#include "seekpane/form.h"
#include "seekpane/item_icons.h"
#include "seekpane/marks.h"
#include "tests/fixture.h"

namespace {

// The first bytes of the kinds of files the cases need, each as little as
// the shared MIME database's rules look at.
std::string ElfProgram() {
  // The literal is split after \x7f because a hex escape takes in as many hex digits as follow,
  // and the E of ELF is one.
  std::string elf(
      "\x7f"
      "ELF\x02\x01\x01",
      7);
  elf.resize(16, '\0');
  elf += std::string("\x02\x00\x3e\x00", 4);  // an executable for x86-64
  elf.resize(64, '\0');
  return elf;
}

std::string WindowsProgram() {
  std::string pe = "MZ";
  pe.resize(0x3c, '\0');
  // The 32-bit field at 0x3c holds the offset of the PE signature, low byte first: 0x40 is 0x3c
  // plus the field's own four bytes, so the signature appended next lands exactly there.
  pe += std::string("\x40\x00\x00\x00", 4);
  pe += std::string("PE\0\0", 4);
  pe.resize(128, '\0');
  return pe;
}

std::string Png() {
  // The 16 bytes are the 8-byte signature, the header chunk's length of 13 and its name; the 17
  // zeros stand for its 13 data bytes and 4 checksum bytes. Without the explicit length the string
  // would end at the first zero byte.
  return std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + std::string(17, '\0');
}

// A ZIP whose first entry is an office document's, as a .docx begins.
std::string Docx() {
  std::string zip("PK\x03\x04\x14\x00\x06\x00\x08\x00", 10);
  // In a ZIP entry's header the name's length is at byte 26 and the extra field's at 28, two bytes
  // each, low byte first. The name has 19 characters, so the byte 19 and three zeros fill both
  // fields and the name starts at byte 30.
  zip.resize(26, '\0');
  const std::string name = "[Content_Types].xml";
  zip += static_cast<char>(name.size());
  zip += std::string("\x00\x00\x00", 3);
  return zip + name + std::string(40, '\0');
}

std::string Svg() {
  return "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1\" "
         "height=\"1\"/>\n";
}

const std::string Script = "#!/bin/sh\necho hello\n";

struct MarkCase {
  const char* name;
  std::string bytes;
  Mark mark;
};

// The files whose names lie and those whose names do not, as one folder.
std::vector<MarkCase> Cases() {
  // A mark needs a claim by the name that the content contradicts. A merely more general name is
  // no lie, so the office document passes as .zip, the SVG as .xml and the script as .txt.
  return {
      {"invoice.pdf", ElfProgram(), Mark::Strong},
      {"statement.pdf", WindowsProgram(), Mark::Strong},
      {"photo.jpg", Script, Mark::Strong},
      {"picture.gif", Png(), Mark::Mild},
      // A program behind a program's name is no trick, but not that program.
      {"setup.exe", ElfProgram(), Mark::Mild},
      {"report.docx", Docx(), Mark::None},
      {"report.zip", Docx(), Mark::None},
      {"drawing.xml", Svg(), Mark::None},
      {"real.pdf", "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n", Mark::None},
      {"run.sh", Script, Mark::None},
      {"notes.txt", Script, Mark::None},
      {"empty.pdf", "", Mark::None},
      // A name without an extension claims nothing.
      {"program", ElfProgram(), Mark::None},
      {"picture", Png(), Mark::None},
      {"notes", "just words\n", Mark::None},
  };
}

// The pointer is null where the machine has no shared database; MarksTest::SetUp skips the test
// before its body can get here.
const MimeDatabase& Database() { return *DesktopMimeDatabase(); }

Mark MarkOfCase(const MarkCase& each) {
  const MimeDatabase& database = Database();
  const auto* bytes = reinterpret_cast<const unsigned char*>(each.bytes.data());
  // An empty file has no content to judge, so nothing can contradict its name.
  const uint32_t byContent = each.bytes.empty()
                                 ? NoMimeType
                                 : MimeVerdictOf(database, each.name, bytes, each.bytes.size());
  return MarkOf(database, MimeTypeOfNameAlone(database, each.name), byContent);
}

class MarksTest : public DialogueTest {
 protected:
  void SetUp() override {
    DialogueTest::SetUp();
    if (DesktopMimeDatabase() == nullptr) GTEST_SKIP() << "no shared MIME database";
    for (const MarkCase& each : Cases()) folder_.WriteFile(each.name, each.bytes);
  }

  std::optional<std::string> OpenHere(const std::function<void()>& body,
                                      seekpane::Options options = {}) {
    options.start = folder_.Host();
    std::optional<std::string> chosen;
    RunOpening(
        [&] {
          if (const auto path = seekpane::OpenFile(options)) chosen = path->string();
        },
        body);
    return chosen;
  }
};

// Rows are found by the name kept under Qt::UserRole. When no row matches, the invalid QVariant
// turns into an empty string, so a check for an empty tooltip passes for an unknown name as well.
QVariant RowData(const std::string& text, int role) {
  QAbstractItemModel* model = FileList()->model();
  for (int row = 0; row < model->rowCount(); ++row) {
    const QModelIndex index = model->index(row, 0);
    if (FromQt(model->data(index, Qt::UserRole).toString()) == text)
      return model->data(index, role);
  }
  return {};
}

std::string ToolTipOf(const std::string& text) {
  return FromQt(RowData(text, Qt::ToolTipRole).toString());
}

// Waits until every file of the folder has its type by content, at most a
// watchdog's time: each file's icon key then says its content.
void AwaitTypes() {
  QElapsedTimer waited;
  waited.start();
  // Three rows stand for the folder. picture has no extension, so its key has to come from its
  // content; invoice.pdf is searched for the word anywhere in its key, because the prefix of a
  // mark may precede the type.
  while (IconKeyOfItem("real.pdf").rfind("mime:application/pdf", 0) != 0 ||
         IconKeyOfItem("picture").rfind("mime:image/png", 0) != 0 ||
         IconKeyOfItem("invoice.pdf").find("executable") == std::string::npos) {
    if (waited.elapsed() > 20000) {
      ADD_FAILURE() << "the types did not come";
      return;
    }
    // Waiting through Qt keeps events running, so that results from the background can reach the
    // model.
    QTest::qWait(10);
  }
}

TEST_F(MarksTest, NamesThatLieAreMarkedAndTheStrongestForPrograms) {
  for (const MarkCase& each : Cases()) EXPECT_EQ(MarkOfCase(each), each.mark) << each.name;
}

TEST_F(MarksTest, EachFileHasItsTwoTypes) {
  // missing.pdf is not among the written files: its type by name is still given, while the type by
  // content stays empty, as for the empty file.
  const struct {
    const char* name;
    const char* byName;
    const char* byContent;
  } cases[] = {
      {"statement.pdf", "application/pdf", "application/x-ms-dos-executable"},
      {"picture.gif", "image/gif", "image/png"},
      {"report.docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
       "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
      {"picture", "", "image/png"},
      {"empty.pdf", "application/pdf", ""},
      {"missing.pdf", "application/pdf", ""},
  };
  for (const auto& each : cases) {
    const auto [byName, byContent] = seekpane::TypesOf(folder_.HostPath(each.name));
    EXPECT_EQ(byName, each.byName) << each.name;
    EXPECT_EQ(byContent, each.byContent) << each.name;
  }
  EXPECT_EQ(seekpane::TypesOf(folder_.Host()).second, "inode/directory");
}

// The icons turn to the content's types in the background; the marked rows
// say why in their tooltips and to screen readers.
TEST_F(MarksTest, IconsFollowTheContentAndMarksSayWhy) {
  OpenHere([&] {
    AwaitTypes();
    // A key is the mark's prefix, if there is one, then mime: and the type. The empty file keeps
    // the type of its name, having no content to replace it.
    const struct {
      const char* name;
      const char* key;
    } keys[] = {
        {"statement.pdf", "mark:strong:mime:application/x-ms-dos-executable"},
        {"photo.jpg", "mark:strong:mime:application/x-shellscript"},
        {"picture.gif", "mark:mild:mime:image/png"},
        {"report.zip", "mime:application/zip"},
        {"drawing.xml", "mime:image/svg+xml"},
        {"program", "mime:application/x-executable"},
        {"empty.pdf", "mime:application/pdf"},
    };
    for (const auto& [name, key] : keys) EXPECT_EQ(IconKeyOfItem(name), key) << name;
    const std::string words =
        "statement.pdf: named as PDF document, but its content is DOS/Windows executable";
    EXPECT_EQ(ToolTipOf("statement.pdf"), words);
    EXPECT_EQ(ToolTipOf("real.pdf"), "");
    EXPECT_EQ(FromQt(RowData("statement.pdf", Qt::AccessibleTextRole).toString()).rfind(words, 0),
              0u);
    // The preview says it too, beneath the name, and the type in words.
    ClickItem("statement.pdf");
    EXPECT_TRUE(QTest::qWaitFor([] { return !ShownPreview(dlgPreview).type.empty(); }, 5000));
    const PreviewShown shown = ShownPreview(dlgPreview);
    EXPECT_EQ(shown.note, words);
    EXPECT_EQ(shown.type, "DOS/Windows executable");
    ClickItem("real.pdf");
    // The type is still filled from the file before, so the name is what shows that the preview
    // has moved on.
    EXPECT_TRUE(QTest::qWaitFor([] { return ShownPreview(dlgPreview).name == "real.pdf"; }, 5000));
    EXPECT_EQ(ShownPreview(dlgPreview).note, "");
  });
}

// The words come from the database's comments in the program's language.
TEST_F(MarksTest, TheMarksSpeakTheProgramsLanguage) {
  // The default locale belongs to the whole process, so it is set before the dialogue opens and
  // put back at the end; otherwise tests run afterwards could see German words.
  QLocale::setDefault(QLocale("de_DE"));
  OpenHere([&] {
    AwaitTypes();
    EXPECT_EQ(ToolTipOf("statement.pdf"),
              "statement.pdf: benannt als PDF-Dokument, aber der Inhalt ist "
              "DOS/Windows-Programmdatei");
  });
  QLocale::setDefault(QLocale::c());
}

TEST_F(MarksTest, OpeningAStronglyMarkedFileAsksFirstAndNoStays) {
  const std::string question =
      "statement.pdf is DOS/Windows executable, not PDF document.\nOpen it anyway?";
  // Each pass has its own answerer and count. After the No the dialogue stays open, so the same
  // dialogue can then return real.pdf without a second question.
  for (const bool byKeyboard : {false, true}) {
    QuestionAnswerer answerer(QMessageBox::No, byKeyboard);
    const std::optional<std::string> chosen = OpenHere([&] {
      ClickItem("statement.pdf");
      QTest::mouseClick(Button("dlgOK"), Qt::LeftButton);
      EXPECT_NE(FormWindow(), nullptr) << "No closed the dialogue";
      EXPECT_EQ(answerer.asked, 1);
      EXPECT_EQ(answerer.text, question);
      EXPECT_FALSE(answerer.yesIsDefault);
      ClickItem("real.pdf");
      QTest::mouseClick(Button("dlgOK"), Qt::LeftButton);
    });
    EXPECT_EQ(answerer.asked, 1) << "a file of no mark was asked about";
    EXPECT_EQ(chosen, folder_.HostPath("real.pdf"));
  }
  QuestionAnswerer yes(QMessageBox::Yes);
  EXPECT_EQ(OpenHere([] {
              ClickItem("photo.jpg");
              QTest::mouseClick(Button("dlgOK"), Qt::LeftButton);
            }),
            folder_.HostPath("photo.jpg"));
  EXPECT_EQ(yes.asked, 1);
}

// Several marked files are asked about once, together; the mild marks and
// the marks turned off ask nothing.
TEST_F(MarksTest, SeveralFilesAreAskedAboutOnceAndNoMarksAskNothing) {
  QuestionAnswerer answerer(QMessageBox::No);
  std::vector<std::string> chosen;
  seekpane::Options options;
  options.start = folder_.Host();
  RunOpening(
      [&] {
        for (const auto& path : seekpane::OpenFiles(options)) chosen.push_back(path.string());
      },
      [] {
        ClickItem("invoice.pdf");
        ClickItem("photo.jpg", Qt::ControlModifier);
        // picture.gif is marked mildly, so it is chosen with the others but not named in the
        // question; the No then holds back the whole choice, this file included.
        ClickItem("picture.gif", Qt::ControlModifier);
        QTest::mouseClick(Button("dlgOK"), Qt::LeftButton);
      });
  EXPECT_EQ(answerer.asked, 1);
  EXPECT_NE(answerer.text.find("invoice.pdf is "), std::string::npos) << answerer.text;
  EXPECT_NE(answerer.text.find("photo.jpg is "), std::string::npos) << answerer.text;
  EXPECT_EQ(answerer.text.find("picture.gif"), std::string::npos) << answerer.text;
  EXPECT_NE(answerer.text.find("Open them anyway?"), std::string::npos) << answerer.text;
  EXPECT_TRUE(chosen.empty());

  seekpane::Options off;
  // The answerer from above is still in place, so its count staying at 1 shows that no question
  // came. The icon still follows the content, just without the mark's prefix.
  off.markMismatches = false;
  EXPECT_EQ(OpenHere(
                [&] {
                  AwaitTypes();
                  EXPECT_EQ(IconKeyOfItem("statement.pdf"), "mime:application/x-ms-dos-executable");
                  EXPECT_EQ(ToolTipOf("statement.pdf"), "");
                  ClickItem("statement.pdf");
                  QTest::mouseClick(Button("dlgOK"), Qt::LeftButton);
                },
                off),
            folder_.HostPath("statement.pdf"));
  EXPECT_EQ(answerer.asked, 1) << "the marks turned off still asked";
}

QImage ImageOfKey(const std::string& key) { return IconOfKey(key).pixmap(16, 16).toImage(); }

// Each sign is painted over the type's own icon; a mark over no icon is none.
TEST(MarkedIcons, TheSignsGoOverTheTypesOwnIcon) {
  const QImage plain = ImageOfKey("mime:application/pdf");
  const QImage strong = ImageOfKey("mark:strong:mime:application/pdf");
  const QImage mild = ImageOfKey("mark:mild:mime:application/pdf");
  ASSERT_FALSE(plain.isNull());
  EXPECT_EQ(strong.size(), plain.size());
  EXPECT_NE(strong, plain);
  EXPECT_NE(mild, plain);
  EXPECT_NE(mild, strong);
  // This relies on the strong sign leaving the top left corner free.
  EXPECT_EQ(strong.pixelColor(1, 1), plain.pixelColor(1, 1)) << "the type's icon still shows";
  EXPECT_TRUE(IconOfKey("mark:strong:").isNull());
}

TEST(MimeComments, TheLanguagesCommentElseThePlainOneElseTheName) {
  const std::string file =
      "<mime-type type=\"application/pdf\">\n"
      "  <comment>PDF document</comment>\n"
      "  <comment xml:lang=\"de\">PDF-Dokument</comment>\n"
      "  <comment xml:lang=\"pt_BR\">Documento &amp; PDF</comment>\n"
      "</mime-type>\n";
  // This lookup takes the language as it stands: the unlisted fr gives an empty string, and
  // falling back on another comment is left to MimeCommentIn.
  EXPECT_EQ(CommentOfTypeFile(file, ""), "PDF document");
  EXPECT_EQ(CommentOfTypeFile(file, "de"), "PDF-Dokument");
  EXPECT_EQ(CommentOfTypeFile(file, "pt_BR"), "Documento & PDF");
  EXPECT_EQ(CommentOfTypeFile(file, "fr"), "");
  TempFolder data;
  data.MakeFolder("mime/application");
  data.WriteFile("mime/application/pdf.xml", file);
  // A line holds type, language and comment, parted by tabs; two tabs in a row leave the language
  // empty, which makes it the plain comment. image/png is described only here, application/pdf
  // only in its XML file.
  data.WriteFile("mime/comments", "image/png\t\tPNG image\nimage/png\tde\tPNG-Bild\n");
  const std::vector<std::string> folders = {data.HostPath("mime/")};
  // de_DE and de_AT fall to the comment for de, fr_FR and es to the plain one. A type without any
  // comment comes back as it was given, even one shaped like a path.
  const struct {
    const char* type;
    const char* language;
    const char* comment;
  } cases[] = {
      {"application/pdf", "de_DE", "PDF-Dokument"},
      {"application/pdf", "fr_FR", "PDF document"},
      {"application/pdf", "C", "PDF document"},
      {"image/png", "de_AT", "PNG-Bild"},
      {"image/png", "es", "PNG image"},
      {"image/x-unheard", "de", "image/x-unheard"},
      {"../../etc/passwd", "", "../../etc/passwd"},
  };
  for (const auto& each : cases)
    EXPECT_EQ(MimeCommentIn(folders, each.type, each.language), each.comment) << each.type;
}

}  // namespace
