#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QTimer>

#include <memory>

#include "Foundation/Strings.h"
#include "Translation/Windows/HoverLanguagePickerBinding.h"

class QQuickItem;
class QQuickWindow;

// A small floating translator: the user types or pastes words or phrase lines and reads their
// translation in the direction of its two pickers. It translates nothing itself: it asks when the
// input pauses or the user wants, and the shell answers. UI thread only.
class WordLookupWindow : public QObject {
  Q_OBJECT

 public:
  static constexpr int Width = 560;
  static constexpr int AskDelayMs = 500;

  explicit WordLookupWindow(const Strings& strings, QObject* parent = nullptr);
  ~WordLookupWindow() override;

  HoverLanguagePickerBinding& Pickers() { return *pickers_; }
  // A named element ("Input", "Output", "Hint", "Swap", …); none for an unknown name.
  QQuickItem* Element(const QString& name) const;
  QQuickWindow& Window() { return *window_; }

  // Puts the text into the output, clears the status and updates the hint line.
  void ShowTranslation(const QString& text);
  // The hint line from `Status` and the input.
  void UpdateStatus();
  // Asks for the input's translation when the direction is whole; the refresh button does this.
  void Ask();
  // Reverses the direction, carrying a translation into the input, and asks.
  void SwapLanguages();

  // A message of the shell's, shown in the hint line at the next `UpdateStatus`.
  QString Status;

 Q_SIGNALS:
  void Asked(const QString& text, const QString& from, const QString& to);
  void DirectionChanged(const QString& from, const QString& to);
  void Trouble(const QString& message);
  void AddLanguageUnavailable();
  void Closed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private Q_SLOTS:
  void OnInputEdited();
  void OnAsk();
  void OnSwap();

 private:
  QString Input() const;

  Strings strings_;
  std::unique_ptr<QQuickWindow> window_;
  QQuickItem* root_ = nullptr;
  std::unique_ptr<HoverLanguagePickerBinding> pickers_;
  QTimer askTimer_;
};
