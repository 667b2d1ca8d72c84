#include "WhatsNew/WhatsNewSession.h"

#include "Foundation/CoreBridge/WhatsNew.h"

WhatsNewSession::WhatsNewSession(std::optional<WhatsNewRelease> release, QString currentBuild, WhatsNewStore store,
                                 bool smartKeyboardOffered, QObject* parent)
    : QObject(parent),
      currentBuild_(std::move(currentBuild)),
      store_(std::move(store)),
      smartKeyboardOffered_(smartKeyboardOffered) {
  if (release) {
    releaseBuild_ = release->Build;
    for (WhatsNewSlide& slide : release->Slides) {
      if (smartKeyboardOffered_ || !slide.RequiresSmartKeyboard) slides_.push_back(std::move(slide));
    }
  }
  const CoreBridge::WhatsNewPageRecord first = CoreBridge::WhatsNewPage(0, SlideCount(), QStringLiteral("start"));
  index_ = first.Index;
  finished_ = first.IsFinished;
}

bool WhatsNewSession::Prepare(bool isExistingInstallation, bool onboardingOpen) {
  if (prepared_) return false;
  prepared_ = true;
  // The wrapper sends a null text as JSON null.
  const CoreBridge::WhatsNewLaunchRecord decision =
      CoreBridge::WhatsNewLaunch(currentBuild_, releaseBuild_.value_or(QString()), store_.LastSeenBuild().value_or(QString()),
                                 isExistingInstallation, onboardingOpen, SlideCount());
  store_.Remember(decision.LastSeenBuild);
  return decision.ShouldShow;
}

void WhatsNewSession::Send(const QString& action) {
  if (finished_) return;
  const CoreBridge::WhatsNewPageRecord moved = CoreBridge::WhatsNewPage(index_, SlideCount(), action);
  index_ = moved.Index;
  finished_ = moved.IsFinished;
  if (finished_) {
    Q_EMIT Finished();
  } else {
    Q_EMIT Changed();
  }
}

const WhatsNewSlide* WhatsNewSession::Current() const {
  if (index_ < 0 || index_ >= SlideCount()) return nullptr;
  return &slides_[static_cast<std::size_t>(index_)];
}
