#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

// The process-wide events of the dictation microphone choice. Raised on the thread that saved,
// after the file was written; subscribe with a direct connection to hear them there, from any
// thread.
class DictationMicrophoneEvents : public QObject {
  Q_OBJECT

 Q_SIGNALS:
  void Changed();
};

// The user's choice of dictation microphone and its remember-target switch, in
// "dictation-microphone.json".
class DictationMicrophoneStore {
 public:
  struct Choice {
    std::optional<QString> Id;    // the input device's identifier; none when no device was chosen
    std::optional<QString> Name;  // its display name
    bool RememberTarget = true;
    bool operator==(const Choice&) const = default;
  };

  DictationMicrophoneStore();
  explicit DictationMicrophoneStore(QString path);

  static DictationMicrophoneEvents& Events();

  // The stored choice; the empty choice (none, none, true) when the file is missing or unreadable.
  Choice Load() const;
  // The stored choice to change and save again: the empty choice when there is no file, a damaged
  // one (set aside) or a root that is no object; a file that is there but cannot be read fails
  // with its StoreException, so that no change made over the empty choice replaces it.
  Choice Current() const;
  // Writes {"id", "name", "rememberTarget"}, then raises Changed; a failure reaches the
  // caller and raises nothing.
  void Save(const Choice& choice) const;
  // Deletes the file (input/output failures ignored), then raises Changed.
  void ResetToDefault() const;

 private:
  QString path_;
};
