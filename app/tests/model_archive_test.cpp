
/*
 * Runs ModelArchive on small tar.bz2 archives built in memory and written to a temporary folder,
 * then looks at what is left on disk. Extraction is asynchronous, and awaiting it brings its
 * failure into the test as an exception, whose kind and wording are compared. A successful run has
 * to leave just the four model files in the target folder; a refused archive must leave no staging
 * folder there. The sweep tests do without an archive: they plant staging leftovers by hand and
 * call the sweep directly.
 */
#include "Foundation/SystemFailureException.h"
#include "Speech/ModelArchive.h"
#include "await_task.h"
#include "tar_fixture.h"
#include "test_files.h"

namespace {

// The folder is put straight before each name, so it must be empty or end in a slash. The contents
// start with "new ", as in "new tokens.txt", which tells an extracted file from one that was there
// before. The order matters too: one test removes the joiner by its position, 2.
std::vector<TarEntry> ModelIn(const QByteArray& folder) {
  std::vector<TarEntry> entries;
  for (const char* name : {"encoder.int8.onnx", "decoder.int8.onnx", "joiner.int8.onnx", "tokens.txt"}) {
    entries.push_back({folder + name, QByteArray("new ") + name});
  }
  return entries;
}

std::vector<TarEntry> Joined(std::vector<TarEntry> a, const std::vector<TarEntry>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class ModelArchiveTest : public InTemporaryFolder {
 protected:
  QString Into() const { return Path("models/recognition"); }
  void Extract(const std::vector<TarEntry>& entries) {
    WriteBytes(Path("model.tar.bz2"), TarBz2(entries));
    Await(ModelArchive::ExtractAsync(Path("model.tar.bz2"), Into()));
  }
  // Gives back the wording of the refusal. When extraction succeeds it returns a marker text that
  // equals no expected reason, so the caller's comparison fails and shows why.
  QString RefusalOf(const std::vector<TarEntry>& entries) {
    try {
      Extract(entries);
    } catch (const SystemFailureException& failure) {
      EXPECT_EQ(failure.Kind(), SystemFailureKind::Refused);
      return failure.Reason();
    }
    return QStringLiteral("(no failure)");
  }
  // The staging name starts with a dot, so without the Hidden filter the listing would miss it and
  // this would report false every time.
  bool StagingLeft() const {
    return !QDir(Into()).entryList({QStringLiteral(".pelkovox-extract-*")}, QDir::AllEntries | QDir::Hidden).isEmpty();
  }
};

TEST_F(ModelArchiveTest, TheModelFolderIsFoundAndOnlyItsFourFilesAreKept) {
  const struct {
    const char* name;
    std::vector<TarEntry> entries;
  } cases[] = {
      {"files at the top level", ModelIn("")},
      {"one top folder with extras", Joined(ModelIn("model/"), {{"model/README.md", "x"}, {"model/test_wavs/0.wav", "x"}})},
      {"second top folder holds the tokens", Joined({{"aaa/other.txt", "x"}}, ModelIn("zzz/"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The old tokens.txt is planted after the folder is cleared, so each case also has to replace
    // a file that is already installed.
    QDir(Into()).removeRecursively();
    WriteBytes(Into() + QStringLiteral("/tokens.txt"), "old");
    Extract(c.entries);
    // The whole folder is compared, hidden names included, so extras from the archive and a
    // forgotten staging folder would both show up.
    EXPECT_EQ(QDir(Into()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({QStringLiteral("decoder.int8.onnx"), QStringLiteral("encoder.int8.onnx"),
                           QStringLiteral("joiner.int8.onnx"), QStringLiteral("tokens.txt")}));
    EXPECT_EQ(ReadBytes(Into() + QStringLiteral("/tokens.txt")), QByteArray("new tokens.txt"));
  }
}

TEST_F(ModelArchiveTest, ArchivesWithoutTheModelAreRefused) {
  auto noJoiner = ModelIn("m/");
  noJoiner.erase(noJoiner.begin() + 2);
  // The model is found at the top level or one folder down. Here tokens.txt lies two folders down,
  // in "a/b/", and counts as absent.
  EXPECT_EQ(RefusalOf(ModelIn("a/b/")), QStringLiteral("в архиве нет файлов модели: ни одной папки с tokens.txt"));
  EXPECT_EQ(RefusalOf(noJoiner), QStringLiteral("в архиве нет файла модели «joiner.int8.onnx»"));
  EXPECT_FALSE(StagingLeft());
}

TEST_F(ModelArchiveTest, HostileOrDamagedArchivesAreUnreadableAndWriteNothingOutside) {
  const QByteArray whole = TarBz2(ModelIn("m/"));
  const struct {
    const char* name;
    QByteArray archive;
  } cases[] = {
      {"climbing entry", TarBz2(Joined(ModelIn("m/"), {{"../../escaped.txt", "x"}}))},
      {"climbing inside a folder", TarBz2(Joined(ModelIn("m/"), {{"m/../../../escaped.txt", "x"}}))},
      {"absolute entry", TarBz2(Joined(ModelIn("m/"), {{(QDir::tempPath() + QStringLiteral("/escaped.txt")).toUtf8(), "x"}}))},
      {"symbolic link", TarBz2(Joined({{"m/link", "/etc", TarEntry::Symlink}}, ModelIn("m/link/")))},
      {"hard link", TarBz2(Joined(ModelIn("m/"), {{"m/hard", "/etc/passwd", TarEntry::Hardlink}}))},
      {"truncated", whole.left(whole.size() / 2)},
      {"not an archive", QByteArray(4000, 'z')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Path("model.tar.bz2"), c.archive);
    try {
      Await(ModelArchive::ExtractAsync(Path("model.tar.bz2"), Into()));
      ADD_FAILURE() << "extracted";
    } catch (const SystemFailureException& failure) {
      EXPECT_EQ(failure.Kind(), SystemFailureKind::Refused);
      // Just the start of the reason is fixed; the detail after it is printed if the check fails.
      EXPECT_TRUE(failure.Reason().startsWith(QStringLiteral("архив модели не читается: "))) << failure.Reason().toStdString();
    }
    EXPECT_FALSE(StagingLeft());
    // Where a climbing entry would land depends on the folder it is resolved from. Two steps up
    // from models/recognition is the temporary folder itself; two steps up from a staging folder
    // inside it is models. Both places are checked, and the system's temporary folder for the
    // absolute path.
    EXPECT_FALSE(QFileInfo::exists(Path("escaped.txt")));
    EXPECT_FALSE(QFileInfo::exists(Path("models/escaped.txt")));
    EXPECT_FALSE(QFileInfo::exists(QDir::tempPath() + QStringLiteral("/escaped.txt")));
  }
}

TEST_F(ModelArchiveTest, MissingArchiveAndEmptyArguments) {
  try {
    Await(ModelArchive::ExtractAsync(Path("none.tar.bz2"), Into()));
    ADD_FAILURE();
  } catch (const SystemFailureException& failure) {
    EXPECT_EQ(failure.Kind(), SystemFailureKind::NotAvailable);
    EXPECT_EQ(failure.Reason(), QStringLiteral("архива модели нет: ") + Path("none.tar.bz2"));
  }
  EXPECT_THROW(Await(ModelArchive::ExtractAsync({}, Into())), std::invalid_argument);
  // The archive "a" does not exist either, so this also fixes the order: the empty target is
  // rejected before the archive is looked for, otherwise NotAvailable would come out.
  EXPECT_THROW(Await(ModelArchive::ExtractAsync(Path("a"), {})), std::invalid_argument);
}

// A data folder reached through a symbolic link (a linked home) installs like any other.
TEST_F(ModelArchiveTest, AFolderReachedThroughALinkInstalls) {
  QDir().mkpath(Path("real"));
  ASSERT_TRUE(QFile::link(Path("real"), Path("linked")));
  WriteBytes(Path("model.tar.bz2"), TarBz2(ModelIn("model/")));
  Await(ModelArchive::ExtractAsync(Path("model.tar.bz2"), Path("linked/models")));
  EXPECT_EQ(ReadBytes(Path("real/models/tokens.txt")), QByteArray("new tokens.txt"));
  EXPECT_TRUE(QDir(Path("real/models")).entryList({QStringLiteral(".pelkovox-extract-*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

// A link where the sweep looks, or inside a staging folder, goes as a link: its target is kept.
TEST_F(ModelArchiveTest, SweepRemovesLinksWithoutFollowingThem) {
  WriteBytes(Path("outside/precious.txt"), "keep");
  QDir().mkpath(Into() + QStringLiteral("/.pelkovox-extract-0a1b2c3d"));
  ASSERT_TRUE(QFile::link(Path("outside"), Into() + QStringLiteral("/.pelkovox-extract-0a1b2c3d/model")));
  ASSERT_TRUE(QFile::link(Path("outside"), Into() + QStringLiteral("/.pelkovox-extract-99999999")));
  ModelArchive::SweepStaging(Into());
  // The System filter makes Qt list links whose target is gone as well, so a broken link left
  // behind would not escape this check.
  EXPECT_TRUE(QDir(Into()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty());
  EXPECT_EQ(ReadBytes(Path("outside/precious.txt")), QByteArray("keep"));
}

// The prefix alone is not enough: a plain file that carries it stays, as does a folder without it.
// A target folder that does not exist is no error for the sweep.
TEST_F(ModelArchiveTest, SweepRemovesOnlyStagingFolders) {
  QDir().mkpath(Into() + QStringLiteral("/.pelkovox-extract-0a1b2c3d/m"));
  WriteBytes(Into() + QStringLiteral("/.pelkovox-extract-file"), "x");
  WriteBytes(Into() + QStringLiteral("/kept/tokens.txt"), "x");
  ModelArchive::SweepStaging(Into());
  EXPECT_EQ(QDir(Into()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
            QStringList({QStringLiteral(".pelkovox-extract-file"), QStringLiteral("kept")}));
  ModelArchive::SweepStaging(Path("absent"));
}

}  // namespace
