/*
 * Splits a text into groups, rewrites each with the language model and joins the results.
 * RestyleAs picks the language and the route first; a direct route rewrites in that language, the
 * other translates to English, rewrites there and translates back. Failures inside a group are
 * gathered in groupFailure_ and published as lastFailure_ when the groups are done. lock_ covers
 * the rewriter and both failure texts for the whole restyle, so a second restyle waits its turn.
 */
#include "Shell/Dictation/DictationRestyle.h"

#include "Dictation/DictationSession.h"
#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/StyleAndPrompt.h"
#include "Foundation/CoreBridge/TranslationLanguagesAndReadiness.h"
#include "Foundation/CoreBridge/PhrasesStyledTextAndSubtitles.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/Stores/StyleFlavorStore.h"
#include "Foundation/SystemFailureException.h"
#include "Hud/DictationHudView.h"
#include "Translation/DictationTranslator.h"
#include "Translation/LanguageModel.h"
#include "Translation/StyleRewriter.h"

namespace {

constexpr std::int32_t GroupTokens = 800;
const QString English = QStringLiteral("en");

// Any code but these three counts as non-Cyrillic when StyleLanguage matches the spoken languages
// to the text's letters.
bool IsCyrillicLanguage(const QString& code) {
  return code == QLatin1String("ru") || code == QLatin1String("uk") || code == QLatin1String("bg");
}

}  // namespace

DictationRestyle::DictationRestyle(SharedStrings strings, Wiring wiring) : strings_(std::move(strings)), with_(std::move(wiring)) {}

DictationRestyle::~DictationRestyle() = default;

QString DictationRestyle::Restyle(const QString& text) {
  const std::optional<UsageOptions> options = DictationSession::PolishingOptions();
  // Missing options and an empty preset both become "none", which RestyleAs answers with the text
  // untouched.
  return RestyleAs(text, options && !options->Preset.isEmpty() ? options->Preset : QStringLiteral("none"));
}

QString DictationRestyle::RestyleAs(const QString& text, const QString& style) {
  if (style == QLatin1String("none")) return text;
  // Comes before the lock, so the HUD is told even while this call waits for another restyle.
  ShowAdjusting();
  // Held while the model works, so LastFailure called from another thread waits for the restyle to
  // end.
  const std::lock_guard guard(lock_);
  if (!rewriter_) rewriter_ = std::make_unique<StyleRewriter>(*with_.Model);
  const QString language = StyleLanguage(text);
  groupFailure_.clear();
  QString flavor;
  CoreBridge::StyleRouteRecord route;
  try {
    flavor = CoreBridge::StyleFlavorUnescape(StyleFlavorStore().Load(style));
    route = CoreBridge::StyleRoute(language);
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("стиль ") + style + QStringLiteral(": путь не определён — ") + AppLog::Loggable(failure));
    return text;
  }
  const QString joined = RestyleGroups(text, [&](const QString& group) {
    if (!route.IsDirect) return StyledThroughEnglish(group, language, style, flavor);
    const QString styled =
        DictationSession::MeasureStyle([&] { return rewriter_->Rewrite(group, style, route.InstructionLanguage, flavor); });
    // Assigned only on a refusal, never cleared by a success: if group 2 of 3 is refused and group
    // 3 succeeds, the reason still reaches lastFailure_.
    if (!rewriter_->Refusal.isEmpty()) groupFailure_ = rewriter_->Refusal;
    return styled;
  });
  // A group that kept its text makes the restyle a failure, whichever group it was and whichever
  // step of its road failed.
  lastFailure_ = groupFailure_;
  if (!lastFailure_.isEmpty()) {
    AppLog::Note(QStringLiteral("стиль ") + style + QStringLiteral(": не вышло — ") + lastFailure_);
  } else {
    AppLog::Note(QStringLiteral("стиль %1: %2 → %3 символов").arg(style).arg(text.size()).arg(joined.size()));
  }
  return joined;
}

QString DictationRestyle::RestyleGroups(const QString& text, const std::function<QString(const QString&)>& rewrite) {
  const QStringList groups = CoreBridge::StyleGroups(text, GroupTokens);
  const CancellationToken cancellation = with_.TailCancellation();
  QStringList results;
  for (const QString& group : groups) {
    // Checked between groups, so a rewrite already begun is not cut short here. The remaining
    // groups still get an entry each, because the join needs `results` to match `groups` by
    // position.
    if (cancellation.IsCancellationRequested()) {
      results.append(QString());
      continue;
    }
    try {
      results.append(rewrite(group));
    } catch (const CoreRefusedException& failure) {
      // Caught inside the loop, so one failing group does not cost the others their rewrite.
      groupFailure_ = AppLog::Loggable(failure);
      AppLog::Note(QStringLiteral("стиль: часть осталась исходной — ") + groupFailure_);
      results.append(QString());
    } catch (const SystemFailureException& failure) {
      groupFailure_ = AppLog::Loggable(failure);
      AppLog::Note(QStringLiteral("стиль: часть осталась исходной — ") + groupFailure_);
      results.append(QString());
    }
  }
  return CoreBridge::StyleGroupsJoin(groups, results);
}

QString DictationRestyle::StyleLanguage(const QString& text) const {
  const std::optional<UsageOptions> options = DictationSession::PolishingOptions();
  // When the flow translates, the text is already in the target language, so its letters are not
  // examined. The target is the flow's, then the stored one, then English.
  const bool translating = DictationSession::PolishingTranslation().value_or(with_.SessionTranslating());
  if (translating) {
    const QString target = options && !options->Target.isEmpty() ? options->Target : with_.Choices.StoredTarget();
    return target.isEmpty() ? English : target;
  }
  try {
    // An empty answer means the letters do not settle the language; that and an exception both
    // lead to the guess by script below.
    if (const QString decisive = CoreBridge::DecisiveLanguage(text); !decisive.isEmpty()) return decisive;
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("стиль: язык по буквам не определён — ") + AppLog::Loggable(failure));
  }
  const bool cyrillic = StyleRewriter::HasCyrillic(text);
  // The first spoken language of the same script wins. For Cyrillic text, spoken "en", "uk" gives
  // "uk"; spoken "en", "de" matches nothing and gives "ru".
  for (const QString& spoken : with_.Choices.SpokenLanguages()) {
    if (IsCyrillicLanguage(spoken) == cyrillic) return spoken;
  }
  return cyrillic ? QStringLiteral("ru") : English;
}

// Needs rewriter_ to exist and lock_ to be held, both of which RestyleAs sees to. A failure at any
// of the three steps returns the original `text`, never the English halfway result.
QString DictationRestyle::StyledThroughEnglish(const QString& text, const QString& language, const QString& style,
                                               const QString& flavor) {
  QString reason;
  const QString english = Translated(text, language, English, reason);
  if (!reason.isEmpty()) {
    AppLog::Note(QStringLiteral("стиль через английский: перевод в английский не вышел — ") + reason);
    groupFailure_ = reason;
    return text;
  }
  const QString styled = DictationSession::MeasureStyle([&] { return rewriter_->Rewrite(english, style, English, flavor); });
  if (!rewriter_->Refusal.isEmpty()) {
    groupFailure_ = rewriter_->Refusal;
    return text;
  }
  // `reason` is overwritten by each translation, so it speaks for this one alone.
  const QString back = Translated(styled, English, language, reason);
  if (!reason.isEmpty()) {
    AppLog::Note(QStringLiteral("стиль через английский: перевод обратно (") + language + QStringLiteral(") не вышел — ") + reason);
    groupFailure_ = reason;
    return text;
  }
  return back;
}

QString DictationRestyle::Translated(const QString& text, const QString& from, const QString& to, QString& reason) const {
  DictationTranslator::Outcome outcome;
  const QString translated =
      DictationSession::MeasureTranslation([&] { return with_.Translator->Translate(text, to, {from}, outcome); });
  // An empty `reason` is the callers' sign of success, so both outcome fields have to be empty for
  // it. Message is preferred when both are filled.
  reason = outcome.Message.isEmpty() ? outcome.Reason : outcome.Message;
  return translated;
}

QString DictationRestyle::LastFailure() const {
  const std::lock_guard guard(lock_);
  return lastFailure_;
}

void DictationRestyle::ShowAdjusting() const {
  if (!with_.Ui) return;
  // Works only for an object owned by a shared_ptr; otherwise the weak pointer is empty and no
  // marquee appears. It also lets the object go before the queued call runs.
  std::weak_ptr<const DictationRestyle> weak = weak_from_this();
  QMetaObject::invokeMethod(
      with_.Ui.data(),
      [weak] {
        const std::shared_ptr<const DictationRestyle> self = weak.lock();
        if (!self) return;
        // The view is asked for here, on the UI thread, and may be absent by then.
        if (DictationHudView* view = self->with_.HudView()) view->ShowMarquee(self->strings_.Current().get_Item(QStringLiteral("hud.adjustingTone")));
      },
      Qt::QueuedConnection);
}
