// Another program holds the dictation key when the program starts with its wizard open, over the
// toy recogniser installed: the try-out, the final page and the demonstrations name the key as
// taken, never as a key to press nor as no key at all; the try-out drawn offscreen in each
// language ("onboarding-snapshots").
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Foundation/Stores/InterfaceLanguageStore.h"
#include "Onboarding/OnboardingWindow.h"
#include "Onboarding/onboarding_test_window.h"
#include "Shell/program_on_desk.h"
#include "Speech/engine/speech_fixtures.h"
#include "await_task.h"
#include "qml_warnings.h"

namespace program_taken_key_test {

using namespace Qt::StringLiterals;

class ProgramTakenKeyTest : public ProgramOnDesk {
 protected:
  void SetUp() override {
    ProgramOnDesk::SetUp();
    language = InterfaceLanguageStore().Load();
    model.Install();
    // The program's default dictation key, Ctrl+Alt+D, registered first by another program.
    driver.HoldComboAsOtherApp(MOD_CONTROL | MOD_ALT, 'D');
  }
  void TearDown() override {
    ProgramOnDesk::TearDown();
    InterfaceLanguageStore().Save(language);
    EXPECT_EQ(warnings.Text(), QString());
  }

  // The program started with its wizard open at that step; none when it is not open there.
  OnboardingWindow* StartAt(const QString& step) {
    OnboardingStore().Save(step);
    Start();
    shell->Start();
    OnboardingWindow* wizard = features.Looks.Wizard();
    return wizard != nullptr && wizard->Current() == step ? wizard : nullptr;
  }
  // The shown window of this program holding an item of that name, and that item.
  static QQuickItem* ShownItem(const QString& name) {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
      auto* quick = qobject_cast<QQuickWindow*>(window);
      if (quick == nullptr || !window->isVisible()) continue;
      if (QQuickItem* found = DrawnNamed(quick->contentItem(), name)) return found;
    }
    return nullptr;
  }
  static QString Text(const QString& code, const char* key) { return Strings::For(code).get_Item(QString::fromLatin1(key)); }
  static QString Taken(const QString& code) { return Text(code, "onboarding.tour.takenCombo").arg(u"Ctrl+Alt+D"_s); }
  // The combination of a key line: the first piece that is not plain text, as "bold: text" or
  // "keys: text" (key caps mean a key that works).
  static std::string Combination(const QVariant& line) {
    for (const QVariant& piece : line.toList()) {
      const QVariantMap map = piece.toMap();
      const int kind = map.value(u"kind"_s).toInt();
      if (kind != 0) return ((kind == 1 ? u"bold: "_s : u"keys: "_s) + map.value(u"text"_s).toString()).toStdString();
    }
    return {};
  }

  QmlWarnings warnings;
  ToyModelFolder model;
  QString language;
};

TEST_F(ProgramTakenKeyTest, TheWizardAndTheDemonstrationsSayTheDictationKeyIsTaken) {
  for (const QString& code : {u"en"_s, u"ru"_s, u"uk"_s}) {
    InterfaceLanguageStore().Save(code);
    OnboardingWindow* wizard = StartAt(u"tryout"_s);
    ASSERT_NE(wizard, nullptr);
    const QVariantList lines = wizard->Element(u"Tryout"_s)->property("keyLines").toList();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(Combination(lines.front()), "bold: " + Taken(code).toStdString());
    // Drawn once the model is prepared, as the user practises.
    ASSERT_TRUE(EventsUntil([&] { return wizard->Element(u"PracticeField"_s)->isEnabled(); }));
    OnboardingSnapshot(wizard->Window(), u"tryout-keyTaken-"_s + code);
    Stop();
  }
  InterfaceLanguageStore().Save(u"en"_s);

  OnboardingWindow* done = StartAt(u"done"_s);
  ASSERT_NE(done, nullptr);
  const QVariantList doneLines = done->Element(u"Done"_s)->property("keyLines").toList();
  ASSERT_FALSE(doneLines.isEmpty());
  EXPECT_EQ(Combination(doneLines.front()), "bold: " + Taken(u"en"_s).toStdString());
  EXPECT_EQ(Combination(doneLines.back()), "keys: Ctrl+Alt+T") << "the translated key, which nobody holds, stays one to press";
  features.Windows->OpenDemo();
  ASSERT_TRUE(EventsUntil([] { return ShownItem(u"ShortcutRow"_s) != nullptr; }));
  EXPECT_EQ(ShownItem(u"ShortcutRow"_s)->property("value").toString().toStdString(), Taken(u"en"_s).toStdString());
}

}  // namespace program_taken_key_test
