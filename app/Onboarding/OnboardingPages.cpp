#include "Onboarding/OnboardingPages.h"

#include <QtQuick/QQuickItem>

#include <algorithm>

#include "Demonstrations/KeyCapText.h"
#include "Look/QmlSurfaces.h"
#include "Onboarding/LogoGeometry.h"
#include "Onboarding/OnboardingAboutStep.h"
#include "Onboarding/OnboardingTourStep.h"
#include "Onboarding/OnboardingTryoutView.h"
#include "Onboarding/OnboardingWindow.h"
#include "Onboarding/UsageConsentStep.h"
#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/Onboarding.h"
#include "Foundation/CoreRefusedException.h"
#include "Translation/ChosenTranslationLanguages.h"
#include "Translation/Windows/MyLanguagesSection.h"
#include "Web/GoogleAccountButton.h"
#include "Windows/MeetingAudioPlayer.h"

namespace OnboardingPages {

namespace {

using namespace Qt::StringLiterals;

// The form and the Google button; the window runs neither entry itself but raises `Entering` or
// calls the shell's Google sign-in, and keeps the page in line with what the shell reports.
QQuickItem* AccountPage(OnboardingWindow& window) {
  const Strings& strings = window.Texts();
  QQuickItem* page = QmlSurfaces::Create(
      u"Onboarding"_s, u"AccountPage"_s,
      {{u"objectName"_s, u"Account"_s},
       {u"headline"_s, strings.get_Item(u"onboarding.account.headline"_s)},
       {u"emailLabel"_s, strings.get_Item(u"login.email"_s)},
       {u"passwordLabel"_s, strings.get_Item(u"login.password"_s)},
       {u"revealText"_s, strings.get_Item(u"onboarding.account.showPassword"_s)},
       {u"signInText"_s, strings.get_Item(u"login.signIn"_s)},
       {u"orText"_s, strings.get_Item(u"windows.onboarding.account.or"_s)},
       {u"cancelText"_s, strings.get_Item(u"google.cancel"_s)},
       {u"stem"_s, LogoGeometry::Stem(0.5)},
       {u"drawingHeight"_s, LogoGeometry::Bottom(0.5)},
       {u"leaves"_s, LogoGeometry::Leaves()}});
  auto* google = new GoogleAccountButton(strings, false, false, GoogleAccountButton::Shape{true, 38});
  google->setParent(page);
  google->CancelOnDetach = false;
  google->Attempt = [target = QPointer(&window)](CancellationToken) -> QCoro::Task<void> {
    if (!target) co_return;
    co_await target->RunGoogleSignIn();
  };
  QQuickItem* slot = page->findChild<QQuickItem*>(u"GoogleSlot"_s);
  QQuickItem& button = google->Item();
  button.setParent(slot);
  button.setParentItem(slot);
  button.setWidth(slot->width());
  QObject::connect(slot, &QQuickItem::widthChanged, &button, [&button, slot] { button.setWidth(slot->width()); });
  QObject::connect(google, &GoogleAccountButton::WorkingChanged, &window, &OnboardingWindow::RefreshAccountControls);
  window.TrackGoogleButton(google);
  window.TrackAccountFields(page->findChild<QQuickItem*>(u"Email"_s), page->findChild<QQuickItem*>(u"Password"_s));
  QObject::connect(page, SIGNAL(submitted(QString, QString)), &window, SIGNAL(Entering(QString, QString)));
  QObject::connect(page, SIGNAL(cancelClicked()), &window, SLOT(CancelGoogle()));
  return page;
}

// A sentence naming a combination, as the pieces of its key-cap text: the combination as caps when
// it is bound, else its stand-in text in bold.
QVariantList KeySentence(const QString& sentenceTemplate, const QString& combo, bool assigned) {
  return KeyCapText::ForView(KeyCapText::Compose(sentenceTemplate, combo, assigned));
}

// The key lines, each a key-cap text, for the page's repeater.
QVariantList KeyLines(const Strings& strings, const std::vector<OnboardingDictationLines::Part>& parts) {
  QVariantList lines;
  for (const OnboardingDictationLines::Part& part : parts) {
    lines.append(QVariant(KeySentence(strings.get_Item(part.FormatKey), part.Combo, part.Assigned)));
  }
  return lines;
}

// The keys of the plain or the translated dictation; empty without the shell's hooks.
OnboardingDictationLines::Labels DictationKeys(const OnboardingWindow& window, bool translated) {
  const auto& hooks = window.ShellHooks();
  if (!hooks || !hooks->ShortcutFor) return {};
  const QString toggle = translated ? u"secretaryTranslated"_s : u"secretary"_s;
  return {hooks->ShortcutFor(translated ? u"pushToTalkTranslated"_s : u"pushToTalk"_s), hooks->ShortcutFor(toggle),
          hooks->TakenShortcutFor ? hooks->TakenShortcutFor(toggle) : QString()};
}

// The try-out: the window repaints it from the installer and the preparation once it is shown.
QQuickItem* TryoutPage(OnboardingWindow& window) {
  window.BeginUnpackIfInstalled();
  const Strings& strings = window.Texts();
  QVariantList keyLines = KeyLines(strings, OnboardingDictationLines::TryoutParts(strings, DictationKeys(window, false), false));
  QVariantList hints;
  if (window.HasHooks()) {
    keyLines += KeyLines(strings, OnboardingDictationLines::TryoutParts(strings, DictationKeys(window, true), true));
    std::function<QString(const QString&)> shortcutFor = window.ShellHooks()->ShortcutFor;
    if (!shortcutFor) shortcutFor = [](const QString&) { return QString(); };
    for (const auto& [key, combo] : OnboardingRecordingHints::For(shortcutFor)) {
      hints.append(QVariant(KeySentence(strings.get_Item(key), combo, !combo.isEmpty())));
    }
  }
  QQuickItem* page = QmlSurfaces::Create(
      u"Onboarding"_s, u"TryoutPage"_s,
      {{u"objectName"_s, u"Tryout"_s},
       {u"title"_s, strings.get_Item(u"onboarding.tryout.headline"_s)},
       {u"downloadTitle"_s, strings.get_Item(u"onboarding.tryout.stepDownload"_s)},
       {u"prepareTitle"_s, strings.get_Item(u"onboarding.tryout.stepPrepare"_s)},
       {u"retryText"_s, strings.get_Item(u"onboarding.tryout.retry"_s)},
       {u"waitingText"_s, strings.get_Item(u"windows.onboarding.tryout.waitForModel"_s)},
       {u"placeholder"_s, strings.get_Item(u"onboarding.tryout.placeholder"_s)},
       {u"changeHint"_s, strings.get_Item(u"onboarding.tryout.changeHint"_s)},
       {u"recordingHint"_s, strings.get_Item(u"windows.onboarding.tryout.recordingHint"_s)},
       {u"keyLines"_s, keyLines},
       {u"hints"_s, hints}});
  QObject::connect(page, SIGNAL(downloadRetryClicked()), &window, SLOT(RetryDownload()));
  QObject::connect(page, SIGNAL(prepareRetryClicked()), &window, SLOT(RetryUnpack()));
  return page;
}

// The final page: the dictation keys (with the shell's hooks) and starting at login.
QQuickItem* DonePage(OnboardingWindow& window) {
  const Strings& strings = window.Texts();
  const QVariantList keyLines =
      window.HasHooks() ? KeyLines(strings, OnboardingDictationLines::DoneParts(strings, DictationKeys(window, false),
                                                                              DictationKeys(window, true)))
                        : QVariantList();
  QQuickItem* page = QmlSurfaces::Create(u"Onboarding"_s, u"DonePage"_s,
                                         {{u"objectName"_s, u"Done"_s},
                                          {u"title"_s, strings.get_Item(u"onboarding.done.title"_s)},
                                          {u"subtitle"_s, strings.get_Item(u"onboarding.done.subtitle"_s)},
                                          {u"stem"_s, LogoGeometry::Stem(1)},
                                          {u"drawingHeight"_s, LogoGeometry::Bottom(1)},
                                          {u"leaves"_s, LogoGeometry::Leaves()},
                                          {u"launchText"_s, strings.get_Item(u"settings.general.launchAtLogin"_s)},
                                          {u"keyLines"_s, keyLines}});
  window.BindLaunchAtLogin(*page->findChild<QQuickItem*>(u"LaunchAtLogin"_s),
                           *page->findChild<QQuickItem*>(u"LaunchAtLoginNote"_s));
  return page;
}

// The consent page; its answers go into the window's footer and move the wizard on, after the
// click that answered has returned, since moving on replaces the page and its buttons.
QQuickItem* UsagePage(OnboardingWindow& window) {
  auto* step = new UsageConsentStep(window.Texts(), window.IsSignedIn(), true);
  step->setParent(step->Page());
  window.SetConsentActions(step->Buttons());
  QObject::connect(step, &UsageConsentStep::Answered, &window, &OnboardingWindow::AdvanceLater);
  return step->Page();
}

// The microphone's row and what to do about it, as the core reads the permission's state; only a
// denied, granted or restart-needing microphone has a status row.
QQuickItem* PermissionsPage(OnboardingWindow& window, PermissionState microphone) {
  const Strings& strings = window.Texts();
  const QString row = window.RowState(microphone);
  const bool granted = row == u"granted"_s;
  const bool restart = row == u"needsRestart"_s;
  const QString status = granted   ? u"permissions.status.granted"_s
                         : restart ? u"onboarding.permissions.needsRestart.message"_s
                         : row == u"denied"_s ? u"permissions.status.denied"_s
                                              : QString();
  QQuickItem* page = QmlSurfaces::Create(
      u"Onboarding"_s, u"PermissionsPage"_s,
      {{u"objectName"_s, u"Permissions"_s},
       {u"title"_s, strings.get_Item(u"onboarding.permissions.headline"_s)},
       {u"label"_s, strings.get_Item(u"permissions.microphone.label"_s)},
       {u"reason"_s, strings.get_Item(u"permissions.microphone.reason"_s)},
       {u"rowState"_s, row},
       {u"statusText"_s, status.isEmpty() ? QString() : strings.get_Item(status)},
       {u"actionText"_s, strings.get_Item(restart ? u"onboarding.permissions.restart"_s
                                                  : u"onboarding.permissions.openSystemSettings"_s)},
       {u"note"_s, granted || restart ? QString() : strings.get_Item(u"onboarding.permissions.checkAgain"_s)}});
  QObject::connect(page, SIGNAL(actionClicked()), &window, restart ? SLOT(AskRestart()) : SLOT(RequestMicrophone()));
  return page;
}

// The questions about the user; done sends the answers, and either button moves on.
QQuickItem* AboutPage(OnboardingWindow& window) {
  auto* step = new OnboardingAboutStep(window.Texts(), window.Surroundings().SendAboutAnswers, [target = QPointer(&window)] {
    if (target) target->AdvanceLater();
  });
  return step->Page();
}

// A first pick of translation languages from the interface language, added only while none is
// chosen; a refusal keeps the languages added before it.
void PreselectLanguages(OnboardingWindow& window, ChosenTranslationLanguages& languages) {
  try {
    if (!languages.Snapshot().Languages.isEmpty()) return;
    for (const QString& code : CoreBridge::OnboardingPreselectedLanguages(window.Texts().get_Language())) {
      languages.Choose(code);
    }
  } catch (const CoreRefusedException& refusal) {
    Q_EMIT window.Trouble(refusal.LogMessage());
  }
}

// The translation languages: the languages card in its first-run form between two lines.
QQuickItem* LanguagesPage(OnboardingWindow& window) {
  const Strings& strings = window.Texts();
  QQuickItem* page = QmlSurfaces::Create(u"Onboarding"_s, u"LanguagesPage"_s,
                                         {{u"objectName"_s, u"Languages"_s},
                                          {u"title"_s, strings.get_Item(u"onboarding.languages.headline"_s)},
                                          {u"downloadsAfterNext"_s, strings.get_Item(u"onboarding.languages.downloadsAfterNext"_s)},
                                          {u"limit"_s, strings.get_Item(u"onboarding.languages.limit"_s)}});
  const std::shared_ptr<ChosenTranslationLanguages> languages = window.TranslationLanguages();
  if (!languages) return page;
  PreselectLanguages(window, *languages);
  MyLanguagesSection::Options options;
  options.AskConfirm = [](QString, QString, QString) -> QCoro::Task<bool> { co_return false; };
  options.RefreshCatalogOnBuild = true;
  options.AllowRemove = false;
  options.ForOnboarding = true;
  options.RefreshCatalog = window.Surroundings().RefreshCatalog;
  auto* section = new MyLanguagesSection(
      strings, languages, [target = QPointer(&window)](const std::exception& failure) {
        if (target) Q_EMIT target->Trouble(AppLog::Loggable(failure));
      },
      std::move(options), page);
  QQuickItem* holder = page->findChild<QQuickItem*>(u"SectionHolder"_s);
  QQuickItem* card = section->Build();
  card->setParent(holder);
  card->setParentItem(holder);
  card->setWidth(holder->width());
  QObject::connect(holder, &QQuickItem::widthChanged, card, [card, holder] { card->setWidth(holder->width()); });
  return page;
}

// The tour over the window's pager.
QQuickItem* TourPage(OnboardingWindow& window) {
  TourPager& pager = window.TourPagerOfPage();
  OnboardingTourStep::Wiring wiring;
  if (window.HasHooks()) {
    wiring.ShortcutFor = window.ShellHooks()->ShortcutFor;
    wiring.TakenShortcutFor = window.ShellHooks()->TakenShortcutFor;
    wiring.OpenHistory = window.ShellHooks()->OpenHistory;
  }
  const QPointer<OnboardingWindow> target(&window);
  wiring.OpenMeetingSample = [target]() -> std::shared_ptr<MeetingAudioPlayer> {
    return target ? target->OpenMeetingSample(target->Surroundings().MeetingSample) : nullptr;
  };
  wiring.StartSampleTimer = [target](QObject* context, std::function<void()> tick) {
    if (target) target->StartSampleTimer(context, std::move(tick));
  };
  wiring.StopMeetingSample = [target] {
    if (target) target->StopTourMeetingPlayback();
  };
  return (new OnboardingTourStep(window.Texts(), pager, std::move(wiring)))->Page();
}

}  // namespace

std::vector<QQuickItem*> Blocks(OnboardingWindow& window, const QString& step, PermissionState microphone) {
  if (step == u"account"_s) return {AccountPage(window)};
  if (step == u"permissions"_s) return {PermissionsPage(window, microphone)};
  if (step == u"tryout"_s) return {TryoutPage(window)};
  if (step == u"usage"_s) return {UsagePage(window)};
  if (step == u"done"_s) return {DonePage(window)};
  if (step == u"about"_s) return {AboutPage(window)};
  if (step == u"languages"_s) return {LanguagesPage(window)};
  if (step == u"tour"_s) return {TourPage(window)};
  return {};
}

}  // namespace OnboardingPages
