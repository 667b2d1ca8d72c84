#pragma once

#include <QtCore/QSet>
#include <QtCore/QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "Foundation/CoreBridge/TranslationLanguagesAndReadiness.h"
#include "Foundation/CoreBridge/TranslationRouteFailureAndChecks.h"
#include "Foundation/Strings.h"

class TranslationLanguagesModel;

// The capsule's translation target chips, one per chosen language, with its readiness.
namespace HudLanguageChips {

enum class ChipState { Ready = 0, Downloading = 1, Missing = 2, Failed = 3 };

struct Chip {
  QString Code;
  ChipState State = ChipState::Ready;
  std::optional<std::int64_t> Bytes;
  bool operator==(const Chip&) const = default;
};

struct Candidate {
  QString Code;
  std::optional<std::int64_t> Bytes;
  bool operator==(const Candidate&) const = default;
};

// `preparing`: the languages whose models are being prepared now.
std::vector<Chip> Build(const CoreBridge::TranslationLanguagesSummaryRecord& snapshot, const QSet<QString>& preparing);
// The languages offered to add, in the core's target order, unknown ones last by code.
std::vector<Candidate> Candidates(const CoreBridge::TranslationLanguagesSummaryRecord& snapshot, const QStringList& targetOrder);
// The localised name, or the upper-cased code when there is none.
QString LanguageName(const Strings& strings, const QString& code);

// One item of a chip's menu; choosing it acts on the language `Code`.
struct MenuItem {
  QString Text;
  bool Enabled = true;
  QString Code;
  bool operator==(const MenuItem&) const = default;
};
// The add chip's menu: the candidates with their download sizes, or one disabled item when there is
// no model or nothing to add.
std::vector<MenuItem> AddMenu(const Strings& strings, const TranslationLanguagesModel* model, const QStringList& targetOrder);
// The context menu of a language whose models are missing or failed: its download.
MenuItem RecoveryItem(const Strings& strings, const Chip& chip);

}  // namespace HudLanguageChips

// The one-line notice the capsule shows when a translation cannot run.
namespace HudTranslationNotice {

struct Notice {
  bool Shown = false;
  QString Text;
  std::optional<QString> ActionText;
  QString Action;
  std::optional<CoreBridge::LanguageDirection> Direction;
  bool operator==(const Notice&) const = default;
};

// "noDirectRoute" for a language whose models are not ready yet reads as a refused download.
QString ResolveCoreReason(const QString& reason, const std::optional<QString>& languageState);
Notice Build(const Strings& strings, const CoreBridge::TranslationFailureRecord& failure);
// The notice that a download the user asked for failed, with the retry; its text names no language.
// The core's refusal reaches the caller.
Notice DownloadRefused(const Strings& strings);
// The language model's operation that the notice's action runs.
QString ActionCall(const QString& action);

}  // namespace HudTranslationNotice
