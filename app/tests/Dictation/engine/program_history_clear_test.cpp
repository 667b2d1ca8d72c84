// The history's "Clear all" in the program wired as it starts, after a dictation recognised with
// the toy recogniser and typed into a fake Notepad: what the user removed is gone from the
// paste-last action and from the dictation report too.
#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QThreadPool>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Dictation/engine/program_dictation_rig.h"
#include "Entry/Program.h"
#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Foundation/Stores/TranscriptStore.h"
#include "History/HistoryWindow.h"
#include "Shell/AppShell.h"
#include "Shell/Dictation/ProgramDictation.h"
#include "Speech/TranscriptTimeline.h"
#include "Speech/engine/speech_fixtures.h"
#include "await_task.h"

namespace program_history_clear_test {

using namespace Qt::StringLiterals;
using State = DictationSession::State;

// Depth-first over the visual tree, testing an item before its children, so the outermost match on
// the first matching branch wins. `item` must not be null.
QQuickItem* FindItem(QQuickItem* item, const QString& name) {
  if (item->objectName() == name) return item;
  for (QQuickItem* child : item->childItems()) {
    if (QQuickItem* found = FindItem(child, name)) return found;
  }
  return nullptr;
}
// Only the window's visibility is checked, not the item's own. Windows that are not Qt Quick ones
// come out of the cast as null and are skipped.
QQuickItem* ShownItemNamed(const QString& name) {
  for (QWindow* window : QGuiApplication::allWindows()) {
    auto* quick = qobject_cast<QQuickWindow*>(window);
    if (QQuickItem* item = quick && quick->isVisible() ? FindItem(quick->contentItem(), name) : nullptr) return item;
  }
  return nullptr;
}

class ProgramHistoryClearTest : public ProgramDictationRig {
 protected:
  void SetUp() override {
    ProgramDictationRig::SetUp();
    Wire();
  }

  // A held dictation over two seconds of the phrase, typed into the field.
  void Hold() {
    auto speech = ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO));
    // Two seconds at 16 kHz are 32000 samples. The `min` keeps a shorter recording at its own
    // length, where a plain resize would pad it with silence.
    speech.resize(std::min(speech.size(), static_cast<std::size_t>(2 * 16000)));
    driver.Speak(microphone, speech);
    Session().Press(false, u"hotkey"_s, 1'000'000);
    ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Recording; }));
    QElapsedTimer heard;
    heard.start();
    // Waits by running the event loop, so the session goes on working while the phrase is heard.
    EventsUntil([&] { return heard.elapsed() >= 2000; });
    // Read before the release, so that the wait below needs one more insertion than there was.
    // Idle alone is not enough, since the inserter may still be confirming the text by then.
    const std::int32_t inserted = Session().InsertedCount();
    Session().Release(1'002'000);
    ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Idle && Session().InsertedCount() == inserted + 1; }))
        << Log().toStdString();
  }
  // The recognised text the dictation report offers; none when it shows no form.
  QString ReportedText() {
    shell->OnAction(u"reportLastDictation"_s);
    QQuickItem* recognized = nullptr;
    QElapsedTimer waited;
    waited.start();
    // The lambda also returns true after 3000 ms, which ends the wait with `recognized` still null
    // when no form comes up.
    EventsUntil([&] { return (recognized = ShownItemNamed(u"bugReport.recognized"_s)) != nullptr || waited.elapsed() >= 3000; });
    return recognized ? recognized->property("text").toString() : QString();
  }

};

TEST_F(ProgramHistoryClearTest, ClearAllLeavesNothingForPasteLastOrTheDictationReport) {
  ASSERT_NO_FATAL_FAILURE(Hold());
  ASSERT_FALSE(FieldText().trimmed().isEmpty());
  // The entry has to be stored before it is cleared, otherwise the empty history checked below
  // would prove nothing.
  ASSERT_TRUE(EventsUntil([] { return !TranscriptStore().Load().isEmpty(); })) << Log().toStdString();

  shell->OpenHistory({}, {});
  HistoryWindow* history = features.Looks.History();
  ASSERT_NE(history, nullptr);
  // Answers yes in place of the user, and has to be set before `OnClearAll` asks.
  history->SetQuestion([](QString, QString, QString) -> QCoro::Task<bool> { co_return true; });
  Await(history->OnClearAll());
  ASSERT_TRUE(TranscriptStore().Load().isEmpty());

  // The dictation's own text is still in the field; with it removed, anything found there later
  // was typed by paste last.
  driver.SetFieldText(field, u"");
  shell->OnMenuAction(u"pasteLast"_s);
  QElapsedTimer waited;
  waited.start();
  // A paste that must not happen gives no event to wait for, so a wrong one gets 1.5 seconds to
  // show up.
  EventsUntil([&] { return waited.elapsed() >= 1500; });
  EXPECT_EQ(FieldText(), u""_s) << "the cleared dictation is not typed again";
  EXPECT_EQ(dictation->LastInserted(), u""_s);
  EXPECT_EQ(ReportedText().trimmed(), u""_s) << "the report no longer offers the cleared dictation";
}

}  // namespace program_history_clear_test
