// The program's own secretary dictation, wired as it starts, typing into a fake Notepad with the toy
// recogniser: what the field got is what the paste-last action types again and what the history
// keeps, through the voice commands, the terms and a translation.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QThreadPool>

#include <iostream>

#include <nlohmann/json.hpp>

#include "Dictation/engine/program_dictation_rig.h"
#include "Entry/Program.h"
#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/Stores/DictationSettingsStore.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Foundation/Stores/SubtitleAppearanceStore.h"
#include "Foundation/Stores/TermPresetStore.h"
#include "Foundation/Stores/TranscriptStore.h"
#include "Foundation/Stores/TranslationStyleStore.h"
#include "Hud/DictationHudView.h"
#include "Hud/DictationHudWindow.h"
#include "Shell/AppShell.h"
#include "Shell/Dictation/ProgramDictation.h"
#include "Speech/TranscriptTimeline.h"
#include "Speech/engine/speech_fixtures.h"
#include "tests/Translation/engine/model_fixtures.h"
#include "test_files.h"

namespace program_secretary_kept_test {

using namespace Qt::StringLiterals;
using State = DictationSession::State;
using Json = nlohmann::json;

// What one run left in each place, spaces simplified.
struct Kept {
  QString Field;
  QString PasteLast;
  QString History;
};

QString Simplified(const QString& text) { return text.simplified(); }

class ProgramSecretaryKeptTest : public ProgramDictationRig {
 protected:
  void SetUp() override {
    ProgramDictationRig::SetUp();
    QFile::remove(AppFolders::InRoot(u"dictation-settings.json"_s));
    QDir(AppFolders::get_TranslationModels()).removeRecursively();
    TranslationStyleStore().Save(uR"({"preset":"none","target":"de"})"_s);
    lookBefore = SubtitleAppearanceStore().Load();
    Wire();
    features.Windows->MakeHud();
  }
  void TearDown() override {
    SubtitleAppearanceStore().Save(lookBefore);
    TermPresetStore().Forget(u"kept-road"_s);
    QFile::remove(AppFolders::InRoot(u"dictation-settings.json"_s));
    ProgramDictationRig::TearDown();
  }

  // Taps the secretary on while the microphone hears the phrase and off once a piece was released
  // (the shell is not started: its pump does not run, the finish sends the pieces); `during` runs
  // once the run exists. Answers the field, the paste-last action's text typed into
  // the emptied field, and the newest history entry's text (its translation when it has one).
  Kept Dictate(const std::function<void()>& during = [] {}) {
    driver.SetFieldText(field, u"");
    driver.Speak(microphone, ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO)));
    const qsizetype entries = TranscriptStore().Load().size();
    shell->OnAction(u"secretary"_s);
    EXPECT_TRUE(EventsUntil([&] { return features.Secretary->Exists(); })) << Log().toStdString();
    during();
    EXPECT_TRUE(EventsUntil([&] { return !Session().SecretaryText().trimmed().isEmpty(); })) << Log().toStdString();
    shell->OnAction(u"secretary"_s);  // the second tap stops it
    EXPECT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Idle; })) << Log().toStdString();
    EXPECT_TRUE(EventsUntil([&] { return TranscriptStore().Load().size() > entries; })) << Log().toStdString();
    Kept kept;
    kept.Field = Simplified(FieldText());
    const Json newest = Json::parse(TranscriptStore().Load().value(0).toStdString());
    const Json& line = newest.at("dictationLines").at(0);
    kept.History = Simplified(QString::fromStdString(
        line.at("translated").is_string() ? line.at("translated").get<std::string>() : line.at("text").get<std::string>()));

    driver.SetFieldText(field, u"");
    const std::int32_t inserted = Session().InsertedCount();
    shell->OnMenuAction(u"pasteLast"_s);
    EXPECT_TRUE(EventsUntil([&] { return Session().InsertedCount() == inserted + 1; })) << Log().toStdString();
    kept.PasteLast = Simplified(FieldText());
    return kept;
  }

  static QString LongestWordOf(const QString& text) {
    QString longest;
    for (const QString& word : text.toLower().split(QRegularExpression(u"[^\\w]+"_s), Qt::SkipEmptyParts)) {
      if (word.size() > longest.size()) longest = word;
    }
    return longest;
  }
  void ChooseTerm(const QString& text, const QString& heard) {
    TermPresetStore().Save(u"kept-road"_s, Json{{"id", "kept-road"},
                                                {"name", "Road"},
                                                {"languages", Json::array()},
                                                {"terms", {{{"text", text.toStdString()}, {"heard", {heard.toStdString()}}}}}});
    Json look = Json::parse(lookBefore.toStdString());
    look["termPresetID"] = "kept-road";
    SubtitleAppearanceStore().Save(QString::fromStdString(look.dump()));
  }
  static void SayAsCommand(const QString& spoken, const QString& insertion) {
    Json settings = Json::parse(DictationSettingsStore().Load().toStdString(), nullptr, false);
    if (!settings.is_object()) settings = Json::object();
    settings["voiceCommands"] = Json::array({{{"spoken", spoken.toStdString()}, {"insertion", insertion.toStdString()},
                                              {"enabled", true}}});
    DictationSettingsStore().Save(QString::fromStdString(settings.dump()));
  }
  // A downloaded model that carries the spoken languages into "de".
  static void InstallTranslationModel() {
    const QString folder = ModelFixtures::TranslationModel(AppFolders::get_TranslationModels() + u"/test/xx-de"_s);
    WriteBytes(folder + u"/manifest.json"_s,
               R"({"id":"test/xx-de","routes":[{"from":"ru","to":"de"},{"from":"en","to":"de"},{"from":"uk","to":"de"}]})");
  }

  QString lookBefore;
};

// The paste-last action and the history hold what went into the field, not the words as heard.
TEST_F(ProgramSecretaryKeptTest, PasteLastAndTheHistoryHoldWhatWentIntoTheField) {
  const Kept plain = Dictate();
  const QString heard = LongestWordOf(plain.Field);
  ASSERT_GE(heard.size(), 3) << plain.Field.toStdString();

  struct Case {
    const char* name;
    std::function<void()> before;
    std::function<void()> during;
  };
  const Case cases[] = {
      {"voice command", [&] { SayAsCommand(heard, u","_s); }, [] {}},
      {"term", [&] { ChooseTerm(u"Zyxterm"_s, heard); }, [] {}},
      // Switched to translated on the HUD as the run starts.
      {"translated", [] { InstallTranslationModel(); },
       [&] { features.Looks.Hud()->View().OnMode(); }},
  };
  std::cout << "case | field | paste last | history\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(AppFolders::InRoot(u"dictation-settings.json"_s));
    SubtitleAppearanceStore().Save(lookBefore);
    c.before();
    const Kept kept = Dictate(c.during);
    std::cout << c.name << " | " << kept.Field.toStdString() << " | " << kept.PasteLast.toStdString() << " | "
              << kept.History.toStdString() << "\n";
    EXPECT_NE(kept.Field, plain.Field) << "the run changed what was heard";
    EXPECT_EQ(kept.PasteLast, kept.Field);
    EXPECT_EQ(kept.History, kept.Field);
  }
}

// A secretary run into a password field puts nothing there, and leaves the paste-last action with
// the dictation before it: what was said there is not typed into the next field.
TEST_F(ProgramSecretaryKeptTest, ARunIntoAPasswordFieldLeavesPasteLastAsItWas) {
  Dictate();
  const QString before = dictation->LastInserted();
  ASSERT_FALSE(before.trimmed().isEmpty());
  desk::FieldSpec password;
  password.password = true;
  password.textPattern = false;
  field = Field(u"", password);

  driver.Speak(microphone, ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO)));
  shell->OnAction(u"secretary"_s);
  ASSERT_TRUE(EventsUntil([&] { return !Session().SecretaryText().trimmed().isEmpty(); })) << Log().toStdString();
  shell->OnAction(u"secretary"_s);
  ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Idle; })) << Log().toStdString();
  EXPECT_EQ(FieldText(), u""_s);
  EXPECT_EQ(dictation->LastInserted(), before);
}

// A term whose own text holds a voice command's word goes in whole, in a secretary run as in a
// held dictation: the commands are run over what was said, not over the term put in for it.
TEST_F(ProgramSecretaryKeptTest, ATermsOwnTextIsLeftAloneByTheVoiceCommands) {
  const QString heard = LongestWordOf(Dictate().Field);
  ASSERT_GE(heard.size(), 3);
  ChooseTerm(u"Hello Kitty"_s, heard);
  SayAsCommand(u"kitty"_s, u","_s);

  const Kept secretary = Dictate();
  EXPECT_TRUE(secretary.Field.contains(u"Hello Kitty"_s)) << secretary.Field.toStdString();
  EXPECT_EQ(secretary.History, secretary.Field);

  driver.SetFieldText(field, u"");
  driver.Speak(microphone, ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO)));
  Session().Press(false, u"hotkey"_s, 5'000'000);
  ASSERT_TRUE(EventsUntil([&] { return Session().ReceivedSamples() >= 3 * 16000; })) << Log().toStdString();
  const std::int32_t inserted = Session().InsertedCount();
  Session().Release(5'003'000);
  ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Idle && Session().InsertedCount() == inserted + 1; }))
      << Log().toStdString();
  EXPECT_TRUE(FieldText().contains(u"Hello Kitty"_s)) << "the held dictation's road: " << FieldText().toStdString();
}

}  // namespace program_secretary_kept_test
