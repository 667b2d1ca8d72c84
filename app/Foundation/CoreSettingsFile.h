#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <exception>
#include <functional>
#include <optional>

// The process-wide event of every settings file the core keeps. Raised on the thread that saved,
// after the file was written.
class SettingsFileEvents : public QObject {
  Q_OBJECT

 Q_SIGNALS:
  // The saved file's path.
  void Saved(const QString& path);
};

// A feature's settings file whose canonical text the core keeps: the core gives the default, reads a
// stored text tolerantly (decode), normalises an edited one strictly (clamp) and gives the text to
// store (encode). Every Load decodes the file's text afresh (the read itself goes to the disk once
// per change), every Save replaces the file. A damaged file (not a regular file, too large, not
// UTF-8 or not JSON) is set aside whatever the kind, and the default used.
class CoreSettingsFile {
 public:
  // The feature's family of core entries. A family without clamp stores whatever encode gives.
  struct Family {
    std::function<QString()> Default;
    std::function<QString(const QString&)> Decode;
    std::function<QString(const QString&)> Clamp;
    std::function<QString(const QString&)> Encode;
  };

  // What a file does that the core refuses to decode.
  enum class Refused {
    // Moved to its path followed by ".broken" and the default used; a failure to check or read the
    // file (other than damage) reaches the caller as an I/O failure that names the file.
    SetAside,
    // Left in place and the default used; so are failures to read it other than damage.
    KeepInPlace,
  };

  // A store names the leading fields that differ from the defaults.
  struct Kind {
    Kind(Family core, QString temporarySuffix, Refused onRefused = Refused::SetAside,
         QString unreadable = QStringLiteral("настройки «%1» не читаются: "), bool requiresText = true,
         std::function<QString(const QString&)> afterDecode = {})
        : Core(std::move(core)),
          TemporarySuffix(std::move(temporarySuffix)),
          OnRefused(onRefused),
          Unreadable(std::move(unreadable)),
          RequiresText(requiresText),
          AfterDecode(std::move(afterDecode)) {}
    Family Core;
    QString TemporarySuffix;  // ".tmp" or ".new"
    Refused OnRefused;
    // The I/O failure's message with %1 for the path, followed by the cause's message.
    QString Unreadable;
    // Whether Save refuses a null or empty text before anything is written.
    bool RequiresText;
    // What Load does further with a stored file it decoded; neither a default nor a set-aside file
    // pass here.
    std::function<QString(const QString&)> AfterDecode;
  };

  CoreSettingsFile(QString path, Kind kind);

  static SettingsFileEvents& Events();

  const QString& Path() const { return path_; }

  // The decoded settings, or the default for a missing or refused file.
  QString Load();
  // Normalises the text through the core and writes it through the temporary file, then raises
  // Saved; answers the written text. Failures reach the caller and leave the old file, and then
  // nothing is raised.
  QString Save(const QString& canonicalJson) const;

  // Moves the file to its path followed by ".broken"; answers that path or why the move failed.
  QString SetAside() const;
  // Raises the I/O failure that names the file, with the cause nested; only inside a handler of
  // the cause.
  [[noreturn]] void ThrowUnreadable(const std::exception& cause) const;

  // The path the refused file was moved to, or the reason the move failed, since this object's last
  // set-aside; none until one happened.
  const std::optional<QString>& SetAsideBrokenFile() const { return setAsideBrokenFile_; }

 private:
  QString path_;
  Kind kind_;
  std::optional<QString> setAsideBrokenFile_;
};
