#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>

#include "Foundation/Strings.h"

class QQuickItem;
class QQuickWindow;

// Offers to record a meeting the program has just noticed. It answers at most once: Start or
// Decline, and a window closed any other way (its title bar, the shell) answers neither. UI thread
// only; the shell places and shows it.
class MeetingSuggestionWindow : public QObject {
  Q_OBJECT

 public:
  static constexpr int Width = 380;

  MeetingSuggestionWindow(const Strings& strings, const QString& name, QObject* parent = nullptr);
  ~MeetingSuggestionWindow() override;

  // A named element ("Headline", "Message", "Decline", "Start"); none for an unknown name.
  QQuickItem* Element(const QString& name) const;
  QQuickWindow& Window() { return *window_; }

 Q_SIGNALS:
  void Started();
  void Declined();
  void Closed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private Q_SLOTS:
  void OnStart();
  void OnDecline();

 private:
  void Answer(bool start);

  Strings strings_;
  std::unique_ptr<QQuickWindow> window_;
  QQuickItem* root_ = nullptr;
  bool answered_ = false;
};
