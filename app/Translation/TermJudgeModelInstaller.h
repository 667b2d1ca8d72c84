#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>

#include "Foundation/Cancellation.h"
#include "Foundation/PinnedModelManifest.h"
#include "Speech/SpeakerModelInstaller.h"

// The small local model that judges doubtful term corrections: known from the core's manifest,
// installed on demand into its own folder, with the prompt adapter that fits it.
class TermJudgeModelInstaller {
 public:
  using MayDownload = std::function<bool()>;

  // Empty arguments take the defaults: "term-judge" in the data folder, the core's manifest, a
  // registry installation over a file download of its own, and the connection's cost test. A
  // manifest whose id or file names are no plain path segments, whose files lack a size or a
  // well-formed SHA-256, whose "sourceURL" is no https folder address or whose "originalURL" is
  // not absolute is refused ("manifest").
  explicit TermJudgeModelInstaller(QString folder = {}, std::optional<nlohmann::json> manifest = std::nullopt,
                                   SpeakerModelInstaller::InstallFunction install = {}, MayDownload mayDownload = {});
  ~TermJudgeModelInstaller();

  // The one installer of the program, made on first use with every default.
  static TermJudgeModelInstaller& Shared();

  // "qwen" unless the manifest names another.
  const QString& Adapter() const { return adapter_; }
  // The model's id in its manifest; empty when the manifest names none.
  const QString& Id() const { return pinned_.Id; }
  // The weights of the installed model; none before it is installed.
  std::optional<QString> WeightsPath() const;
  SpeakerModelInstaller& Installation() { return *installation_; }

  // Yes when the model is ready to open. Only with term improvement on and terms to judge; a
  // missing model is downloaded only when the caller allows it and the connection costs nothing.
  QCoro::Task<bool> EnsureForDictationAsync(bool termImprovementOn, bool termsPresent, CancellationToken cancel,
                                            bool automaticDownloadAllowed);
  // The same for the smart keyboard, where the connection alone decides about a download.
  QCoro::Task<bool> EnsureForAutoKeyboardAsync(bool keyboardAvailable, CancellationToken cancel, bool judgeNeeded);

 private:
  QCoro::Task<bool> EnsureAsync(CancellationToken cancel);

  QString folder_;
  QString adapter_;
  PinnedModelManifest pinned_;
  MayDownload mayDownload_;
  std::unique_ptr<SpeakerModelInstaller> installation_;
};
