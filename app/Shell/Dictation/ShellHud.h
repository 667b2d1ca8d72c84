#pragma once

#include <QtCore/QString>

#include <functional>
#include <memory>

#include "Foundation/Strings.h"
#include "Shell/Dictation/ShellHudChoices.h"

class DictationHudWindow;
class QObject;
class QScreen;

// The shell's dictation HUD: made with its choices and wired to the shell, and placed on the
// screen under the cursor. UI thread only.
namespace ShellHud {

// What the HUD's controls reach in the shell.
struct Wiring {
  ShellHudChoices Choices;
  // Subscribes an action to changes of the chosen translation languages for as long as `context`
  // lives; nothing while they are not in this program.
  std::function<void(QObject* context, std::function<void()>)> WatchLanguages = [](QObject*, std::function<void()>) {};
  std::function<void(double seconds)> RetunePause = [](double) {};
  std::function<void(double width)> RememberWidth = [](double) {};
  std::function<void()> ShowSecretaryChoices = [] {};
  std::function<bool()> SecretaryRuns = [] { return false; };
  std::function<void(const QString& reason)> StopSecretary = [](const QString&) {};
  std::function<void(const QString& role)> OnAction = [](const QString&) {};
  // A dictation warms up or records.
  std::function<bool()> DictationRuns = [] { return false; };
  // Closes the capsule on what it shows now: a flashed message, or a run's recognition.
  std::function<void()> Dismiss = [] {};
  std::function<void(const QString& section)> OpenSettingsSection = [](const QString&) {};
  // The HUD's mode chooser.
  std::function<void(const QString& mode)> ChooseMode = [](const QString&) {};
  // The session's current press is a translated one.
  std::function<bool()> TranslatedPress = [] { return false; };
};

// A new HUD window with its controls wired and its choices shown; a failure to build the choices
// is logged and the window comes without them.
std::unique_ptr<DictationHudWindow> MakeHud(const Strings& texts, const Wiring& wiring);
// On the working area of the screen under the cursor, else the primary screen; errors are ignored.
void PlaceHud(DictationHudWindow* hud);
// Places the HUD on that screen's working area; a HUD that cannot be placed stays where it is.
void PlaceHudOn(DictationHudWindow& hud, const QScreen& screen);

}  // namespace ShellHud
