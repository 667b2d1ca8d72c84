#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "Foundation/Stores/WhatsNewStore.h"
#include "WhatsNew/WhatsNewRelease.h"

// The what's-new deck of one start: the slides this program can show, the page on screen, and the
// one launch decision. Whether to show and how an action moves the page are the core's rules;
// its refusals (CoreRefusedException) reach the caller.
class WhatsNewSession : public QObject {
  Q_OBJECT

 public:
  // No release: an empty deck, finished at once.
  WhatsNewSession(std::optional<WhatsNewRelease> release, QString currentBuild, WhatsNewStore store,
                  bool smartKeyboardOffered, QObject* parent = nullptr);

  // Whether the deck is to be shown now; remembers the release as seen whenever the core says
  // so. Decides once: a later call answers false and asks nothing.
  bool Prepare(bool isExistingInstallation, bool onboardingOpen);
  // "next", "previous", "skip", "skipAll" or "close"; ignored once finished.
  void Send(const QString& action);

  const WhatsNewSlide* Current() const;
  std::int32_t Index() const { return index_; }
  bool IsFinished() const { return finished_; }
  bool SmartKeyboardOffered() const { return smartKeyboardOffered_; }
  std::int32_t SlideCount() const { return static_cast<std::int32_t>(slides_.size()); }

 Q_SIGNALS:
  void Changed();
  void Finished();

 private:
  std::optional<QString> releaseBuild_;
  QString currentBuild_;
  WhatsNewStore store_;
  bool smartKeyboardOffered_;
  std::vector<WhatsNewSlide> slides_;
  std::int32_t index_ = 0;
  bool finished_ = false;
  bool prepared_ = false;
};
