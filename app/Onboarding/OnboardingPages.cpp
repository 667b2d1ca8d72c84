#include "Onboarding/OnboardingPages.h"

#include <QtQuick/QQuickItem>

#include "Look/QmlSurfaces.h"
#include "Onboarding/OnboardingWindow.h"
#include "Onboarding/UsageConsentStep.h"

namespace OnboardingPages {

namespace {

using namespace Qt::StringLiterals;

QQuickItem* TitleBlock(const Strings& strings, const QString& title, const QString& subtitle = {}) {
  return QmlSurfaces::Create(u"Onboarding"_s, u"StepTitle"_s,
                             {{u"objectName"_s, u"StepTitle"_s},
                              {u"title"_s, strings.get_Item(title)},
                              {u"subtitle"_s, subtitle.isEmpty() ? QString() : strings.get_Item(subtitle)}});
}

// The consent page; its answers go into the window's footer and move the wizard on, after the
// click that answered has returned, since moving on replaces the page and its buttons.
QQuickItem* UsagePage(OnboardingWindow& window) {
  auto* step = new UsageConsentStep(window.Texts());
  step->setParent(step->Page());
  window.SetConsentActions(step->Buttons());
  QObject::connect(step, &UsageConsentStep::Answered, &window, &OnboardingWindow::Advance, Qt::QueuedConnection);
  return step->Page();
}

// The microphone's row and what to do about it, as the core reads the permission's state.
QQuickItem* PermissionsPage(OnboardingWindow& window, PermissionState microphone) {
  const Strings& strings = window.Texts();
  const QString row = window.RowState(microphone);
  const bool restart = row == u"needsRestart"_s;
  const QString status = row == u"granted"_s ? u"permissions.status.granted"_s
                         : restart           ? u"onboarding.permissions.needsRestart.message"_s
                                             : u"permissions.status.denied"_s;
  const bool denied = row != u"granted"_s && !restart;
  QQuickItem* page = QmlSurfaces::Create(
      u"Onboarding"_s, u"PermissionsPage"_s,
      {{u"objectName"_s, u"Permissions"_s},
       {u"title"_s, strings.get_Item(u"onboarding.permissions.headline"_s)},
       {u"rowState"_s, row},
       {u"statusText"_s, strings.get_Item(status)},
       {u"actionText"_s, strings.get_Item(restart ? u"onboarding.permissions.restart"_s
                                                  : u"onboarding.permissions.openSystemSettings"_s)},
       {u"note"_s, denied ? strings.get_Item(u"onboarding.permissions.checkAgain"_s) : QString()}});
  QObject::connect(page, SIGNAL(actionClicked()), &window, restart ? SLOT(AskRestart()) : SLOT(RequestMicrophone()));
  return page;
}

}  // namespace

std::vector<QQuickItem*> Blocks(OnboardingWindow& window, const QString& step, PermissionState microphone) {
  const Strings& strings = window.Texts();
  if (step == u"account"_s) {
    return {TitleBlock(strings, u"onboarding.account.headline"_s),
            QmlSurfaces::Create(u"Onboarding"_s, u"EntryResult"_s, {{u"objectName"_s, u"EntryResult"_s}})};
  }
  if (step == u"permissions"_s) return {PermissionsPage(window, microphone)};
  if (step == u"tryout"_s) return {TitleBlock(strings, u"onboarding.tryout.headline"_s)};
  if (step == u"usage"_s) return {UsagePage(window)};
  if (step == u"done"_s) return {TitleBlock(strings, u"onboarding.done.title"_s, u"onboarding.done.subtitle"_s)};
  return {};
}

}  // namespace OnboardingPages
