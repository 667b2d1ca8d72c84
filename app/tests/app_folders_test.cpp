/*
 * Checks where the program keeps its data and how folder names from model ids and manifests are
 * turned into paths. Ids and manifest fields become parts of a path, so much of the code makes
 * sure that a name which could lead outside its folder throws. The installer test writes under the
 * real data root and cleans up after itself, while others use temporary folders or only compare
 * strings. The last test reads the program's own folder from a symbolic link.
 */
#include <gtest/gtest.h>

#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>

#include <unistd.h>

#include "Foundation/AppFolders.h"
#include "Foundation/CoreBridge/SpeechAndDictation.h"
#include "Foundation/ProgramFolder.h"
#include "Foundation/SystemFailureException.h"
#include "Speech/RegistryModelInstall.h"
#include "Speech/SpeakerModelInstaller.h"
#include "test_files.h"

namespace {

TEST(AppFolders, DataFolderFollowsTheXdgDataHome) {
  // The expected root is built from the environment, so XDG_DATA_HOME has to be set before the
  // tests run.
  const QString root = QString::fromLocal8Bit(std::getenv("XDG_DATA_HOME")) + QStringLiteral("/Pelkovox");
  EXPECT_EQ(AppFolders::Root(), root);
  EXPECT_EQ(AppFolders::get_RecognitionModels(), root + QStringLiteral("/models/recognition"));
  EXPECT_EQ(AppFolders::get_IntelligenceModels(), root + QStringLiteral("/models/intelligence"));
  EXPECT_EQ(AppFolders::TranslationModelFolder(QStringLiteral("en-ru/opus")), root + QStringLiteral("/models/translation/en-ru/opus"));
  // A backslash separates folders just as a slash does. The refusals in the next test therefore
  // have to hold for both.
  EXPECT_EQ(AppFolders::TranslationModelFolder(QStringLiteral("en-ru\\opus")), root + QStringLiteral("/models/translation/en-ru/opus"));
}

TEST(AppFolders, TranslationModelFolderRefusesIdsThatLeaveTheModelsFolder) {
  // Refused are empty ids, "." and ".." segments, empty segments as in "a//b" or "a/", absolute
  // paths and drive prefixes. "en-ru/.." stays inside the models folder but is refused too, as it
  // names no model.
  for (const char* id : {"", "..", "../x", "en-ru/..", "en-ru/./opus", "a//b", "/etc/x", "\\x", "a/", "C:/x", "a\\..\\b"}) {
    EXPECT_THROW(AppFolders::TranslationModelFolder(QString::fromUtf8(id)), std::invalid_argument) << id;
  }
}

TEST(AppFolders, InstalledTranslationModelsListsTwoLevelsOfFolders) {
  QTemporaryDir models;
  QDir(models.path()).mkpath(QStringLiteral("en-ru/opus"));
  QDir(models.path()).mkpath(QStringLiteral("de-en/nllb"));
  WriteBytes(models.filePath(QStringLiteral("en-ru/loose.bin")), "x");
  // The result is sorted: de-en comes first although it was created second. The loose file lies at
  // the model level but is no folder, so it isn't listed. A missing models folder gives an empty
  // list and no failure.
  EXPECT_EQ(AppFolders::InstalledTranslationModels(models.path()),
            (QStringList{QStringLiteral("de-en/nllb"), QStringLiteral("en-ru/opus")}));
  EXPECT_TRUE(AppFolders::InstalledTranslationModels(models.filePath(QStringLiteral("absent"))).isEmpty());
}

TEST(AppFolders, PlacesForKinds) {
  const QString root = AppFolders::Root();
  EXPECT_EQ(AppFolders::PlacesFor(QStringLiteral("settings")),
            (QList<DataPlace>{{root + QStringLiteral("/hover-settings.json"), false},
                              {root + QStringLiteral("/autokeyboard.json"), false}}));
  const auto partials = AppFolders::PlacesFor(QStringLiteral("downloadPartials"));
  ASSERT_EQ(partials.size(), 3);
  EXPECT_EQ(partials[0].Where, AppFolders::get_RecognitionModels() + QStringLiteral("/.pelkovox-download-partial"));
  EXPECT_EQ(partials[2].Where, AppFolders::get_IntelligenceModels() + QStringLiteral("/.pelkovox-download-partial"));
  // For a place in the registry, Where is a value's name and not a path, so callers must look at
  // InRegistry before they use it.
  EXPECT_EQ(AppFolders::PlacesFor(QStringLiteral("installKey")), (QList<DataPlace>{{QStringLiteral("InstallKey"), true}}));
  EXPECT_EQ(AppFolders::PlacesFor(QStringLiteral("installKey"))[0].ToString(),
            QStringLiteral("DataPlace { Where = InstallKey, InRegistry = True }"));
  // An unknown kind throws, so a misspelt name can't be taken for a kind that has no data.
  for (const char* kind : {"History", "", "unknown"}) {
    EXPECT_THROW(AppFolders::PlacesFor(QString::fromUtf8(kind)), std::out_of_range) << kind;
  }
}

// The meeting summary reads the speaker model where its installer puts and checks it.
TEST(AppFolders, SpeakerModelFileIsTheFileItsInstallerPutsInPlace) {
  const PinnedModelManifest manifest = CoreBridge::SpeakerModelManifest();
  const QString folder = RegistryModelInstall::FolderFor(AppFolders::get_RecognitionModels(), manifest);
  const QString file = AppFolders::get_SpeakerModelFile();
  EXPECT_EQ(file, folder + QStringLiteral("/speaker-embedding.onnx"));

  // The snapshot names the revision from the same manifest, so the test goes on working when the
  // pinned model changes.
  WriteBytes(folder + QStringLiteral("/.pelkovox-snapshot.json"),
             QByteArray(R"({"id":"speaker","revision":")") + manifest.Revision.toUtf8() + "\"}");
  QFile model(file);
  // The file only gets the pinned size, not the model's content, and IsInstalled still answers
  // true. It compares sizes here and doesn't notice wrong content.
  ASSERT_TRUE(model.open(QIODevice::WriteOnly) && model.resize(manifest.Files.first().Bytes));
  model.close();
  EXPECT_TRUE(SpeakerModelInstaller(AppFolders::get_RecognitionModels()).IsInstalled());
  // The folder lies in the data root that other tests use too; left behind, it would make the
  // speaker model look installed.
  QDir(folder).removeRecursively();
}

TEST(RegistryModelInstall, FolderForJoinsCacheFolderAndModelDirectory) {
  PinnedModelManifest manifest;
  manifest.CacheFolder = QStringLiteral("speaker-cache");
  manifest.ModelDirectory = QStringLiteral("wespeaker");
  EXPECT_EQ(RegistryModelInstall::FolderFor(QStringLiteral("/m/recognition"), manifest),
            QStringLiteral("/m/recognition/speaker-cache/wespeaker"));
}

TEST(RegistryModelInstall, FolderForRefusesHostileManifests) {
  // Most rows pair one harmless field with one bad field, so both have to be checked separately.
  // Even "cache/" is refused, because its trailing slash leaves an empty segment.
  const struct {
    const char* cache;
    const char* model;
  } hostile[] = {
      {"..", "x"},         {"cache", ".."},       {"cache", "../../.ssh"}, {"/etc", "x"},       {"cache", "/tmp/x"},
      {"", "x"},           {"cache", ""},         {"cache", "a/./b"},      {"C:", "x"},         {"cache", "D:\\x"},
      {"a\\..\\..", "x"}, {"cache", "a//b"},     {"cache/", "x"},
  };
  for (const auto& c : hostile) {
    PinnedModelManifest manifest;
    manifest.CacheFolder = QString::fromUtf8(c.cache);
    manifest.ModelDirectory = QString::fromUtf8(c.model);
    EXPECT_THROW(RegistryModelInstall::FolderFor(QStringLiteral("/m"), manifest), std::invalid_argument)
        << c.cache << " " << c.model;
  }
}

TEST(ProgramFolder, ComesFromTheExecutableLinkOrFailsClearly) {
  QTemporaryDir folder;
  const QString link = folder.filePath(QStringLiteral("exe"));
  // The link's target need not exist: the folder is the target's path without its last part.
  ASSERT_TRUE(QFile::link(QStringLiteral("/opt/pelkovox/pelkovox"), link));
  EXPECT_EQ(ProgramFolderFrom(link), QStringLiteral("/opt/pelkovox"));

  const QString relative = folder.filePath(QStringLiteral("relative"));
  // A bare file name as the target doesn't tell which folder it lies in, so it is refused just
  // like a link that isn't there.
  ASSERT_EQ(symlink("pelkovox", relative.toLocal8Bit().constData()), 0);
  for (const QString& unusable : {folder.filePath(QStringLiteral("absent")), relative}) {
    try {
      ProgramFolderFrom(unusable);
      // ADD_FAILURE doesn't leave the test as FAIL would, so the second link is still tried.
      ADD_FAILURE() << unusable.toStdString();
    } catch (const SystemFailureException& failure) {
      EXPECT_EQ(failure.Kind(), SystemFailureKind::Refused);
      EXPECT_TRUE(failure.Reason().startsWith(QStringLiteral("папка программы не определяется (") + unusable));
    }
  }
}

}  // namespace
