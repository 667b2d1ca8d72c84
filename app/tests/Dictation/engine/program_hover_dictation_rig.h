// The dictation keys rig's program (the toy recogniser warm, "USB Mic", an empty Notepad field in
// front with the focus) with hover translation on over the tiny uk→en model, its held keys as they
// come (Win+Alt), and the translated dictation's target "de" over a model that carries the spoken
// languages into it. The same Notepad shows a Ukrainian sentence where the pointer goes for the
// hover keys; the dictation's field keeps the focus.
#pragma once

#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtQuick/QQuickItem>

#include <nlohmann/json.hpp>

#include "Foundation/CoreBridge/SettingsRecords.h"
#include "Foundation/Stores/HoverSettingsStore.h"
#include "Foundation/Stores/TranslationLanguagesStore.h"
#include "Foundation/Stores/TranslationStyleStore.h"
#include "Shell/Dictation/ShellHudChoices.h"
#include "Translation/Windows/PinnedTranslationWindow.h"
#include "program_dictation_keys_rig.h"
#include "qml_warnings.h"
#include "tests/Translation/engine/hover_keys_on_the_desk.h"
#include "tests/Translation/engine/program_hover_rig.h"

class ProgramHoverDictationRig : public ProgramDictationKeysRig {
 public:
  static constexpr POINT kOnTheSentence = ProgramHoverRig::kOnTheSentence;

  void LetGoOfHoverKeys() { hoverKeys.LetGo(); }
  void LetGoOnThePanel() { hoverKeys.LetGoOnThePanel(); }
  // The hover keys held with the pointer on the sentence, until the panel shows its translation;
  // they stay held.
  void HoverOverTheSentence() {
    driver.SetCursor(kOnTheSentence);
    hoverKeys.Hold();
    ASSERT_TRUE(EventsUntil([&] { return Shown() == Translated(sentence); })) << Shown().toStdString() << "\n" << Log().toStdString();
  }
  void SelectTheSentence() {
    driver.FocusField(sentenceField);
    driver.Select(sentenceField, 0, static_cast<int>(ProgramHoverRig::kSentence.size()));
  }
  // The sentence hovered and pinned from the panel's pin button; the user clicks back into the
  // dictation's field.
  void PinTheSentence() {
    ASSERT_NO_FATAL_FAILURE(HoverOverTheSentence());
    ASSERT_NO_FATAL_FAILURE(LetGoOnThePanel());
    Panel()->PinForTools();
    pinned = features.Looks.Pinned();
    ASSERT_NE(pinned, nullptr);
    ASSERT_EQ(pinned->TranslationText(), Translated(sentence));
    ClickBackIntoTheField();
  }
  void ClickBackIntoTheField() {
    driver.Focus(app.window);
    driver.FocusField(field);
  }
  // The pinned window still shows the sentence and its translation.
  void ExpectThePinnedSentence() {
    ASSERT_EQ(features.Looks.Pinned(), pinned.data()) << "the pinned window stays";
    EXPECT_EQ(pinned->OriginalText(), sentence);
    EXPECT_TRUE(EventsUntil([&] { return pinned->TranslationText() == Translated(sentence); })) << pinned->TranslationText().toStdString();
  }
  bool HoverTranslating() const { return hoverKeys.Translating(); }
  HoverPanelWindow* Panel() const { return hoverKeys.Panel(); }
  // What the panel shows, empty when it is hidden.
  QString Shown() const { return hoverKeys.Shown(); }
  static QString Translated(const QString& text) { return ProgramHoverRig::Translated(text); }
  // What a translated dictation of `said` types: its words carried into the target "de".
  static QString TranslatedDictation(const QString& said) {
    DictationTranslator::Outcome outcome;
    const QString translation =
        DictationTranslator().Translate(said, QStringLiteral("de"), ShellHudChoices::Stored().SpokenLanguages(), outcome);
    EXPECT_EQ(outcome.Reason, QString()) << outcome.Message.toStdString();
    return translation;
  }
  // The newest history entry's words as recognised, and their translation when there is one.
  static std::pair<QString, QString> NewestSaidAndTranslated() {
    const nlohmann::json line = nlohmann::json::parse(TranscriptStore().Load().value(0).toStdString()).at("dictationLines").at(0);
    const auto text = [&](const char* key) {
      return line.at(key).is_string() ? QString::fromStdString(line.at(key).get<std::string>()) : QString();
    };
    return {text("text"), text("translated")};
  }

  const QString sentence = QString::fromStdU16String(std::u16string(ProgramHoverRig::kSentence));
  QPointer<PinnedTranslationWindow> pinned;
  desk::u32 sentenceField = 0;
  HoverKeysOnTheDesk hoverKeys{driver, features};

 protected:
  void SetUp() override {
    ProgramDictationRig::SetUp();
    models = AppFolders::get_TranslationModels() + QStringLiteral("/test");
    InstallModel(QStringLiteral("uk-en"), R"([{"from":"uk","to":"en"}])");
    InstallModel(QStringLiteral("xx-de"), R"([{"from":"ru","to":"de"},{"from":"en","to":"de"},{"from":"uk","to":"de"}])");
    TranslationStyleStore().Save(QStringLiteral(R"({"preset":"none","target":"de"})"));
    TranslationLanguagesStore().Add(QStringLiteral("uk"));
    TranslationLanguagesStore().Add(QStringLiteral("en"));
    nlohmann::json hover = nlohmann::json::parse(CoreBridge::HoverSettingsDefault().toStdString());
    hover["isEnabled"] = true;
    hover["direction"] = {{"from", "uk"}, {"to", "en"}};
    HoverSettingsStore().Save(QString::fromStdString(hover.dump()));
    ShowTheSentence();
    StartProgram();
  }
  void TearDown() override {
    EXPECT_EQ(warnings.Text(), QString());
    ProgramDictationKeysRig::TearDown();
    for (const char* name : {"hover-settings.json", "translation-style.json", "subtitles.json", "translation-languages-migration.json"}) {
      QFile::remove(AppFolders::InRoot(QString::fromLatin1(name)));
    }
    QDir(models).removeRecursively();
  }

 private:
  void InstallModel(const QString& name, const char* routes) {
    const QString folder = ModelFixtures::TranslationModel(models + QLatin1Char('/') + name);
    WriteBytes(folder + QStringLiteral("/manifest.json"),
               QStringLiteral(R"({"id":"test/%1","routes":%2})").arg(name, QString::fromLatin1(routes)).toUtf8());
  }
  // The sentence in a field of the dictation's Notepad, away from the dictation's field.
  void ShowTheSentence() {
    driver.SetWindowRect(app.window, {0, 0, 1000, 600});
    desk::FieldSpec spec;
    spec.text = std::u16string(ProgramHoverRig::kSentence);
    spec.rect = {100, 100, 900, 120};
    sentenceField = driver.AddField(app.window, spec);
    driver.FocusField(field);
  }

  QmlWarnings warnings;
  QString models;
};
