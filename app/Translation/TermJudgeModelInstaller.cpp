/*
 * Checks a model manifest once, in the constructor, and turns it into the pinned form that the
 * rest relies on. The installed test, the weights path and the installation all use the same
 * folder and pinned manifest, so they speak of the same model. The two public ensure methods
 * differ only in their conditions; both then hand over to `EnsureAsync`, which runs the
 * installation and reports whether the model is there.
 */
#include "Translation/TermJudgeModelInstaller.h"

#include <QtCore/QUrl>

#include <stdexcept>

#include "Foundation/AppFolders.h"
#include "Foundation/ContainedPath.h"
#include "Foundation/CoreBridge/LocalLanguageModel.h"
#include "Foundation/Stores/StoreFile.h"
#include "Speech/ConnectionCost.h"
#include "Speech/RegistryModelInstall.h"
#include "Translation/IntelligenceCatalog.h"

namespace {

using Json = nlohmann::json;

// A field without a readable text becomes empty. The revision and the licence are not checked
// further, so they may stay empty.
QString JudgeText(const Json& manifest, const char* key) {
  return StoreFile::ReadTolerantly<QString>(manifest, key).value_or(QString());
}

[[noreturn]] void RefuseJudgeManifest(const char* why) { throw std::invalid_argument(std::string("manifest: ") + why); }

// The name later becomes part of a path under the install folder, so it has to be a single plain
// segment. A missing size reads as 0 and is refused like a negative one.
PinnedModelManifest::File JudgeFile(const Json& element) {
  if (!element.is_object()) RefuseJudgeManifest("a file entry is no object");
  const QString name = JudgeText(element, "name");
  const QString digest = JudgeText(element, "sha256");
  const std::int64_t bytes = StoreFile::ReadTolerantly<std::int64_t>(element, "bytes").value_or(0);
  if (!IsContainedSegment(name)) RefuseJudgeManifest("a file name is no plain file name");
  if (!ModelDownload::WellFormedDigest(digest)) RefuseJudgeManifest("a file has no well-formed SHA-256");
  if (bytes <= 0) RefuseJudgeManifest("a file has no size");
  return {name, bytes, digest};
}

// The id serves both as the model's id and as its cache folder, which is why it must be a plain
// folder name. Any refusal throws, so no partly filled manifest gets out.
PinnedModelManifest PinnedFrom(const Json& manifest) {
  if (!manifest.is_object()) RefuseJudgeManifest("no object");
  const auto files = manifest.find("files");
  if (files == manifest.end() || !files->is_array() || files->empty()) RefuseJudgeManifest("no files");
  const QString id = JudgeText(manifest, "id");
  if (!IsContainedSegment(id)) RefuseJudgeManifest("the id is no plain folder name");
  const QString original = JudgeText(manifest, "originalURL");
  const QUrl home(original);
  if (!home.isValid() || home.isRelative() || home.host().isEmpty()) RefuseJudgeManifest("no absolute originalURL");
  const QString source = JudgeText(manifest, "sourceURL");
  if (!PinnedModelManifest::IsDownloadBase(source)) RefuseJudgeManifest("sourceURL is no https folder address");

  PinnedModelManifest pinned;
  pinned.Id = id;
  // The path without its outer slashes names the repository: "/group/model/" becomes
  // "group/model".
  QString repository = home.path();
  while (repository.startsWith(QLatin1Char('/'))) repository.remove(0, 1);
  while (repository.endsWith(QLatin1Char('/'))) repository.chop(1);
  pinned.Repository = repository;
  pinned.Revision = JudgeText(manifest, "sourceRevision");
  pinned.CacheFolder = id;
  pinned.ModelDirectory = QStringLiteral("model");
  pinned.License = JudgeText(manifest, "license");
  pinned.OriginalUrl = original;
  pinned.ConvertedUrl = source;
  // The manifest's order is kept, and it matters: `WeightsPath` takes the first file as the
  // weights.
  for (const Json& element : *files) pinned.Files.append(JudgeFile(element));
  pinned.DownloadBase = source;
  return pinned;
}

QString AdapterOf(const Json& manifest) {
  return StoreFile::ReadTolerantly<QString>(manifest, "adapter").value_or(QStringLiteral("qwen"));
}

}  // namespace

// A refused manifest throws out of the constructor, so an existing installer always has a checked
// one. An empty `install` function is passed on as it is.
TermJudgeModelInstaller::TermJudgeModelInstaller(QString folder, std::optional<nlohmann::json> manifest,
                                                 SpeakerModelInstaller::InstallFunction install, MayDownload mayDownload)
    : folder_(folder.isEmpty() ? AppFolders::InRoot(QStringLiteral("term-judge")) : std::move(folder)),
      mayDownload_(mayDownload ? std::move(mayDownload) : MayDownload(&ConnectionCost::AllowsAutomaticDownloads)) {
  const Json given = manifest ? std::move(*manifest) : CoreBridge::TermJudgeModelManifest();
  pinned_ = PinnedFrom(given);
  adapter_ = AdapterOf(given);
  // Must follow the assignment of `pinned_`, because the lambda captures a copy of it; captured
  // earlier, the copy would be an empty manifest.
  installation_ = std::make_unique<SpeakerModelInstaller>(folder_, [pinned = pinned_] { return pinned; }, std::move(install));
}

TermJudgeModelInstaller::~TermJudgeModelInstaller() = default;

TermJudgeModelInstaller& TermJudgeModelInstaller::Shared() {
  // If construction throws, the static stays uninitialised and the next call tries again.
  static TermJudgeModelInstaller installer;
  return installer;
}

std::optional<QString> TermJudgeModelInstaller::WeightsPath() const {
  if (!RegistryModelInstall::IsInstalled(folder_, pinned_)) return std::nullopt;
  // `first()` needs a non-empty list, which `PinnedFrom` guarantees by refusing a manifest without
  // files.
  return RegistryModelInstall::FolderFor(folder_, pinned_) + QLatin1Char('/') + pinned_.Files.first().Path;
}

QCoro::Task<bool> TermJudgeModelInstaller::EnsureAsync(CancellationToken cancel) {
  // A failed installation keeps its message key in the installation's status.
  co_await installation_->EnsureAsync(cancel);
  // The answer comes from a fresh test of the installation, not from how the call above went.
  co_return RegistryModelInstall::IsInstalled(folder_, pinned_);
}

QCoro::Task<bool> TermJudgeModelInstaller::EnsureForDictationAsync(bool termImprovementOn, bool termsPresent,
                                                                   CancellationToken cancel,
                                                                   bool automaticDownloadAllowed) {
  if (!termImprovementOn || !termsPresent) co_return false;
  // An installed model needs no download permission. For a missing one both the caller and the
  // connection must agree, and the connection is not tested when the caller has already said no.
  if (RegistryModelInstall::IsInstalled(folder_, pinned_) || (automaticDownloadAllowed && mayDownload_())) {
    co_return co_await EnsureAsync(cancel);
  }
  co_return false;
}

QCoro::Task<bool> TermJudgeModelInstaller::EnsureForAutoKeyboardAsync(bool keyboardAvailable, CancellationToken cancel,
                                                                      bool judgeNeeded) {
  if (!keyboardAvailable || !judgeNeeded) co_return false;
  // Installed models pass whatever the connection; here no caller's flag can hold back a download
  // that the connection allows.
  if (!RegistryModelInstall::IsInstalled(folder_, pinned_) && !mayDownload_()) co_return false;
  co_return co_await EnsureAsync(cancel);
}
