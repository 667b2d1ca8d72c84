#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QTimer>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

#include "Foundation/Stores/PhrasePresetStore.h"
#include "Foundation/Strings.h"
#include "Translation/Windows/HoverLanguagePickerBinding.h"

class QQuickItem;
class QQuickWindow;

// A small floating translator: the user types or pastes words or phrase lines and reads their
// translation in the direction of its two pickers. It translates nothing itself: it asks when the
// input pauses or the user wants, and the shell answers. It keeps the user's saved phrases to
// load again. UI thread only.
class WordLookupWindow : public QObject {
  Q_OBJECT

 public:
  static constexpr int Width = 560;
  static constexpr int AskDelayMs = 500;

  // The questions of the presets row, over the window; the modal question windows by default.
  struct Questions {
    // Title, confirm and cancel texts; the trimmed name, or none.
    std::function<QCoro::Task<std::optional<QString>>(QString title, QString confirmText, QString cancelText)> AskName;
    // Title, message and confirm texts; yes when confirmed.
    std::function<QCoro::Task<bool>(QString title, QString message, QString confirmText)> Confirm;
  };

  explicit WordLookupWindow(const Strings& strings, PhrasePresetStore presets = PhrasePresetStore(), Questions questions = {},
                            QObject* parent = nullptr);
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
  // Reads the saved phrases again and selects the one with the id, or the first.
  void ReloadPresets(const std::optional<QString>& id = std::nullopt);
  // Shows the selected phrase's direction and text, and asks.
  void LoadPreset();
  // Saves the input under a name the user gives; a name in use, whatever its case, is replaced
  // when the user agrees. A blank input saves nothing.
  QCoro::Task<void> SavePresetAsync();
  // Deletes the selected phrase when the user agrees.
  QCoro::Task<void> DeletePresetAsync();

  // A message of the shell's, shown in the hint line at the next `UpdateStatus`.
  QString Status;

 Q_SIGNALS:
  void Asked(const QString& text, const QString& from, const QString& to);
  // The user gave the window a direction: picked, swapped or loaded with a phrase.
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
  void OnLoad();
  void OnSave();
  void OnDelete();

 private:
  QString Input() const;
  // Raises `DirectionChanged` with the pickers' direction when it is whole.
  void AnnounceDirection();
  // The pickers' direction; none while a side is missing or both are the same language.
  std::optional<CoreBridge::LanguageDirection> WholeDirection() const;
  std::optional<PhrasePreset> Selected() const;
  QString Text(const char* key) const { return strings_.get_Item(QString::fromLatin1(key)); }

  Strings strings_;
  std::unique_ptr<QQuickWindow> window_;
  QQuickItem* root_ = nullptr;
  std::unique_ptr<HoverLanguagePickerBinding> pickers_;
  QTimer askTimer_;
  PhrasePresetStore store_;
  Questions questions_;
  QList<PhrasePreset> presets_;
};
