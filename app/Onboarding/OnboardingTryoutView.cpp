#include "Onboarding/OnboardingTryoutView.h"

#include "Foundation/ComboStandIn.h"

namespace {

using namespace Qt::StringLiterals;
using OnboardingDictationLines::Labels;
using OnboardingDictationLines::Part;

// The line of the toggled dictation; without a combination it says that another program holds
// it, or that none is bound.
Part PressLine(const Strings& strings, const QString& key, const Labels& labels) {
  if (labels.Press.isEmpty()) return {key, ComboStandIn::Text(strings, labels.TakenPress), false};
  return {key, labels.Press, true};
}

}  // namespace

OnboardingTryoutView OnboardingTryoutView::Of(const QString& kind, bool extracting, bool offersRetry,
                                              UnpackState prepare) {
  OnboardingTryoutView view;
  if (kind == u"ready"_s) {
    view.Download = TryoutRowState::Done;
    view.Prepare = prepare == UnpackState::Done     ? TryoutRowState::Done
                   : prepare == UnpackState::Failed ? TryoutRowState::Failed
                                                    : TryoutRowState::Working;
  } else {
    view.Download = kind == u"unavailable"_s ? TryoutRowState::Failed
                    : extracting             ? TryoutRowState::Working
                                             : TryoutRowState::Progress;
    view.Prepare = TryoutRowState::Waiting;
  }
  view.CanPractise = view.Download == TryoutRowState::Done && view.Prepare == TryoutRowState::Done;
  view.OffersRetry = kind == u"unavailable"_s && offersRetry;
  view.PrepareFailed = view.Prepare == TryoutRowState::Failed;
  return view;
}

QString OnboardingTryoutView::DownloadFailureText(const Strings& strings, const QString& failureKey) {
  if (failureKey.isEmpty() || failureKey == u"downloads.failure.unknown"_s) {
    return strings.get_Item(u"onboarding.tryout.downloadFailed"_s);
  }
  return strings.get_Item(u"windows.onboarding.tryout.downloadFailedSummary"_s) + u' ' + strings.get_Item(failureKey);
}

namespace OnboardingDictationLines {

std::vector<Part> TryoutParts(const Strings& strings, const Labels& labels, bool translated) {
  const QString& hold = labels.Hold;
  const QString& press = labels.Press;
  const QString holdKey = translated ? u"onboarding.tryout.holdTranslatedHotkey"_s : u"onboarding.tryout.holdHotkey"_s;
  if (!hold.isEmpty() && hold == press) {
    return {{translated ? u"onboarding.tryout.translatedHotkeyShared"_s : u"onboarding.tryout.plainHotkeyShared"_s,
             press, true}};
  }
  if (press.isEmpty() && !hold.isEmpty()) return {{holdKey, hold, true}};
  std::vector<Part> parts{
      PressLine(strings, translated ? u"onboarding.tryout.translatedHotkey"_s : u"onboarding.tryout.plainHotkey"_s, labels)};
  if (!hold.isEmpty()) parts.push_back({holdKey, hold, true});
  return parts;
}

std::vector<Part> DoneParts(const Strings& strings, const Labels& plain, const Labels& translated) {
  const QString& hold = plain.Hold;
  const QString& press = plain.Press;
  std::vector<Part> parts;
  if (!hold.isEmpty() && hold == press) {
    parts.push_back({u"onboarding.done.plainShared"_s, press, true});
  } else {
    if (!(press.isEmpty() && !hold.isEmpty())) parts.push_back(PressLine(strings, u"onboarding.done.plainDictation"_s, plain));
    if (!hold.isEmpty()) parts.push_back({u"onboarding.done.holdPlain"_s, hold, true});
  }
  const QString& translatedHold = translated.Hold;
  const QString& translatedPress = translated.Press;
  if (!translatedPress.isEmpty()) {
    parts.push_back({u"onboarding.done.translatedDictation"_s, translatedPress, true});
  } else if (!translatedHold.isEmpty()) {
    parts.push_back({u"onboarding.tryout.holdTranslatedHotkey"_s, translatedHold, true});
  } else {
    parts.push_back(PressLine(strings, u"onboarding.done.translatedDictation"_s, translated));
  }
  return parts;
}

}  // namespace OnboardingDictationLines

namespace OnboardingRecordingHints {

std::vector<std::pair<QString, QString>> For(const std::function<QString(const QString& role)>& shortcutFor) {
  std::vector<std::pair<QString, QString>> hints;
  const QString meeting = shortcutFor(u"meeting"_s);
  hints.emplace_back(meeting.isEmpty() ? u"windows.onboarding.tryout.meetingMenuHint"_s : u"windows.onboarding.tryout.meetingHint"_s,
                     meeting);
  const QString subtitles = shortcutFor(u"startStop"_s);
  hints.emplace_back(
      subtitles.isEmpty() ? u"windows.onboarding.tryout.subtitlesMenuHint"_s : u"windows.onboarding.tryout.subtitlesHint"_s,
      subtitles);
  return hints;
}

}  // namespace OnboardingRecordingHints
