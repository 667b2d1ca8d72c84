// The program's history window deleting an entry on a disk that is full: the window reports its
// trouble, nothing is reported or logged as deleted, the entry stays in the store and in the list;
// once there is room again the same button deletes it.
#include "History/history_fixture.h"

#include <QtCore/QThreadPool>

#include "Entry/Program.h"
#include "Foundation/AppLog.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Shell/AppShell.h"

namespace {

using namespace Qt::StringLiterals;

// Works on the program's own data folder, not on the fixture's temporary stores, because the
// windows are built by Program::Features. Whatever it changes there is therefore cleared or put
// back in TearDown.
class HistoryDeleteOnAFullDisk : public HistoryTest {
 protected:
  void SetUp() override {
    HistoryTest::SetUp();
    ForgetProgramHistory();
    // Read before the next line overwrites it; TearDown saves this value back.
    consent_ = ReportConsentStore().Load();
    ReportConsentStore().Save(true);  // the log is written only with the consent
    // An empty log lets the test count lines: the ones found later come from its own clicks.
    AppLog::StartFresh();
  }
  void TearDown() override {
    ForgetProgramHistory();
    ReportConsentStore().Save(consent_);
    HistoryTest::TearDown();
  }

 private:
  bool consent_ = false;
};

TEST_F(HistoryDeleteOnAFullDisk, TheEntryStaysAndTheTroubleIsReported) {
  const TranscriptStore store;
  store.Add(u"100"_s, u"history.source.dictation"_s, u"the older dictation"_s, std::nullopt, std::nullopt, std::nullopt);
  store.Add(u"200"_s, u"history.source.dictation"_s, u"the newer dictation"_s, std::nullopt, std::nullopt, std::nullopt);
  const QByteArray before = ReadBytes(AppFolders::InRoot(u"transcripts.json"_s));
  // Program::Features takes this pointer by reference while it is still empty, and the shell is
  // put into the same variable afterwards. Keep the declaration first.
  std::unique_ptr<AppShell> shell;
  ShellFeatures features = Program::Features({}, shell);
  shell = std::make_unique<AppShell>(features);
  features.Windows->OpenHistory({}, {});
  HistoryWindow* history = features.Looks.History();
  ASSERT_NE(history, nullptr);
  const auto rows = [history] { return history->Root()->property("rows").toList().size(); };
  ASSERT_EQ(rows(), 2);
  QStringList troubles;
  QStringList deleted;
  QObject::connect(history, &HistoryWindow::Trouble, [&troubles](const QString& kind, const QString&) { troubles << kind; });
  QObject::connect(history, &HistoryWindow::Deleted, [&deleted](const QString& id) { deleted << id; });

  {
    // The limit lasts to the end of this block, so the checks and the second click run without it.
    const FileSizeLimit full(16);
    Click(history->Element(u"DeleteButton"_s));
  }
  // Comparing bytes also catches a cut or rewritten file that would still load as two entries.
  EXPECT_EQ(ReadBytes(AppFolders::InRoot(u"transcripts.json"_s)), before) << "nothing the user had is lost";
  EXPECT_EQ(store.Load().size(), 2);
  EXPECT_EQ(rows(), 2);
  EXPECT_EQ(troubles.size(), 1) << "the failed write is reported";
  EXPECT_TRUE(deleted.isEmpty());
  EXPECT_TRUE(AppLog::Snapshot().filter(u"история: удалена запись"_s).isEmpty());

  Click(history->Element(u"DeleteButton"_s));
  EXPECT_EQ(store.Load().size(), 1);
  EXPECT_EQ(rows(), 1);
  EXPECT_EQ(deleted.size(), 1);
  // Also backs the check for no such line after the failed click: if the log's wording changed,
  // that one would pass unnoticed, but this one would fail.
  EXPECT_EQ(AppLog::Snapshot().filter(u"история: удалена запись"_s).size(), 1);

  features.Windows->CloseForExit();
  // No event loop runs here, so objects waiting for deferred deletion are deleted by this call.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QThreadPool::globalInstance()->waitForDone();
  // Left to the end of the scope, the features would go first, being declared later; here the
  // shell goes before them.
  shell.reset();
  features = {};
}

TEST_F(HistoryDeleteOnAFullDisk, TheFailureIsSaidUnderItsOwnEntryOnly) {
  const TranscriptStore store;
  store.Add(u"100"_s, u"history.source.dictation"_s, u"the older dictation"_s, std::nullopt, std::nullopt, std::nullopt);
  store.Add(u"200"_s, u"history.source.dictation"_s, u"the newer dictation"_s, std::nullopt, std::nullopt, std::nullopt);
  std::unique_ptr<AppShell> shell;
  ShellFeatures features = Program::Features({}, shell);
  shell = std::make_unique<AppShell>(features);
  features.Windows->OpenHistory({}, {});
  HistoryWindow* history = features.Looks.History();
  ASSERT_NE(history, nullptr);
  const auto said = [history] { return history->Root()->property("deleteFailedText").toString(); };
  // Calls the window's QML by name, as a press on a row does. Row 0 is the entry whose deletion
  // fails below.
  const auto press = [history](int row) { QMetaObject::invokeMethod(history->Root(), "rowPressed", Q_ARG(int, row)); };
  {
    const FileSizeLimit full(16);
    Click(history->Element(u"DeleteButton"_s));
  }
  // Stops the test if nothing was said, since the later checks for an empty text would then prove
  // nothing.
  ASSERT_FALSE(said().isEmpty());
  features.Windows->OpenHistory({}, {});  // the tray's item again: the same entry stays shown
  EXPECT_FALSE(said().isEmpty()) << "a redraw of the entry keeps what was said about it";

  press(1);
  EXPECT_TRUE(said().isEmpty()) << "another entry opened";
  press(0);
  EXPECT_TRUE(said().isEmpty()) << "the old failure does not come back";
  // Neither the redraw nor the presses tried the deletion again, though there was room by then.
  EXPECT_EQ(store.Load().size(), 2);

  features.Windows->CloseForExit();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QThreadPool::globalInstance()->waitForDone();
  shell.reset();
  features = {};
}

}  // namespace
