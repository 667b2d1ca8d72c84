/*
 * Turns a snapshot of the translation languages, or a translation failure, into plain value
 * records for display: chips, menu items and a notice. Nothing here keeps state; each function
 * computes its result from its arguments and the localised strings. Chips and candidates carry raw
 * codes and optional byte counts, and the menu functions turn these into text. A notice keeps the
 * failure's action keyword beside its button text, and ActionCall later maps that keyword to an
 * operation name.
 */
#include "Hud/HudLanguageChips.h"

#include <algorithm>

#include "Translation/TranslationLanguageStatusText.h"
#include "Translation/TranslationLanguagesModel.h"

namespace HudLanguageChips {

namespace {

using namespace Qt::StringLiterals;

// "ready" and "failed" win even while the language is being prepared. A pending kind shows as
// Downloading only when `prepared` is true, so a bare "downloading" gives Missing, as does an
// unknown kind.
ChipState StateOf(const QString& readiness, bool prepared) {
  if (readiness == u"ready"_s) return ChipState::Ready;
  if (readiness == u"failed"_s) return ChipState::Failed;
  const bool pending = readiness == u"downloading"_s || readiness == u"needsDownload"_s || readiness == u"notChecked"_s;
  return pending && prepared ? ChipState::Downloading : ChipState::Missing;
}

// Tests whether a size is present, not its value: a size of 0 is still appended.
QString WithSize(const Strings& strings, const QString& text, const std::optional<std::int64_t>& bytes) {
  return bytes ? text + u"  "_s + TranslationLanguageStatusText::Size(strings, *bytes) : text;
}

}  // namespace

std::vector<Chip> Build(const CoreBridge::TranslationLanguagesSummaryRecord& snapshot, const QSet<QString>& preparing) {
  std::vector<Chip> chips;
  for (const QString& code : snapshot.Languages) {
    const auto row = snapshot.Rows.find(code);
    if (row == snapshot.Rows.end()) {
      // A chosen language without a row still gets its chip, as Ready and without a size.
      chips.push_back({code, ChipState::Ready, std::nullopt});
      continue;
    }
    const QString& kind = row->Readiness.Kind;
    const ChipState state = StateOf(kind, preparing.contains(code));
    // Missing also covers "notChecked", so the kind is tested as well: only a language known to
    // need a download carries a size.
    const bool sized = state == ChipState::Missing && kind == u"needsDownload"_s;
    chips.push_back({code, state, sized ? row->Readiness.Bytes : std::nullopt});
  }
  return chips;
}

std::vector<Candidate> Candidates(const CoreBridge::TranslationLanguagesSummaryRecord& snapshot, const QStringList& targetOrder) {
  std::vector<Candidate> candidates;
  for (auto entry = snapshot.Candidates.begin(); entry != snapshot.Candidates.end(); ++entry) {
    const bool sized = entry->Readiness.Kind == u"needsDownload"_s;
    candidates.push_back({entry.key(), sized ? entry->Readiness.Bytes : std::nullopt});
  }
  // An unlisted code ranks just past the last index. With the order de, fr, the candidates xx, it,
  // fr rank 2, 2, 1 and come out as fr, it, xx.
  const auto rank = [&](const QString& code) {
    const qsizetype index = targetOrder.indexOf(code);
    return index < 0 ? targetOrder.size() : index;
  };
  std::stable_sort(candidates.begin(), candidates.end(), [&](const Candidate& a, const Candidate& b) {
    const qsizetype ra = rank(a.Code), rb = rank(b.Code);
    return ra != rb ? ra < rb : a.Code < b.Code;
  });
  return candidates;
}

QString LanguageName(const Strings& strings, const QString& code) {
  const QString key = u"settings.translation.language."_s + code;
  // A lookup that hands back the key itself counts as having no name.
  const QString name = strings.get_Item(key);
  return name == key ? code.toUpper() : name;
}

std::vector<MenuItem> AddMenu(const Strings& strings, const TranslationLanguagesModel* model, const QStringList& targetOrder) {
  std::vector<MenuItem> items;
  if (model) {
    for (const Candidate& candidate : Candidates(model->Snapshot(), targetOrder)) {
      items.push_back({WithSize(strings, LanguageName(strings, candidate.Code), candidate.Bytes), true, candidate.Code});
    }
  }
  if (items.empty()) items.push_back({strings.get_Item(u"hover.languages.add"_s), false, QString()});
  return items;
}

MenuItem RecoveryItem(const Strings& strings, const Chip& chip) {
  return {WithSize(strings, strings.get_Item(u"downloads.action.download"_s), chip.Bytes), true, chip.Code};
}

}  // namespace HudLanguageChips

namespace HudTranslationNotice {

using namespace Qt::StringLiterals;

QString ResolveCoreReason(const QString& reason, const std::optional<QString>& languageState) {
  // Without a known language state the reason passes through unchanged, as does any reason other
  // than "noDirectRoute".
  if (reason != u"noDirectRoute"_s || !languageState) return reason;
  const QString& state = *languageState;
  const bool notReady = state == u"needsDownload"_s || state == u"notChecked"_s || state == u"downloading"_s || state == u"failed"_s;
  return notReady ? u"downloadRefused"_s : reason;
}

Notice Build(const Strings& strings, const CoreBridge::TranslationFailureRecord& failure) {
  // No message key means nothing to show: the default notice has Shown false.
  if (failure.MessageKey.isEmpty()) return {};
  Notice notice;
  notice.Shown = true;
  notice.Text = strings.get_Item(failure.MessageKey);
  // QString::replace edits the text in place and returns it, so both substitutions land in
  // notice.Text, and an absent placeholder changes nothing.
  if (failure.Direction) {
    // A text may name one language, both or neither.
    notice.Text.replace(u"%1"_s, HudLanguageChips::LanguageName(strings, failure.Direction->From))
        .replace(u"%2"_s, HudLanguageChips::LanguageName(strings, failure.Direction->To));
  }
  // An unrecognised action leaves ActionText unset, although the keyword is still copied below.
  if (failure.Action == u"add"_s) {
    notice.ActionText = strings.get_Item(u"hud.languageNotice.add"_s);
  } else if (failure.Action == u"download"_s) {
    notice.ActionText = strings.get_Item(u"downloads.action.download"_s);
  } else if (failure.Action == u"retry"_s) {
    notice.ActionText = strings.get_Item(u"downloads.action.retry"_s);
  }
  notice.Action = failure.Action;
  notice.Direction = failure.Direction;
  return notice;
}

Notice DownloadRefused(const Strings& strings) {
  return Build(strings, CoreBridge::TranslationFailure(u"downloadRefused"_s, std::nullopt, true, true, true));
}

// Download and retry share one operation; any other keyword gives an empty string.
QString ActionCall(const QString& action) {
  if (action == u"download"_s || action == u"retry"_s) return u"DownloadAsync"_s;
  if (action == u"add"_s) return u"AddAsync"_s;
  return {};
}

}  // namespace HudTranslationNotice
