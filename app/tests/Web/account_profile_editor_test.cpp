#include <gtest/gtest.h>

#include <QCoro/QCoroTimer>

#include "Web/AccountProfileEditor.h"
#include "await_task.h"
#include "web_surfaces.h"

namespace {

using namespace Qt::StringLiterals;

void TypeInto(AccountProfileEditor& editor, const char* box, const QString& text) {
  editor.Element(QString::fromLatin1(box))->setProperty("text", text);
}

QString ShownIn(AccountProfileEditor& editor, const char* name) {
  QQuickItem* item = editor.Element(QString::fromLatin1(name));
  return item->isVisible() ? item->property("text").toString() : QString();
}

void EditorSnapshot(AccountProfileEditor& editor, const QString& name) {
  editor.Window().show();
  WebSnapshot(editor.Window(), u"profile-editor-"_s + name);
}

// The save work answers the error word it is given, once the test lets it.
struct ScriptedSave {
  QString answer;
  bool hold = false;
  std::optional<AccountProfileEditor::Input> asked;
  std::function<QCoro::Task<QString>(AccountProfileEditor::Input, CancellationToken)> Work() {
    return [this](AccountProfileEditor::Input input, CancellationToken token) -> QCoro::Task<QString> {
      asked = input;
      while (hold && !token.IsCancellationRequested()) co_await QCoro::sleepFor(std::chrono::milliseconds(1));
      co_return answer;
    };
  }
};

TEST(AccountProfileEditorTest, EachModeAndStateInEachLanguage) {
  InEachLanguage([](const Strings& strings, const QString& prefix) {
    {
      AccountProfileEditor name(strings, u"name"_s, u"Ann"_s);
      EXPECT_EQ(name.Window().title(), strings.get_Item(u"account.editName"_s));
      EXPECT_EQ(ShownIn(name, "Name"), u"Ann"_s);
      EXPECT_EQ(ShownIn(name, "Hint"), QString());
      EditorSnapshot(name, prefix + u"name"_s);
    }
    AccountProfileEditor password(strings, u"password"_s, u"Ann"_s);
    EXPECT_EQ(password.Window().title(), strings.get_Item(u"account.changePassword"_s));
    EXPECT_EQ(password.Element(u"Password"_s)->property("echoMode").toInt(), 2) << "shown as dots";
    EditorSnapshot(password, prefix + u"password"_s);
    ScriptedSave save{u"passwordMismatch"_s};
    password.SaveChanges = save.Work();
    TypeInto(password, "Current", u"old"_s);
    TypeInto(password, "Password", u"12345678"_s);
    TypeInto(password, "Confirmation", u"12345679"_s);
    Await(password.SaveAsync());
    EXPECT_EQ(save.asked, (AccountProfileEditor::Input{u"Ann"_s, u"old"_s, u"12345678"_s, u"12345679"_s}));
    EXPECT_EQ(ShownIn(password, "Failure"), strings.get_Item(u"account.edit.error.passwordMismatch"_s));
    EXPECT_EQ(ShownIn(password, "Confirmation"), u"12345679"_s) << "the boxes stay filled";
    EditorSnapshot(password, prefix + u"failed"_s);
    password.Window().close();
    for (const char* box : {"Current", "Password", "Confirmation"}) {
      EXPECT_EQ(password.Element(QString::fromLatin1(box))->property("text").toString(), QString()) << box;
    }
  });
}

TEST(AccountProfileEditorTest, ASaveClosesTheEditorAndALateAnswerShowsNothing) {
  const Strings strings = Strings::For(u"en"_s);
  {
    AccountProfileEditor editor(strings, u"name"_s, u"Ann"_s);
    ScriptedSave save;
    editor.SaveChanges = save.Work();
    int saved = 0;
    QObject::connect(&editor, &AccountProfileEditor::Saved, [&] { ++saved; });
    editor.Window().show();
    Await(editor.SaveAsync());
    EXPECT_EQ(saved, 1);
    EXPECT_TRUE(editor.Closed());
  }
  {
    AccountProfileEditor editor(strings, u"name"_s, u"Ann"_s);
    ScriptedSave save{u"unavailable"_s, true};
    editor.SaveChanges = save.Work();
    int saved = 0;
    QObject::connect(&editor, &AccountProfileEditor::Saved, [&] { ++saved; });
    editor.Window().show();
    auto saving = editor.SaveAsync();
    ASSERT_TRUE(EventsUntil([&] { return save.asked.has_value(); }));
    EXPECT_FALSE(editor.Element(u"Save"_s)->isEnabled());
    EXPECT_EQ(editor.Element(u"Save"_s)->property("text").toString(), strings.get_Item(u"account.edit.saving"_s));
    editor.Window().close();
    Await(std::move(saving));
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(ShownIn(editor, "Failure"), QString());
  }
  {
    AccountProfileEditor editor(strings, u"password"_s, u"Ann"_s);
    editor.SaveChanges = [](AccountProfileEditor::Input, CancellationToken) -> QCoro::Task<QString> {
      throw std::runtime_error("down");
      co_return QString();
    };
    QString page;
    QObject::connect(&editor, &AccountProfileEditor::SitePageAsked, [&](const QString& asked) { page = asked; });
    Await(editor.SaveAsync());
    EXPECT_EQ(ShownIn(editor, "Failure"), strings.get_Item(u"account.edit.error.unavailable"_s));
    QMetaObject::invokeMethod(editor.Element(u"Forgot"_s), "clicked");
    EXPECT_EQ(page, u"forgotPassword"_s);
  }
}

}  // namespace
