/*
 * Stops the program's services while a recognition model is still being fetched from a local HTTPS
 * server, and checks that the waiting install call returns with false and the installer's state
 * reads cancelled.
 */
#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>

#include "Shell/LocalJudge.h"
#include "Shell/ProgramServices.h"
#include "Speech/RecognitionModelInstaller.h"
#include "Translation/DictationTranslator.h"
#include "Translation/LanguageModel.h"
#include "await_task.h"
#include "model_install_fixtures.h"

namespace {

using namespace Qt::StringLiterals;

LocalHttpsServer& ExitServer() {
  // Made on the first call and shared by later ones, so its address stays the same for as long as
  // the process runs.
  static LocalHttpsServer server;
  return server;
}

// Quitting while the recognition model downloads ends that download.
TEST(ProgramServicesExit, ARunningModelInstallationIsCancelled) {
  QTemporaryDir folder;
  const QByteArray archive = ModelArchiveBytes();
  RecognitionModelInstaller::Options options;
  options.Folder = folder.filePath(u"recognition"_s);
  options.BaseSource =
      ModelDownload::Source{ExitServer().Url(u"/base.tar.bz2"_s), u"base.tar.bz2"_s, archive.size(), DigestOf(archive)};
  options.UpdateStore.emplace(folder.filePath(u"update.json"_s));
  options.ShippedModels = folder.filePath(u"shipped"_s);
  RecognitionModelInstaller installer(std::move(options));
  // The body stalls after 16 bytes, so the download has begun but cannot finish before the exit is
  // asked for.
  ExitServer().Serve({{.Body = archive, .StallAfter = 16}});

  ProgramServices services(std::make_shared<DictationTranslator>(),
                           std::make_shared<LocalJudge>(LocalJudge::Installed(std::make_shared<LanguageModel>(), [] { return u"en"_s; })));
  services.Recognition = &installer;
  // Empty until the coroutine ends, which tells an install still running from one that ended with
  // false.
  std::optional<bool> installed;
  // The lambda needs a name: its coroutine reaches the captures through the closure, which must
  // outlive it.
  const auto install = [&]() -> QCoro::Task<> { installed = co_await installer.EnsureTierAsync(u"base"_s); };
  const QCoro::Task<> running = install();
  ASSERT_TRUE(EventsUntil([&] { return installer.Current().Done > 0; }));

  services.StopForExit();
  ASSERT_TRUE(EventsUntil([&] { return installed.has_value(); }));
  EXPECT_FALSE(*installed);
  EXPECT_EQ(installer.Current().State, u"cancelled"_s);
}

}  // namespace
