// Several processes writing one store at once: every change lands, no valid file is set aside as
// damaged, and a write that fails leaves no temporary file behind.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>

#include <nlohmann/json.hpp>

#include <functional>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Foundation/Stores/MeetingStore.h"
#include "Foundation/Stores/StoreFile.h"
#include "Foundation/Stores/StoreLock.h"
#include "Foundation/Stores/TranscriptStore.h"
#include "test_files.h"

namespace {

using StoreWriters = InTemporaryFolder;

// Six writers with 15 changes each make 90 entries; a single change lost to another process shows
// up as a smaller count.
constexpr int kWriters = 6;
constexpr int kChangesEach = 15;

// Runs `write(writer)` in `kWriters` child processes released at the same moment; answers how many
// of them ended with a failure.
int InProcessesAtOnce(const std::function<void(int writer)>& write) {
  int gate[2];
  // Without a pipe no writer runs. Counting all of them as failed keeps the caller's check for 0
  // failures from passing on nothing.
  if (pipe(gate) != 0) return kWriters;
  std::vector<pid_t> children;
  for (int writer = 0; writer < kWriters; ++writer) {
    const pid_t child = fork();
    if (child == 0) {
      // The read below ends only when every copy of the writing end is closed. A child that kept
      // its inherited copy would wait for itself for ever and hold back its siblings too.
      close(gate[1]);
      char released = 0;
      // No byte is ever sent; the end of the stream is the signal, so 0 is the good result. An
      // error gives status 2, and the write is still made.
      const bool open = read(gate[0], &released, 1) == 0;  // the parent closing its end releases all
      int status = open ? 0 : 2;
      // An exception must not leave the child's branch, or it would unwind into the child's copy
      // of the test runner.
      try {
        write(writer);
      } catch (...) {
        status = 1;
      }
      // _exit skips exit handlers and does not flush the output buffers copied by fork, so the
      // parent's test output isn't printed a second time.
      _exit(status);
    }
    children.push_back(child);
  }
  close(gate[0]);
  // This releases the children and has to come before the waiting: otherwise they would wait for
  // the gate and the parent for them.
  close(gate[1]);
  int failed = 0;
  for (const pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal has no exit status to read, so that is checked first and counts
    // as a failure.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
  }
  return failed;
}

// What is in the folder besides the stores themselves and their lock files.
QStringList Leftovers(const QString& folder, const QStringList& stores) {
  // Hidden and System widen the listing to names starting with a dot and to entries such as broken
  // links, which a plain file listing would leave out. Folders are not listed.
  QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
  names.removeIf([&](const QString& name) { return stores.contains(name) || name.endsWith(QStringLiteral(".lock")); });
  return names;
}

// Adding means reading the whole history, appending and writing it back. If two processes read the
// same state, the later write would drop the earlier one's entry. All 90 entries arrive only if
// the lock covers the whole sequence and not just the write.
TEST_F(StoreWriters, ProcessesAddingToOneHistoryKeepEveryEntry) {
  const QString path = Path("transcripts.json");
  const int failed = InProcessesAtOnce([&](int writer) {
    for (int change = 0; change < kChangesEach; ++change) {
      TranscriptStore(path).Add(QStringLiteral("1700000000"), QStringLiteral("Блокнот"),
                                QStringLiteral("запись %1-%2").arg(writer).arg(change), std::nullopt, std::nullopt,
                                std::nullopt);
    }
  });
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(TranscriptStore(path).Load().size(), kWriters * kChangesEach);
  EXPECT_EQ(Leftovers(Path(""), {QStringLiteral("transcripts.json")}), QStringList()) << "no temporary, nothing set aside";
}

// The meeting is created before the fork, so the children share its id and only add to it. Each
// works with its own copy of the store object, which means nothing but the files can coordinate
// them.
TEST_F(StoreWriters, ProcessesAddingLinesToOneMeetingKeepEveryLine) {
  const MeetingStore store(Path("recordings"));
  const QString id = MeetingStore::NewId();
  store.Create(id, QStringLiteral("Планёрка"), QStringLiteral("Созвон"), 1700000000);
  const int failed = InProcessesAtOnce([&](int writer) {
    for (int change = 0; change < kChangesEach; ++change) {
      store.AddLine(id, QStringLiteral("me"), QStringLiteral("реплика %1-%2").arg(writer).arg(change), change + 1, {},
                    {}, {}, change);
    }
  });
  EXPECT_EQ(failed, 0);
  const std::optional<nlohmann::json> record = store.Load(id);
  // An assert, because the next line dereferences the record.
  ASSERT_TRUE(record);
  EXPECT_EQ((*record)["lines"].size(), static_cast<std::size_t>(kWriters * kChangesEach));
  EXPECT_EQ(Leftovers(Path("recordings"), {id + QStringLiteral(".json")}), QStringList());
}

TEST_F(StoreWriters, AWriteThatFailsPartWayKeepsTheOldFileAndLeavesNoTemporary) {
  const QString path = Path("transcripts.json");
  const TranscriptStore store(path);
  store.Add(QStringLiteral("1700000000"), QStringLiteral("Блокнот"), QStringLiteral("первая"), std::nullopt,
            std::nullopt, std::nullopt);
  const QByteArray before = ReadBytes(path);
  {
    // The limit equals the size of the present file, so the old content would fit and the longer
    // new one does not. The write starts and breaks off part way, which is the case where writing
    // straight into the file would have cost the old entries.
    const FileSizeLimit full(static_cast<rlim_t>(before.size()));
    EXPECT_THROW(store.Add(QStringLiteral("1700000001"), QStringLiteral("Блокнот"), QStringLiteral("вторая, длиннее"),
                           std::nullopt, std::nullopt, std::nullopt),
                 StoreException);
    // One character over the limit, and to a file that did not exist. The leftovers check below
    // names only transcripts.json, so even a partial usage-window.json would fail it.
    EXPECT_THROW(StoreFile::Write(Path("usage-window.json"), QString(before.size() + 1, u'x')), StoreException);
  }
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(Leftovers(Path(""), {QStringLiteral("transcripts.json")}), QStringList());
}

// A writer stopped while it holds a store's lock (or one that hangs): the others wait for it only
// so long, then their write fails as any failed write does and the store keeps what it had.
TEST_F(StoreWriters, AWriterStoppedHoldingTheLockFailsTheOthersAfterTheWaitAndTheyLoseNothing) {
  const TranscriptStore history(Path("transcripts.json"));
  history.Add(QStringLiteral("1700000000"), QStringLiteral("Блокнот"), QStringLiteral("раньше"), std::nullopt,
              std::nullopt, std::nullopt);
  const MeetingStore meetings(Path("recordings"));
  const QString id = MeetingStore::NewId();
  meetings.Create(id, QStringLiteral("Планёрка"), QStringLiteral("Созвон"), 1700000000);
  // The two stores lock differently. The history has a lock beside its own file, while the
  // meetings share one lock beside their folder, so a writer busy with one meeting holds up the
  // others as well.
  const struct {
    const char* store;
    QString file;
    QString lock;
    std::function<void()> write;
  } writes[] = {
      {"history", Path("transcripts.json"), Path("transcripts.json.lock"),
       [&] {
         history.Add(QStringLiteral("1700000001"), QStringLiteral("Блокнот"), QStringLiteral("позже"), std::nullopt,
                     std::nullopt, std::nullopt);
       }},
      {"meeting", meetings.PathFor(id), Path("recordings.lock"),
       [&] { meetings.AddLine(id, QStringLiteral("me"), QStringLiteral("реплика"), 2, {}, {}, {}, 1); }},
  };
  for (const auto& write : writes) {
    SCOPED_TRACE(write.store);
    const QByteArray before = ReadBytes(write.file);
    {
      const LockHeldElsewhere held(write.lock, 20);
      // If the lock weren't really held, the writes would succeed and the timings would mean
      // nothing.
      ASSERT_TRUE(held.Held());
      QElapsedTimer waited;
      waited.start();
      EXPECT_THROW(write.write(), StoreException);
      // The timer counts in milliseconds. The wait must last at least the full maximum, and the
      // 2000 on top leaves room for a slow machine.
      EXPECT_GE(waited.elapsed(), StoreLock::MaximumWait.count()) << "a busy lock is waited for";
      EXPECT_LT(waited.elapsed(), StoreLock::MaximumWait.count() + 2000) << "and given up after the wait";
      // The second attempt is timed on its own. After one wait in vain the process remembers that
      // and no longer waits the full time, so a hanging writer costs each later write under a
      // second.
      waited.restart();
      EXPECT_THROW(write.write(), StoreException);
      EXPECT_LT(waited.elapsed(), 1000) << "a lock waited for in vain is tried once until it is taken again";
      EXPECT_EQ(ReadBytes(write.file), before);
    }
    // This stands outside the block, since the lock is held until the block ends. Having given up
    // earlier must not keep the store from writing once the lock is free.
    EXPECT_NO_THROW(write.write()) << "the lock let go is taken again";
    EXPECT_NE(ReadBytes(write.file), before);
  }
}

// Whatever sits at a lock's path that is no regular file could never be locked: it is set aside
// as a damaged store is, and the write goes on with a new lock file.
TEST_F(StoreWriters, WhatIsNoFileAtALocksPathIsSetAsideAndTheWriteLands) {
  const struct {
    const char* kind;
    std::function<void(const QString&)> make;
  } kinds[] = {
      {"folder", [](const QString& at) { QDir().mkpath(at + QStringLiteral("/inside")); }},
      {"link", [](const QString& at) { QFile::link(QStringLiteral("elsewhere"), at); }},
      {"pipe", [](const QString& at) { mkfifo(QFile::encodeName(at).constData(), 0600); }},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.kind);
    const QString path = Path(kind.kind) + QStringLiteral("/transcripts.json");
    const QString lock = path + QStringLiteral(".lock");
    QDir().mkpath(Path(kind.kind));
    kind.make(lock);
    // The link points to a name that isn't there. Exists has to count the link itself, as a check
    // that follows links would report nothing at this path.
    ASSERT_TRUE(StoreFile::Exists(lock));
    EXPECT_FALSE(TranscriptStore(path).Add(QStringLiteral("1700000000"), QStringLiteral("Блокнот"),
                                           QStringLiteral("запись"), std::nullopt, std::nullopt, std::nullopt)
                     .isEmpty());
    EXPECT_EQ(TranscriptStore(path).Load().size(), 1);
    EXPECT_TRUE(StoreFile::Exists(lock + QStringLiteral(".broken")));
    // isFile follows links, so a link to a regular file would pass it; the second test rules that
    // out.
    EXPECT_TRUE(QFileInfo(lock).isFile() && !QFileInfo(lock).isSymLink());
  }

  const MeetingStore meetings(Path("recordings"));
  const QString id = MeetingStore::NewId();
  meetings.Create(id, QStringLiteral("Планёрка"), QStringLiteral("Созвон"), 1700000000);
  // The folder goes where the meetings' shared lock belongs, beside the recordings folder. It
  // isn't empty, and the last check finds its content under the new name: it was moved as a whole,
  // not deleted.
  QDir().mkpath(Path("recordings.lock/inside"));
  EXPECT_FALSE(meetings.AddLine(id, QStringLiteral("me"), QStringLiteral("реплика"), 2, {}, {}, {}, 1).isEmpty());
  EXPECT_TRUE(QFileInfo(Path("recordings.lock.broken/inside")).isDir());
}

}  // namespace
