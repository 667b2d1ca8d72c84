#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

#include "Foundation/CoreSettingsFile.h"

// The process-wide events of the smart keyboard settings. Raised on the thread that saved, after
// the file was written; subscribe with a direct connection to hear them there, from any thread.
class AutoKeyboardEvents : public QObject {
  Q_OBJECT

 Q_SIGNALS:
  // The settings as decoded after a save.
  void Changed(const QString& settings);
  // The saved file's path and the settings as decoded.
  void FileChanged(const QString& path, const QString& settings);
};

// The smart keyboard's settings in "autokeyboard.json", in the core's canonical form. A file the
// core cannot decode is set aside as ".broken" and the default used. The virtual-machine
// applications are added once per data folder to a list of excluded applications the user never
// changed; an empty marker file beside the settings ("<path>.vm-exclusions") records that the step
// is done.
class AutoKeyboardStore {
 public:
  AutoKeyboardStore();
  explicit AutoKeyboardStore(QString path);

  static AutoKeyboardEvents& Events();
  // The applications the smart keyboard leaves alone by default, in their order.
  static const QStringList& DefaultExcludedApps();
  // The virtual-machine applications among them, in their order.
  static const QStringList& VirtualMachineApps();

  // The decoded settings, or the core's default. A file that cannot be checked or read fails as an
  // I/O failure naming it.
  QString Load();
  // Clamps, encodes and stores the settings, marks the virtual-machine step done and raises
  // Changed, then FileChanged. An empty text and every failure of the settings file reach the
  // caller, and then nothing is raised.
  void Save(const QString& canonicalJson) const;
  QString SetAside() const { return file_.SetAside(); }
  const std::optional<QString>& SetAsideBrokenFile() const { return file_.SetAsideBrokenFile(); }

  // Writes the empty marker unless it exists; file failures reach the caller.
  void MarkVirtualMachinesHandled() const;
  // Whether `path` names this store's file: both made full paths, compared without regard to case.
  bool IsFile(const QString& path) const;

 private:
  QString path_;
  CoreSettingsFile file_;
};
