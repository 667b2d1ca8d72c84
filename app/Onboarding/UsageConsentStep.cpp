#include "Onboarding/UsageConsentStep.h"

#include <QtQuick/QQuickItem>

#include "Foundation/AppLog.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Look/QmlSurfaces.h"
#include "Web/UsageCounters.h"

namespace {

using namespace Qt::StringLiterals;

}  // namespace

UsageConsentStep::UsageConsentStep(const Strings& strings, QObject* parent) : QObject(parent) {
  page_ = QmlSurfaces::Create(u"Onboarding"_s, u"UsageConsentPage"_s,
                              {{u"objectName"_s, u"UsageConsent"_s},
                               {u"title"_s, strings.get_Item(u"onboarding.usage.title"_s)},
                               {u"summary"_s, strings.get_Item(u"windows.onboarding.usage.summary"_s)},
                               {u"localQueue"_s, strings.get_Item(u"windows.onboarding.usage.localQueue"_s)},
                               {u"reportToggle"_s, strings.get_Item(u"reportConsent.toggle"_s)},
                               {u"reportsCaption"_s, strings.get_Item(u"windows.onboarding.usage.reports.caption"_s)},
                               {u"changeLater"_s, strings.get_Item(u"onboarding.usage.changeLater"_s)},
                               {u"reportConsent"_s, ReportConsentStore().Load()}});
  buttons_ = QmlSurfaces::Create(u"Onboarding"_s, u"UsageAnswers"_s,
                                 {{u"declineText"_s, strings.get_Item(u"onboarding.usage.decline"_s)},
                                  {u"acceptText"_s, strings.get_Item(u"onboarding.usage.accept"_s)}});
  connect(page_, SIGNAL(reportConsentToggled(bool)), this, SLOT(ReportConsentToggled(bool)));
  connect(buttons_, SIGNAL(answered(bool)), this, SLOT(Answer(bool)));
}

QQuickItem* UsageConsentStep::LoginForm(const Strings& strings, std::function<void()> answered) {
  QQuickItem* frame = QmlSurfaces::Create(u"Onboarding"_s, u"LoginConsent"_s, {{u"objectName"_s, u"LoginConsent"_s}});
  QQuickItem* holder = frame->findChild<QQuickItem*>(u"LoginConsentHolder"_s);
  auto* step = new UsageConsentStep(strings, frame);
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
  UsageCounters([](const QString& line) { AppLog::Note(line); }).SaveConsent(accepted, true);
  Q_EMIT Answered();
}
