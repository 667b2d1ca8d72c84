#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QTimer>

#include <memory>
#include <optional>

#include "Foundation/Stores/PinnedFontStore.h"
#include "Foundation/Strings.h"
#include "Translation/PinnedSpokenState.h"
#include "Translation/Windows/HoverLanguagePickerBinding.h"
#include "Translation/Windows/PinnedWordPanel.h"

class QQuickItem;
class QQuickWindow;

// A pinned hover translation in a window of its own: the original and its translation in two
// panes, a word picked in either, speech buttons, and at the top the own-language text that the
// user can rewrite and have translated back. It translates nothing itself: it raises events the
// shell handles and is filled through its operations. UI thread only.
class PinnedTranslationWindow : public QObject {
  Q_OBJECT

 public:
  static constexpr int EditDelayMs = 700;

  explicit PinnedTranslationWindow(const Strings& strings, QObject* parent = nullptr);
  ~PinnedTranslationWindow() override;

  HoverLanguagePickerBinding& Pickers() { return *pickers_; }
  // A named element ("Original", "Translation", "Progress", "OwnLanguage", …); none for an
  // unknown name.
  QQuickItem* Element(const QString& name) const;
  QQuickWindow& Window() { return *window_; }

  void ShowDirection(const QString& from, const QString& to, bool autoPronounce);
  // The original pane quietly, then the translation pane.
  void Show(const QString& original, const QString& translation);
  void ShowTranslation(const QString& translation);
  void Translating();
  void Failed();
  QString OriginalText() const;
  QString TranslationText() const;
  // The thin bar that shows a refinement still running.
  void ShowRefining(bool running);
  void TranslatingWord(const QString& word);
  void ShowWord(const QString& word, const QString& translation);
  // The text in the word panel beside the window, made and shown on first use.
  void ShowAlternatives(const QString& text);
  // None before the first alternatives.
  PinnedWordPanel* WordPanel() const { return wordPanel_.get(); }
  // Makes the own-language check over the shell's translation of a short text.
  void WireCheck(PinnedSpokenState::Translator translate);
  // Starts the own-language check with the user's dictated text, or none to follow the
  // back-translations.
  void OpenCheck(const std::optional<QString>& spoken);
  void CheckDirectionChanged();
  // Judges a translation of the original pane's text.
  void RecordBackTranslation(const QString& text);
  // The replacement did not happen: the new text is on the clipboard for the user to paste, or
  // the clipboard could not take it either.
  void CopiedForReplacement();
  void CopyFailed();
  // Until the text of the own-language box has become the original (it is still being translated,
  // or could not be), the original pane holds the text a replacement would put back: the window
  // says why it refuses and answers yes.
  bool RefusesReplace();
  void Close();

 Q_SIGNALS:
  void DirectionChanged(const QString& from, const QString& to);
  void AddLanguageUnavailable();
  void RetryAsked(const QString& original);
  void OriginalEdited(const QString& original);
  void EditingStarted();
  void WordAsked(const QString& word);
  void TranslationWordAsked(const QString& word);
  void SpeakAsked(const QString& text);
  void AutoPronounceChanged(bool on);
  void ReplaceAsked();
  void Trouble(const QString& message);
  void Closed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private Q_SLOTS:
  void OnRetry();
  void OnRetranslate();
  void OnSpeak(const QString& pane);
  void OnSize(const QString& pane, int direction);
  void OnAutoPronounce(bool on);
  void OnOriginalEdited();
  void OnOwnEdited();
  void OnOriginalSelected();
  void OnTranslationSelected();

 private:
  void SetText(const QString& element, const QString& text);
  QString TextOf(const QString& element) const;
  void ApplySizes(const QMap<QString, double>& sizes);
  void SetOriginalQuietly(const QString& text);
  void SetOwnQuietly(const QString& text);
  void PickOriginalWord();
  void Spoken(QString text, std::chrono::milliseconds delay);
  void PlaceWordPanel();

  Strings strings_;
  std::unique_ptr<QQuickWindow> window_;
  QQuickItem* root_ = nullptr;
  std::unique_ptr<HoverLanguagePickerBinding> pickers_;
  PinnedFontStore fonts_;
  std::unique_ptr<PinnedSpokenState> spoken_;
  std::unique_ptr<PinnedWordPanel> wordPanel_;
  QString lastWord_;
  QTimer editTimer_;
  QTimer selectionTimer_;
  bool quietToggle_ = false;
  bool quietOriginal_ = false;
  // The original pane's text as last set or edited: the text box also reports a mere selection
  // as a change of its text, which is no edit.
  QString original_;
  bool quietOwn_ = false;
  bool closed_ = false;
};
