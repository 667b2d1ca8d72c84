#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>

#include <functional>
#include <memory>
#include <optional>

#include "Foundation/Strings.h"
#include "Onboarding/TourPager.h"

class MeetingAudioPlayer;
class QQuickItem;

// The tour step's page over the window's pager: the counter, the current page's title and
// blocks, and the buttons that move through the pages. The page owns this object.
class OnboardingTourStep : public QObject {
  Q_OBJECT
 public:
  struct Wiring {
    // The shell's key combination for an action; empty when none is bound.
    std::function<QString(const QString& action)> ShortcutFor;
    // The label of the action's combination when another program holds it, empty otherwise.
    std::function<QString(const QString& action)> TakenShortcutFor;
    // Opens the history from the meeting page; none: its button does nothing.
    std::function<void()> OpenHistory;
    // Opens the meeting page's sample recording; none, or no player: the page has no sample row.
    std::function<std::shared_ptr<MeetingAudioPlayer>()> OpenMeetingSample;
    // Starts the ticks that repaint the sample's row while `context` lives, replacing earlier ones.
    std::function<void(QObject* context, std::function<void()> tick)> StartSampleTimer;
    // Stops the ticks and closes the sample.
    std::function<void()> StopMeetingSample;
  };

  OnboardingTourStep(const Strings& strings, TourPager& pager, Wiring wiring);

  QQuickItem* Page() const { return page_; }
  // The blocks of one page, as the page draws them; the meeting page's sample not included.
  QVariantList Blocks(TourPage page) const;

 private Q_SLOTS:
  void SkipAll();
  void Skip();
  void Next();
  void OpenHistory();
  // The sample row's button: plays while paused, pauses while playing.
  void ToggleSample();

 private:
  void Repaint();
  // The meeting page's blocks; opens its sample first.
  QVariantList MeetingBlocks();
  void PaintSample();
  QString Shortcut(const QString& action) const;
  QVariantMap Body(TourPage page) const;
  QVariantMap Line(const QString& key) const;

  Strings strings_;
  TourPager& pager_;
  Wiring wiring_;
  QQuickItem* page_ = nullptr;
  std::optional<TourPage> painted_;
  std::weak_ptr<MeetingAudioPlayer> sample_;
};
