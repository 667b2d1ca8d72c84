#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QElapsedTimer>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

#include "Dictation/DictationRecords.h"
#include "Dictation/StopFlag.h"
#include "Foundation/Cancellation.h"
#include "Foundation/CoreBridge/SpeechAndDictation.h"
#include "Windows/InstantTargetMemory.h"

// What a run hands from recording to finishing, copied into every step of the finish so that later
// presses do not change what an earlier run delivers.
struct TailOwnership {
  // The session's generation at the stop.
  std::int32_t Generation = 0;
  CoreBridge::PressMode Mode = CoreBridge::PressMode::Undecided;
  bool Translating = false;
  // The meeting's or subtitles' sink for the final text.
  std::function<void(const QString&)> TranscriptOnlyFinished;
  // The secretary pipeline's finish and abort; no abort without a finish.
  std::function<QCoro::Task<QString>(const QString&)> SecretaryFinish;
  std::function<void()> SecretaryAborted;
  // The field captured at the press.
  std::optional<InstantTargetMemory> InstantTarget;
  // A voice prompt's review of the text.
  std::function<void(const QString&, const std::optional<PromptUsage>&)> Review;
  // The tail cancellation of this stop.
  std::shared_ptr<CancellationSource> Cancellation;
  std::shared_ptr<StopFlag> Flag;
  std::shared_ptr<UsageSession> Usage;
  std::optional<UsageOptions> Options;
  // Started at the stop.
  std::optional<QElapsedTimer> Finishing;
};
