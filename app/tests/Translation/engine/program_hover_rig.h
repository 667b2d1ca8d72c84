// The program started as its start starts it for a user past the first-run wizard, over the tiny
// uk→en translation model, with hover translation on (its held keys as they come: Win+Alt) and the
// log kept; in front, a Notepad field holding a Ukrainian sentence, selected. The rows of a table
// play the user on the desk: the hover keys, the pointer, the panel's and the pinned window's
// controls.
#pragma once

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QThreadPool>
#include <QtQuick/QQuickItem>

#include <memory>

#include "Entry/Program.h"
#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/SettingsRecords.h"
#include "Foundation/Stores/HoverSettingsStore.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Foundation/Stores/TranslationLanguagesStore.h"
#include "Onboarding/OnboardingStore.h"
#include "Shell/AppShell.h"
#include "Shell/Subtitles/SubtitleControl.h"
#include "Translation/HoverTranslation.h"
#include "Translation/DictationTranslator.h"
#include "Translation/Windows/HoverPanelWindow.h"
#include "Translation/Windows/PinnedTranslationWindow.h"
#include "Translation/Windows/WordLookupWindow.h"
#include "Windows/Win32/NativeMethods.h"
#include "Windows/desk_fixture.h"
#include "await_task.h"
#include "hover_keys_on_the_desk.h"
#include "no_way_out.h"
#include "qml_warnings.h"
#include "test_files.h"
#include "tests/Translation/engine/model_fixtures.h"

class ProgramHoverRig : public DeskTest {
 public:
  static constexpr std::u16string_view kSentence = u"Доброго ранку.";
  static constexpr std::u16string_view kOther = u"Добрий вечір.";
  static constexpr POINT kOnTheSentence{130, 110};
  static constexpr POINT kOnTheOther{620, 410};

  desk::Driver& Desk() { return driver; }
  AppShell& Shell() { return *shell; }
  ShellFeatures& Features() { return features; }

  // The hover keys, as the user holds and lets go of them.
  void HoldHoverKeys() { hoverKeys.Hold(); }
  void LetGoOfHoverKeys(bool unheard = false) { hoverKeys.LetGo(unheard); }
  // The hover keys held with the pointer at `point`, until the panel shows the translation of the
  // text there; they stay held.
  void HoverOver(POINT point, const QString& text) {
    driver.SetCursor(point);
    HoldHoverKeys();
    const QString expected = Translated(text);
    ASSERT_TRUE(EventsUntil([&] { return Shown() == expected && Original() == text; }))
        << Shown().toStdString() << "\n" << Log().toStdString();
  }
  // The hover keys let go with the pointer on the panel, which stays.
  void LetGoOnThePanel() { hoverKeys.LetGoOnThePanel(); }
  // The sentence hovered, the keys let go on the panel, and its pin button clicked: the pinned
  // window shows the sentence and its translation.
  PinnedTranslationWindow* PinTheSentence() {
    HoverOver(kOnTheSentence, sentence);
    LetGoOnThePanel();
    Panel()->PinForTools();
    PinnedTranslationWindow* pinned = features.Looks.Pinned();
    EXPECT_NE(pinned, nullptr);
    if (pinned != nullptr) {
      EXPECT_EQ(pinned->TranslationText(), Translated(sentence));
    }
    return pinned;
  }
  // A second Notepad in front, with a field of its own.
  void BringAnotherWindowForward() {
    otherApp = driver.Notepad();
    otherField = driver.AddField(otherApp.window, {});
    driver.Focus(otherApp.window);
  }
  // The user closes the sentence's Notepad and opens it again, with both texts, under the same
  // process id.
  void ReopenTheSentence() {
    notepad = driver.ReusePid(notepad, {u"C:\\Windows\\System32\\notepad.exe", u"Untitled - Notepad", u"Notepad"});
    ShowTheSentence();
    AddTheOtherText();
  }
  // The sentence's window never comes back to the front, whoever asks.
  void KeepTheSentencesWindowFromTheFront() { driver.RefuseForeground(notepad.window); }
  // A second text in the first window, where the pointer may go next.
  void AddTheOtherText() {
    desk::FieldSpec spec;
    spec.text = std::u16string(kOther);
    spec.rect = {600, 400, 990, 420};
    driver.AddField(notepad.window, spec);
    driver.FocusField(field);  // the user's focus stays in the sentence
  }
  // The hover translation under way, before it shows.
  bool Translating() const { return hoverKeys.Translating(); }

  // The word look-up, opened from the subtitles window's button.
  WordLookupWindow* OpenLookup() {
    std::static_pointer_cast<SubtitleControl>(features.Subtitles)->OpenWordLookup();
    return features.Looks.WordLookup();
  }
  QString LookupOutput() const { return features.Looks.WordLookup()->Element(QStringLiteral("Output"))->property("text").toString(); }
  // A text long enough that its translation is still running while the user goes on; its
  // sentences differ, so none was translated before.
  static QString LongText() {
    QStringList lines;
    for (int line = 1; line <= 20; ++line) lines << QStringLiteral("Доброго ранку, %1 друзі.").arg(line);
    return lines.join(QStringLiteral("\n\n"));
  }

  HoverPanelWindow* Panel() const { return hoverKeys.Panel(); }
  // What the panel shows, empty when it is hidden.
  QString Shown() const { return hoverKeys.Shown(); }
  QString Original() const { return hoverKeys.Original(); }
  static QString Translated(const QString& text) {
    DictationTranslator::Outcome outcome;
    const QString translation = DictationTranslator().Translate(text, QStringLiteral("en"), {QStringLiteral("uk")}, outcome);
    EXPECT_EQ(outcome.Reason, QString()) << outcome.Message.toStdString();
    return translation;
  }
  static QString Text(const char16_t* key) { return AppShell::InterfaceStrings().get_Item(QString::fromUtf16(key)); }
  static QString Log() { return AppLog::Snapshot().join(u'\n'); }

  const QString sentence = QString::fromStdU16String(std::u16string(kSentence));
  const QString other = QString::fromStdU16String(std::u16string(kOther));

 protected:
  void SetUp() override {
    DeskTest::SetUp();
    models = AppFolders::get_TranslationModels() + QStringLiteral("/test");
    WriteBytes(ModelFixtures::TranslationModel(models + QStringLiteral("/uk-en")) + QStringLiteral("/manifest.json"),
               R"({"id":"test/uk-en","routes":[{"from":"uk","to":"en"}]})");
    // Both languages of the model among the user's translation languages, as the pickers show them.
    TranslationLanguagesStore().Add(QStringLiteral("uk"));
    TranslationLanguagesStore().Add(QStringLiteral("en"));
    CoreBridge::Json settings = CoreBridge::Json::parse(CoreBridge::HoverSettingsDefault().toStdString());
    settings["isEnabled"] = true;
    settings["direction"] = {{"from", "uk"}, {"to", "en"}};
    HoverSettingsStore().Save(QString::fromStdString(settings.dump()));
    OnboardingStore().Save(OnboardingStore::kFinished);
    ReportConsentStore().Save(true);  // the log is kept only with the consent
    AppLog::StartFresh();

    notepad = driver.Notepad();
    ShowTheSentence();

    features = Program::Features({}, shell);
    shell = std::make_unique<AppShell>(features);
    shell->Start();
  }
  // The sentence in a field of the Notepad in front, selected.
  void ShowTheSentence() {
    driver.SetWindowRect(notepad.window, {0, 0, 1000, 600});
    desk::FieldSpec spec;
    spec.text = std::u16string(kSentence);
    spec.rect = {100, 100, 900, 120};
    field = driver.AddField(notepad.window, spec);
    driver.Select(field, 0, static_cast<int>(kSentence.size()));
  }
  void TearDown() override {
    EXPECT_EQ(warnings.Text(), QString());
    features.Services->DisposeTranslatorAndKeyboard();
    QThreadPool::globalInstance()->waitForDone();
    shell.reset();
    features = {};
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const char* name : kTouchedFiles) QFile::remove(AppFolders::InRoot(QString::fromLatin1(name)));
    OnboardingStore().Reset();
    QDir(models).removeRecursively();
    DeskTest::TearDown();
  }

  static constexpr const char* kTouchedFiles[] = {"hover-settings.json", "translation-style.json", "subtitles.json",
                                                  "translation-languages-migration.json"};
  const NoWayOut offline;
  QmlWarnings warnings;
  QString models;
  desk::App notepad;
  desk::u32 field = 0;
  desk::App otherApp;
  desk::u32 otherField = 0;
  std::unique_ptr<AppShell> shell;
  ShellFeatures features;
  HoverKeysOnTheDesk hoverKeys{driver, features};
};
