#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>

#include <functional>
#include <optional>

#include "Foundation/Strings.h"
#include "Onboarding/TourPager.h"

class QQuickItem;

// The tour step's page over the window's pager: the counter, the current page's title and
// blocks, and the buttons that move through the pages. The page owns this object.
class OnboardingTourStep : public QObject {
  Q_OBJECT
 public:
  struct Wiring {
    // The shell's key combination for an action; empty when none is bound.
    std::function<QString(const QString& action)> ShortcutFor;
    // Opens the history from the meeting page; none: its button does nothing.
    std::function<void()> OpenHistory;
  };

  OnboardingTourStep(const Strings& strings, TourPager& pager, Wiring wiring);

  QQuickItem* Page() const { return page_; }
  // The blocks of one page, as the page draws them.
  QVariantList Blocks(TourPage page) const;

 private Q_SLOTS:
  void SkipAll();
  void Skip();
  void Next();
  void OpenHistory();

 private:
  void Repaint();
  QString Shortcut(const QString& action) const;
  QVariantMap Body(TourPage page) const;
  QVariantMap Line(const QString& key) const;

  Strings strings_;
  TourPager& pager_;
  Wiring wiring_;
  QQuickItem* page_ = nullptr;
};
