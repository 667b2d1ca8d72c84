#pragma once

#include <QtCore/QObject>
#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtCore/QString>

#include <memory>

#include "Foundation/CoreBridge/TranslationLanguagesAndReadiness.h"
#include "Foundation/Strings.h"
#include "Translation/Windows/HoverLanguagePickerBinding.h"

class QQuickItem;
class QQuickWindow;

// The small borderless panel beside the pointer that shows a hover translation: the pickers, the
// original, the detected source, the improvement switch, the translation, the note when the
// improvement was not applied, and refresh, pin and close. It only raises events; the shell and
// the hover flow fill it. UI thread only.
class HoverPanelWindow : public QObject {
  Q_OBJECT

 public:
  static constexpr int Width = 420;

  explicit HoverPanelWindow(const Strings& strings, QObject* parent = nullptr);
  ~HoverPanelWindow() override;

  HoverLanguagePickerBinding& Pickers() { return *pickers_; }
  // A named element of the panel ("OriginalLabel", "ImproveAi", "Translation", …); none for an
  // unknown name.
  QQuickItem* Element(const QString& name) const;

  // The original text, set by the hover flow before `Show`.
  void ShowOriginal(const QString& text);
  // The improvement switch, set by the shell from the hover settings.
  void SetImproveAi(bool on);
  // Fills the translation and the note, places the panel beside the pointer and shows it above
  // every other window. The panel never takes the focus: the application under the pointer keeps
  // it.
  void Show(const QString& translation, bool showNote, const QString& reason);
  // The detected-language line for a detected code; hidden for an empty one.
  void ShowDetectedSource(const QString& detected, const QString& target);
  void Unpin();
  // What a click on the pin button does.
  void PinForTools();
  bool Pinned() const { return pinned_; }
  // Whether the point (physical pixels) lies on the visible panel, edges included.
  bool Covers(double x, double y) const;
  bool IsVisible() const;
  QQuickWindow& Window() { return *window_; }

  // The direction the translation windows start from: the core's default hover direction; two
  // empty codes when it cannot be read.
  static CoreBridge::LanguageDirection DefaultDirection();
  // The panel's top left for a panel of `size` pixels at the pointer, within `area`: 16 pixels
  // below and right of the pointer, held inside the area, a panel larger than it on its left or top.
  static QPoint Placement(QSize size, QPoint pointer, QRect area);

 public Q_SLOTS:
  void Hide();

 Q_SIGNALS:
  void AiChanged(bool on);
  void DirectionChanged(const QString& from, const QString& to);
  void AddLanguageUnavailable();
  void RefreshAsked();
  void PinAsked(bool pinned);

 private Q_SLOTS:
  void OnPinClicked();
  void OnAiToggled(bool on);

 private:
  void PlaceNearPointer();
  QSize PixelSize() const;

  Strings strings_;
  std::unique_ptr<QQuickWindow> window_;
  QQuickItem* root_ = nullptr;
  std::unique_ptr<HoverLanguagePickerBinding> pickers_;
  bool pinned_ = false;
};
