#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "Foundation/Strings.h"
#include "Translation/PinnedSource.h"
#include "Windows/WindowsClipboard.h"

class DictationTranslator;
class HoverRefiner;
class HoverPanelWindow;
class UiaTextReader;

// Translates the text under the mouse pointer (or the copied selection, or on an explicit request
// the clipboard) and shows it in the hover panel. One run at a time, on a pool task; reading,
// copying and showing run on the UI thread through the post function. The shell makes a run stale
// by raising `Generation`, and redirects a running one through the redirect fields.
class HoverTranslation : public QObject, public std::enable_shared_from_this<HoverTranslation> {
  Q_OBJECT

 public:
  using Post = std::function<void(std::function<void()>)>;
  using PanelFunction = std::function<HoverPanelWindow*()>;
  // Collaborators that have defaults.
  struct Choices {
    // From the detected language (or none) to the target code.
    std::function<QString(const std::optional<QString>&)> Target;
    // From the text to the configured source code.
    std::function<QString(const QString&)> Source;
    std::shared_ptr<WindowsClipboard> Clipboard;
    // The user's selected translation languages.
    std::function<QStringList()> Languages;
    // Present only while the user has the local model improve hover translations.
    std::shared_ptr<HoverRefiner> Refiner;
  };

  // The reader and the translator must outlive every run; a run keeps the feature itself alive
  // (it is held by a shared pointer) until its final show on the UI thread.
  HoverTranslation(UiaTextReader* reader, DictationTranslator* translator, const Strings& strings, Post post,
                   PanelFunction panel, Choices choices = {});

  // Starts a run at a screen point unless one is under way; returns at once. An explicit run
  // reads the clipboard when nothing else gave a text.
  void ShowUnderCursor(double x, double y, bool explicitRun);
  // A direction chosen while a run is under way: that run translates its text again in it.
  void Redirect(const QString& from, const QString& to);

  std::atomic<std::int32_t> SettleMilliseconds{0};
  std::atomic<std::int32_t> Generation{0};
  std::atomic<bool> Busy{false};
  // The base translation is shown and the refiner is working; UI thread.
  bool Refining = false;

  // What the panel showed last; UI thread.
  QString LastSource;
  QString LastTranslation;
  QString LastFailure;
  std::optional<QString> LastDetected;
  std::optional<PinnedSource> LastPin;
  std::int64_t LastSequence = 0;

 Q_SIGNALS:
  // The panel shows a run's text.
  void Shown();
  // A run succeeded: the user-perceived characters of its source, the direction and how long the
  // translation took.
  void Translated(int characters, const QString& source, const QString& target, qint64 milliseconds);
  // The copy of a selection could not give the user's clipboard content back; from the run's thread.
  void ClipboardNotGivenBack();

 private:
  struct Run;
  void Perform(const std::shared_ptr<Run>& run);
  void ReadAtPointer(const std::shared_ptr<Run>& run, bool wake);
  QString CopySelection();
  QString FromClipboard();
  void Translate(Run& run, const QString& source, const QString& target);
  // Shows the base translation, then asks the refiner; the refined text or the reason it was not
  // taken goes into the run.
  void Refine(const std::shared_ptr<Run>& run);
  QString FailureText(const QString& reason, const QString& source, const QString& target);
  void FinalShow(const std::shared_ptr<Run>& run);
  // The base translation while the refiner works; UI thread.
  void ShowBase(const std::shared_ptr<Run>& run, const QString& base);
  void Remember(const Run& run, const QString& translation);
  // Runs the action on the UI thread and waits at most 5 s for it; false when it did not finish.
  bool OnUiThread(std::function<void()> action);

  UiaTextReader* reader_;
  DictationTranslator* translator_;
  Strings strings_;
  Post post_;
  PanelFunction panel_;
  Choices choices_;
  std::mutex redirectLock_;
  std::optional<std::pair<QString, QString>> redirect_;
};
