// The program quit from the tray while a dictation runs, wired as it starts, with the toy
// recogniser and a fake Notepad: what was heard before the quit is kept.
#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QThreadPool>

#include <nlohmann/json.hpp>

#include "Dictation/engine/program_dictation_rig.h"
#include "Entry/Program.h"
#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Foundation/Stores/TranscriptStore.h"
#include "Onboarding/OnboardingStore.h"
#include "Shell/AppShell.h"
#include "Shell/Dictation/ProgramDictation.h"
#include "Speech/TranscriptTimeline.h"
#include "Speech/engine/speech_fixtures.h"

namespace program_exit_dictation_test {

using namespace Qt::StringLiterals;
using State = DictationSession::State;

class ProgramExitDictationTest : public ProgramDictationRig {
 protected:
  void SetUp() override {
    ProgramDictationRig::SetUp();
    OnboardingStore().Save(OnboardingStore::kFinished);
  }
  void TearDown() override {
    OnboardingStore().Reset();
    ProgramDictationRig::TearDown();
  }

  // The program as it starts; its pump sends the secretary's pieces as they come.
  void Start() {
    Wire();
    shell->Start();
  }
  // The newest history entry's source and text; empty without one.
  static std::pair<QString, QString> NewestEntry() {
    const QStringList entries = TranscriptStore().Load();
    if (entries.isEmpty()) return {};
    const auto entry = nlohmann::json::parse(entries.first().toStdString());
    const auto& lines = entry.at("dictationLines");
    return {QString::fromStdString(entry.value("sourceName", std::string())),
            lines.empty() ? QString() : QString::fromStdString(lines.at(0).value("text", std::string()))};
  }
  // The microphone hears the phrase while a held dictation records two seconds of it.
  void HoldTwoSeconds() {
    driver.Speak(microphone, ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO)));
    Session().Press(false, u"hotkey"_s, kPress);
    ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Recording; })) << Log().toStdString();
    ASSERT_TRUE(EventsUntil([&] { return !Session().Confirmed().trimmed().isEmpty() && Session().ReceivedSamples() >= 2 * 16000; }))
        << Log().toStdString();
  }

  static constexpr std::int64_t kPress = 1'000'000;
};

// Quit from the tray with the key still held, right after its release while the words are being
// recognised, and while a secretary run types: what was heard is in the history and kept for the
// paste-last action; nothing more is typed at the quit, and a dictation gives the user's clipboard back.
TEST_F(ProgramExitDictationTest, QuittingDuringADictationKeepsWhatWasHeard) {
  struct Case {
    const char* name;
    QString source;
    std::function<void()> dictate;
  };
  const Case cases[] = {
      {"held", u"history.source.dictation"_s, [&] { HoldTwoSeconds(); }},
      {"being recognised", u"history.source.dictation"_s,
       [&] {
         HoldTwoSeconds();
         Session().Release(kPress + 2000);
         ASSERT_EQ(Session().CurrentState(), State::Finishing);
       }},
      {"secretary", u"history.source.secretary"_s,
       [&] {
         driver.Speak(microphone, ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO)));
         shell->OnAction(u"secretary"_s);
         ASSERT_TRUE(EventsUntil([&] { return !FieldText().trimmed().isEmpty(); })) << Log().toStdString();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    QFile::remove(AppFolders::InRoot(u"transcripts.json"_s));
    driver.SetFieldText(field, u"");
    driver.SetClipboardText(u"user's");
    c.dictate();
    const QString typed = FieldText().simplified();
    shell->OnMenuAction(u"quit"_s);

    const auto [source, text] = NewestEntry();
    EXPECT_EQ(source, c.source) << Log().toStdString();
    EXPECT_FALSE(text.trimmed().isEmpty()) << "what was heard is in the history";
    EXPECT_EQ(dictation->LastInserted().simplified(), text.simplified()) << "and kept for the paste-last action";
    EXPECT_TRUE(text.simplified().startsWith(typed)) << typed.toStdString() << " | " << text.toStdString();
    EXPECT_EQ(FieldText().simplified(), typed) << "nothing more is typed at the quit";
    // Each case after the first quits in a process already asked to quit once, as a session's end
    // asks: the exit still waits for the paste on its way.
    EXPECT_FALSE(Log().contains(u"выход: вставка не вернула буфер обмена"_s)) << Log().toStdString();
    // A secretary run leaves its untyped rest on the clipboard for the user; a dictation's paste
    // on its way gives the user's clipboard back.
    if (c.source == u"history.source.dictation"_s) {
      EXPECT_EQ(driver.ClipboardText(), std::optional<std::u16string>(u"user's"));
    }
    QThreadPool::globalInstance()->waitForDone();
    shell.reset();
    features = {};
    dictation.reset();
  }
}

}  // namespace program_exit_dictation_test
