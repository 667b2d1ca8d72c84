#include "Onboarding/OnboardingTourStep.h"

#include <QtQuick/QQuickItem>

#include <algorithm>

#include "Foundation/ComboStandIn.h"
#include "Look/QmlSurfaces.h"
#include "Onboarding/OnboardingPracticeField.h"
#include "Windows/MeetingAudioPlayer.h"

namespace {

using namespace Qt::StringLiterals;

QVariantMap TourField(const QString& kind, int height) {
  return {{u"kind"_s, kind}, {u"height"_s, height}};
}

// The page's blocks are items of a repeater: children in the item tree only.
QQuickItem* TourItemNamed(QQuickItem* item, const QString& name) {
  if (item->objectName() == name) return item;
  for (QQuickItem* child : item->childItems()) {
    if (QQuickItem* found = TourItemNamed(child, name)) return found;
  }
  return nullptr;
}

}  // namespace

OnboardingTourStep::OnboardingTourStep(const Strings& strings, TourPager& pager, Wiring wiring)
    : strings_(strings), pager_(pager), wiring_(std::move(wiring)) {
  page_ = QmlSurfaces::Create(u"Onboarding"_s, u"TourPage"_s,
                              {{u"objectName"_s, u"Tour"_s},
                               {u"skipAllText"_s, strings_.get_Item(u"onboarding.tour.skipAll"_s)},
                               {u"skipText"_s, strings_.get_Item(u"onboarding.skip"_s)},
                               {u"nextText"_s, strings_.get_Item(u"onboarding.next"_s)}});
  setParent(page_);
  connect(page_, SIGNAL(skipAllClicked()), this, SLOT(SkipAll()));
  connect(page_, SIGNAL(skipClicked()), this, SLOT(Skip()));
  connect(page_, SIGNAL(nextClicked()), this, SLOT(Next()));
  connect(page_, SIGNAL(blockButtonClicked()), this, SLOT(OpenHistory()));
  connect(page_, SIGNAL(sampleClicked()), this, SLOT(ToggleSample()));
  pager_.Start();
  Repaint();
}

void OnboardingTourStep::SkipAll() {
  if (!pager_.Finished()) pager_.Finish(true);
  Repaint();
}

void OnboardingTourStep::Skip() {
  if (!pager_.Finished()) pager_.Advance();
  Repaint();
}

void OnboardingTourStep::Next() {
  pager_.Next();
  Repaint();
}

void OnboardingTourStep::OpenHistory() {
  if (wiring_.OpenHistory) wiring_.OpenHistory();
}

void OnboardingTourStep::Repaint() {
  const std::optional<TourPage> current = pager_.Current();
  if (painted_ == TourPage::Meeting && current != TourPage::Meeting && wiring_.StopMeetingSample) {
    wiring_.StopMeetingSample();
  }
  painted_ = current;
  if (!current) return;
  const QLocale locale(strings_.get_Language());
  page_->setProperty("counter", strings_.get_Item(u"onboarding.tour.pageOf"_s)
                                    .arg(locale.toString(pager_.Index() + 1))
                                    .arg(locale.toString(pager_.Pages().size())));
  const QString titleKey = u"onboarding.tour."_s + TourPageNames::RawName(*current) + u".title"_s;
  page_->setProperty("headline", strings_.get_Item(titleKey));
  page_->setProperty("blocks", *current == TourPage::Meeting ? MeetingBlocks() : Blocks(*current));
  if (QQuickItem* field = TourItemNamed(page_, u"SmartPracticeField"_s)) OnboardingPracticeField::Register(field);
}

QVariantList OnboardingTourStep::MeetingBlocks() {
  const std::shared_ptr<MeetingAudioPlayer> sample =
      wiring_.OpenMeetingSample ? wiring_.OpenMeetingSample() : nullptr;
  sample_ = sample;
  QVariantList blocks = Blocks(TourPage::Meeting);
  if (!sample) return blocks;
  if (wiring_.StartSampleTimer) wiring_.StartSampleTimer(this, [this] { PaintSample(); });
  PaintSample();
  blocks.prepend(Line(u"onboarding.tour.meeting.credit"_s));
  blocks.prepend(QVariantMap{{u"kind"_s, u"player"_s}});
  return blocks;
}

void OnboardingTourStep::ToggleSample() {
  const std::shared_ptr<MeetingAudioPlayer> sample = sample_.lock();
  if (!sample) return;
  if (sample->IsPlaying()) sample->Pause();
  else sample->Play();
  PaintSample();
}

void OnboardingTourStep::PaintSample() {
  const std::shared_ptr<MeetingAudioPlayer> sample = sample_.lock();
  if (!sample) return;
  const bool playing = sample->IsPlaying();
  page_->setProperty("sampleText", strings_.get_Item(playing ? u"onboarding.tour.meeting.pause"_s
                                                             : u"onboarding.tour.meeting.play"_s));
  const double length = sample->Length();
  page_->setProperty("sampleProgress", length > 0 ? std::clamp(sample->Position() / length, 0.0, 1.0) : 0.0);
}

QString OnboardingTourStep::Shortcut(const QString& action) const {
  const QString combo = wiring_.ShortcutFor ? wiring_.ShortcutFor(action) : QString();
  if (!combo.isEmpty()) return combo;
  return ComboStandIn::Text(strings_, wiring_.TakenShortcutFor ? wiring_.TakenShortcutFor(action) : QString());
}

QVariantMap OnboardingTourStep::Body(TourPage page) const {
  const QString key = u"onboarding.tour."_s + TourPageNames::RawName(page) + u".body"_s;
  return {{u"kind"_s, u"line"_s}, {u"text"_s, strings_.get_Item(key).arg(Shortcut(TourPageNames::ShortcutAction(page)))}};
}

QVariantMap OnboardingTourStep::Line(const QString& key) const {
  return {{u"kind"_s, u"line"_s}, {u"text"_s, strings_.get_Item(key)}};
}

QVariantList OnboardingTourStep::Blocks(TourPage page) const {
  switch (page) {
    case TourPage::Secretary:
      return {Body(page), TourField(u"field"_s, 190)};
    case TourPage::PasteLast:
      return {Body(page), Line(u"onboarding.tour.pasteLast.first"_s), TourField(u"field"_s, 80),
              Line(u"onboarding.tour.pasteLast.second"_s), TourField(u"field"_s, 80)};
    case TourPage::Hover:
      return {Body(page),
              QVariantMap{{u"kind"_s, u"sample"_s},
                          {u"text"_s, u"The quarterly forecast hinges on whether procurement can expedite the backlog "
                                      u"before the fiscal year wraps up."_s}},
              Line(u"onboarding.tour.hover.pin"_s)};
    case TourPage::AutoKeyboard:
      return {Body(page), TourField(u"smartField"_s, 120)};
    case TourPage::Meeting: {
      QVariantList blocks{Line(u"onboarding.tour.meeting.step1"_s), Line(u"onboarding.tour.meeting.step2"_s),
                          QVariantMap{{u"kind"_s, u"line"_s},
                                      {u"text"_s, strings_.get_Item(u"onboarding.tour.meeting.step3"_s)
                                                      .arg(Shortcut(u"meeting"_s), Shortcut(u"startStop"_s))}},
                          Line(u"onboarding.tour.meeting.step4"_s)};
      blocks.append(QVariantMap{{u"kind"_s, u"button"_s}, {u"text"_s, strings_.get_Item(u"onboarding.tour.openHistory"_s)}});
      return blocks;
    }
  }
  return {};
}
