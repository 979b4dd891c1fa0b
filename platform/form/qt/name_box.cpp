/*
 * Asks for a name in a modal dialog that stays open until tryName accepts the name or the user
 * cancels. AskForName builds the box over the last loaded form's window and runs it; on OK the
 * typed text goes to tryName, where an empty answer means acceptance and closes the box, and any
 * other text is shown by ShowRefusal as the reason for another try.
 */
#include <QAccessible>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "platform/form/form_runtime.h"
#include "platform/form/qt/loaded_forms.h"
#include "platform/form/qt/qt_text.h"

namespace {

// A label's text as screen readers say it: its mnemonic marks go, a doubled
// one stays as one ampersand.
QString WithoutMnemonic(const QString& text) {
  QString plain;
  for (qsizetype at = 0; at < text.size(); ++at) {
    // Skips the mark and keeps what follows it: "&Name" gives "Name" and "A && B" gives "A & B".
    // An ampersand at the very end has nothing to mark and stays.
    if (text[at] == QLatin1Char('&') && at + 1 < text.size()) ++at;
    plain.append(text[at]);
  }
  return plain;
}

// The dialog owns the widgets as their parent, so both pointers are borrowed. They are null until
// BuildNameBox has run.
struct NameBox {
  explicit NameBox(QWidget* parent) : window(parent) {}
  QDialog window;
  QLineEdit* name = nullptr;
  QLabel* message = nullptr;
};

void BuildNameBox(NameBox& box, const QString& title, const QString& label,
                  const QString& initial) {
  box.window.setObjectName(QStringLiteral("dlgNameBox"));
  box.window.setWindowTitle(title);
  box.window.setMinimumWidth(360);
  auto* layout = new QVBoxLayout(&box.window);
  auto* caption = new QLabel(label, &box.window);
  box.name = new QLineEdit(initial, &box.window);
  box.name->setObjectName(QStringLiteral("dlgNameBoxName"));
  box.name->setAccessibleName(WithoutMnemonic(label));
  // Lets the label's mnemonic key move the focus to the line.
  caption->setBuddy(box.name);
  box.message = new QLabel(&box.window);
  box.message->setObjectName(QStringLiteral("dlgNameBoxMessage"));
  // A reason may quote the typed name; as plain text, a name such as "<b>" is shown literally and
  // not read as markup.
  box.message->setTextFormat(Qt::PlainText);
  box.message->setWordWrap(true);
  box.message->hide();
  auto* buttons =
      new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box.window);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
  ok->setObjectName(QStringLiteral("dlgNameBoxOK"));
  ok->setText(QCoreApplication::translate("FormRuntime", "OK"));
  ok->setDefault(true);
  cancel->setObjectName(QStringLiteral("dlgNameBoxCancel"));
  cancel->setText(QCoreApplication::translate("FormRuntime", "Cancel"));
  // Only Cancel is wired here. OK is left to AskForName, since it must not close the box before
  // tryName has answered.
  QObject::connect(buttons, &QDialogButtonBox::rejected, &box.window, &QDialog::reject);
  layout->addWidget(caption);
  layout->addWidget(box.name);
  layout->addWidget(box.message);
  layout->addWidget(buttons);
  box.name->selectAll();
  box.name->setFocus();
}

// Shows why the name was not taken under it, tells screen readers at once, and
// selects the name again for its correction.
void ShowRefusal(NameBox& box, const QString& why) {
  box.message->setText(why);
  box.message->setAccessibleName(why);
  box.message->show();
  box.name->setAccessibleDescription(why);
  // The event can live on the stack, as updateAccessibility does not take ownership of it.
  QAccessibleEvent alert(box.message, QAccessible::Alert);
  QAccessible::updateAccessibility(&alert);
  box.name->selectAll();
  box.name->setFocus();
}

// tryName's answer; what it raises is its answer too, so that nothing
// crosses into Qt's event loop.
std::string AnswerOf(const std::function<std::string(const std::string&)>& tryName,
                     const std::string& name) {
  try {
    return tryName(name);
  } catch (const std::exception& error) {
    return error.what();
  }
}

}  // namespace

bool AskForName(const std::string& title, const std::string& label, const std::string& initial,
                const std::function<std::string(const std::string&)>& tryName, std::string& name) {
  QWidget* parent = LoadedForms().empty() ? nullptr : LoadedForms().back()->window;
  NameBox box(parent);
  BuildNameBox(box, ToQt(title), ToQt(label), ToQt(initial));
  // The button box is found by its type, so BuildNameBox must have run. The lambda may hold
  // references to locals because exec returns before they go.
  QObject::connect(box.window.findChild<QDialogButtonBox*>(), &QDialogButtonBox::accepted,
                   &box.window, [&box, &tryName, &name] {
                     const std::string tried = FromQt(box.name->text());
                     const std::string answer = AnswerOf(tryName, tried);
                     if (!answer.empty()) return ShowRefusal(box, ToQt(answer));
                     // Written only on acceptance, so a cancelled box leaves the caller's name
                     // untouched, even after refused tries.
                     name = tried;
                     box.window.accept();
                   });
  return box.window.exec() == QDialog::Accepted;
}
