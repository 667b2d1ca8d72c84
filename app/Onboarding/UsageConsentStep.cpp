#include "Onboarding/UsageConsentStep.h"

#include <QtQuick/QQuickItem>

#include "Foundation/AppLog.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Look/QmlSurfaces.h"
#include "Web/AccountClient.h"
#include "Web/UsageCounters.h"

namespace {

using namespace Qt::StringLiterals;

// Not waited for: the answer only goes to the log.
QCoro::Task<void> SendNewsletter(bool subscribe) {
  const auto http = std::make_shared<PelkoHttp>();
  AccountClient client(http, std::make_shared<AccountClient::DefaultEndpoints>());
  bool saved = false;
  try {
    saved = (co_await client.SetNewsletterAsync(subscribe, {})).Succeeded();
  } catch (const std::exception&) {
  }
  AppLog::Note(saved ? u"newsletter: saved"_s : u"newsletter: failed"_s);
  http->Dispose();
}

}  // namespace

UsageConsentStep::UsageConsentStep(const Strings& strings, bool showNewsletter, bool wizardForm, QObject* parent)
    : QObject(parent), showNewsletter_(showNewsletter), wizardForm_(wizardForm) {
  page_ = QmlSurfaces::Create(u"Onboarding"_s, u"UsageConsentPage"_s,
                              {{u"objectName"_s, u"UsageConsent"_s},
                               {u"title"_s, strings.get_Item(u"onboarding.usage.title"_s)},
                               {u"summary"_s, strings.get_Item(u"windows.onboarding.usage.summary"_s)},
                               {u"localQueue"_s, strings.get_Item(u"windows.onboarding.usage.localQueue"_s)},
                               {u"reportToggle"_s, strings.get_Item(u"reportConsent.toggle"_s)},
                               {u"reportsCaption"_s, strings.get_Item(u"windows.onboarding.usage.reports.caption"_s)},
                               {u"changeLater"_s, strings.get_Item(u"onboarding.usage.changeLater"_s)},
                               {u"reportConsent"_s, ReportConsentStore().Load()},
                               {u"newsletterShown"_s, showNewsletter},
                               {u"newsletterToggle"_s, strings.get_Item(u"newsletter.toggle"_s)},
                               {u"newsletterCaption"_s,
                                strings.get_Item(wizardForm ? u"windows.onboarding.usage.newsletter.caption"_s
                                                            : u"newsletter.caption.onboarding"_s)}});
  buttons_ = QmlSurfaces::Create(u"Onboarding"_s, u"UsageAnswers"_s,
                                 {{u"declineText"_s, strings.get_Item(u"onboarding.usage.decline"_s)},
                                  {u"acceptText"_s, strings.get_Item(u"onboarding.usage.accept"_s)}});
  connect(page_, SIGNAL(reportConsentToggled(bool)), this, SLOT(ReportConsentToggled(bool)));
  connect(page_, SIGNAL(newsletterToggled()), this, SLOT(NewsletterTouched()));
  connect(buttons_, SIGNAL(answered(bool)), this, SLOT(Answer(bool)));
}

QQuickItem* UsageConsentStep::LoginForm(const Strings& strings, std::function<void()> answered) {
  QQuickItem* frame = QmlSurfaces::Create(u"Onboarding"_s, u"LoginConsent"_s, {{u"objectName"_s, u"LoginConsent"_s}});
  QQuickItem* holder = frame->findChild<QQuickItem*>(u"LoginConsentHolder"_s);
  auto* step = new UsageConsentStep(strings, true, false, frame);
  for (QQuickItem* part : {step->Page(), step->Buttons()}) {
    part->setParent(holder);
    part->setParentItem(holder);
  }
  step->Page()->setWidth(holder->width());
  QObject::connect(holder, &QQuickItem::widthChanged, step->Page(), [holder, page = step->Page()] { page->setWidth(holder->width()); });
  QObject::connect(step, &UsageConsentStep::Answered, frame, std::move(answered), Qt::QueuedConnection);
  return frame;
}

void UsageConsentStep::ReportConsentToggled(bool consent) { ReportConsentStore().Save(consent); }

void UsageConsentStep::Answer(bool accepted) {
  UsageCounters([](const QString& line) { AppLog::Note(line); }).SaveConsent(accepted, wizardForm_);
  if (showNewsletter_ && newsletterTouched_) SendNewsletter(page_->property("newsletter").toBool());
  Q_EMIT Answered();
}
