#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQuick/QQuickItem>

#include <functional>
#include <memory>

#include "Foundation/Strings.h"


// The live demonstration above a slide's title: its view, and what stops it when the slide is
// left or the window closes.
class WhatsNewDemonstration {
 public:
  // The shell's answers: the display text of the combination bound to an action (empty when
  // none), and whether the smart keyboard is offered.
  struct Hooks {
    std::function<QString(const QString& action)> ShortcutFor;
    std::function<bool()> ShowsSmartKeyboard;
  };

  // `keeper` is what the view's controls talk to; it lives as long as the demonstration.
  WhatsNewDemonstration(QQuickItem* view, std::function<void()> stop = {}, std::shared_ptr<QObject> keeper = {});
  ~WhatsNewDemonstration();
  WhatsNewDemonstration(const WhatsNewDemonstration&) = delete;
  WhatsNewDemonstration& operator=(const WhatsNewDemonstration&) = delete;

  // None for a visual without a demonstration. A refused core call (CoreRefusedException) reaches
  // the caller.
  static std::unique_ptr<WhatsNewDemonstration> For(const QString& visual, const Strings& strings, const Hooks& hooks);

  QQuickItem* View() const { return view_.data(); }
  QObject* Keeper() const { return keeper_.get(); }
  // Runs the stop action once.
  void Stop();

 private:
  QPointer<QQuickItem> view_;
  std::function<void()> stop_;
  std::shared_ptr<QObject> keeper_;
  bool stopped_ = false;
};
