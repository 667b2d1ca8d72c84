// Several processes writing one store at once: every change lands, no valid file is set aside as
// damaged, and a write that fails leaves no temporary file behind.
#include <gtest/gtest.h>

#include <QtCore/QDir>

#include <nlohmann/json.hpp>

#include <functional>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "Foundation/Stores/MeetingStore.h"
#include "Foundation/Stores/StoreFile.h"
#include "Foundation/Stores/TranscriptStore.h"
#include "test_files.h"

namespace {

using StoreWriters = InTemporaryFolder;

constexpr int kWriters = 6;
constexpr int kChangesEach = 15;

// Runs `write(writer)` in `kWriters` child processes released at the same moment; answers how many
// of them ended with a failure.
int InProcessesAtOnce(const std::function<void(int writer)>& write) {
  int gate[2];
  if (pipe(gate) != 0) return kWriters;
  std::vector<pid_t> children;
  for (int writer = 0; writer < kWriters; ++writer) {
    const pid_t child = fork();
    if (child == 0) {
      close(gate[1]);
      char released = 0;
      const bool open = read(gate[0], &released, 1) == 0;  // the parent closing its end releases all
      int status = open ? 0 : 2;
      try {
        write(writer);
      } catch (...) {
        status = 1;
      }
      _exit(status);
    }
    children.push_back(child);
  }
  close(gate[0]);
  close(gate[1]);
  int failed = 0;
  for (const pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
  }
  return failed;
}

// What is in the folder besides the stores themselves and their lock files.
QStringList Leftovers(const QString& folder, const QStringList& stores) {
  QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
  names.removeIf([&](const QString& name) { return stores.contains(name) || name.endsWith(QStringLiteral(".lock")); });
  return names;
}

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
    const FileSizeLimit full(static_cast<rlim_t>(before.size()));
    EXPECT_THROW(store.Add(QStringLiteral("1700000001"), QStringLiteral("Блокнот"), QStringLiteral("вторая, длиннее"),
                           std::nullopt, std::nullopt, std::nullopt),
                 StoreException);
    EXPECT_THROW(StoreFile::Write(Path("usage-window.json"), QString(before.size() + 1, u'x')), StoreException);
  }
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(Leftovers(Path(""), {QStringLiteral("transcripts.json")}), QStringList());
}

}  // namespace
