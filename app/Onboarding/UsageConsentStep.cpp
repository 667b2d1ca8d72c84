#include "Onboarding/UsageConsentStep.h"

#include <QtQuick/QQuickItem>

#include "Foundation/AppLog.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Look/QmlSurfaces.h"
#include "Onboarding/ConsentText.h"
#include "Web/AccountClient.h"
#include "Web/UsageCounters.h"
#include "Foundation/Unawaited.h"

namespace {

using namespace Qt::StringLiterals;

// Not waited for: the answer only goes to the log. A request that fails ends the task with its
// failure, which the report of unawaited tasks tells of.
QCoro::Task<void> SendNewsletter(bool subscribe) {
  const auto http = std::make_shared<PelkoHttp>();
  AccountClient client(http, std::make_shared<AccountClient::DefaultEndpoints>());
  std::exception_ptr failure;
  bool saved = false;
  try {
    saved = (co_await client.SetNewsletterAsync(subscribe, {})).Succeeded();
  } catch (...) {
    failure = std::current_exception();
  }
  http->Dispose();
  if (failure) std::rethrow_exception(failure);
  AppLog::Note(saved ? u"newsletter: saved"_s : u"newsletter: failed"_s);
}

// The counters' description as bullets, one per sentence, the first with its lead in bold.
QVariantList FullCountersDescription(const Strings& strings) {
  QVariantList bullets;
  for (const QString& sentence : ConsentText::Sentences(strings.get_Item(u"onboarding.usage.body"_s))) {
    bullets.append(QVariant(KeyCapText::ForView(bullets.isEmpty() ? ConsentText::LeadBold(sentence)
                                                                  : QList<TextPiece>{{PieceKind::Text, sentence}})));
  }
  return bullets;
}

// The reports' explanation sentence by sentence, each combination it names drawn as keys.
QVariantList ReportExplanation(const Strings& strings) {
  QVariantList sentences;
  for (const QString& sentence : ConsentText::Sentences(strings.get_Item(u"reportConsent.explain"_s))) {
    sentences.append(QVariant(KeyCapText::ForView(KeyCapText::Scan(sentence))));
  }
  return sentences;
}

QVariantList ReportDetails(const Strings& strings) {
  QVariantList bullets;
  for (const QList<TextPiece>& bullet : ConsentText::ReportBullets(strings)) {
    bullets.append(QVariant(KeyCapText::ForView(bullet)));
  }
  return bullets;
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
                               {u"loginForm"_s, !wizardForm},
                               {u"counters"_s, wizardForm ? QVariantList() : FullCountersDescription(strings)},
                               {u"explain"_s, wizardForm ? QVariantList() : ReportExplanation(strings)},
                               {u"reportBullets"_s, wizardForm ? ReportDetails(strings) : QVariantList()},
                               {u"linksThisRun"_s, strings.get_Item(u"onboarding.usage.linksThisRun"_s)},
                               {u"detailsHeader"_s, strings.get_Item(u"windows.onboarding.usage.details"_s)},
                               {u"newsletterCaption"_s,
                                strings.get_Item(wizardForm ? u"windows.onboarding.usage.newsletter.caption"_s
                                                            : u"newsletter.caption.onboarding"_s)}});
  buttons_ = QmlSurfaces::Create(u"Onboarding"_s, u"UsageAnswers"_s,
                                 {{u"declineText"_s, strings.get_Item(u"onboarding.usage.decline"_s)},
                                  {u"acceptText"_s, strings.get_Item(u"onboarding.usage.accept"_s)},
                                  {u"acceptFirst"_s, !wizardForm}});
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
  if (showNewsletter_ && newsletterTouched_) Unawaited::Run(SendNewsletter(page_->property("newsletter").toBool()));
  Q_EMIT Answered();
}
