/*
 * Builds the capsule HUD window, connects its controls to the shell's callbacks and places it on a
 * screen. MakeHud creates the window, gives its view the languages model, wires the signals and
 * then fills in the choices, so a failure in that last step still leaves working controls. Each
 * control's signal ends in a callback of the Wiring, while the current style, target and chips are
 * read back through its Choices. PlaceHud picks the screen and hands it to PlaceHudOn, which does
 * the positioning.
 */
#include "Shell/Dictation/ShellHud.h"

#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include "Foundation/AppLog.h"
#include "Hud/DictationHudWindow.h"
#include "Hud/HudLanguageChips.h"
#include "Speech/FailureTypeName.h"
#include "Windows/DisplayFacts.h"

namespace ShellHud {

namespace {

// screenAt gives null when the cursor's point lies on no screen, so that case falls through to the
// primary screen just as a thrown error does. The result can still be null when there is no screen
// at all, which PlaceHud checks.
QScreen* ScreenUnderCursor() {
  try {
    const CoreBridge::Point cursor = Screen::CursorPosition();
    if (QScreen* screen = QGuiApplication::screenAt(QPoint(static_cast<int>(cursor.X), static_cast<int>(cursor.Y)))) {
      return screen;
    }
  } catch (const std::exception&) {
    // The primary screen, then.
  }
  return QGuiApplication::primaryScreen();
}

// The lambdas capture the whole wiring by value, so the caller's Wiring may go away after MakeHud
// returns. The view or the window is the context object of each connection, which ends it when
// that object is destroyed.
void Wire(DictationHudWindow& hud, const Wiring& with) {
  DictationHudView* view = &hud.View();
  QObject::connect(view, &DictationHudView::PauseChosen, view, with.RetunePause);
  QObject::connect(&hud, &DictationHudWindow::WidthChosen, &hud, with.RememberWidth);
  // The language watcher is a plain callback, not a connection, so the guarded pointer covers a
  // call that comes after the view is gone. The refresh is queued, so it runs later on the view's
  // thread rather than inside the notification.
  QPointer<DictationHudView> alive(view);
  with.WatchLanguages(view, [alive, refresh = with.ShowSecretaryChoices] {
    if (alive) QMetaObject::invokeMethod(alive, refresh, Qt::QueuedConnection);
  });
  // The stop button stops a running dictation; with none running it closes the capsule, since the
  // dictation action would begin a new one.
  QObject::connect(view, &DictationHudView::StopAsked, view, [with] {
    // A secretary run is asked about first, so it is the one stopped when both report running.
    if (with.SecretaryRuns()) {
      with.StopSecretary(QStringLiteral("cross"));
    } else if (with.DictationRuns()) {
      with.OnAction(QStringLiteral("plainDictation"));
    } else {
      with.Dismiss();
    }
  });
  // The term presets live in the dictation section.
  QObject::connect(view, &DictationHudView::TermPresetsAsked, view,
                   [with] { with.OpenSettingsSection(QStringLiteral("dictation")); });
  QObject::connect(view, &DictationHudView::StyleChosen, view, [with](const QString& style) {
    with.Choices.RememberStyle(style);
    AppLog::Note(QStringLiteral("выбран стиль: ") + style);
  });
  QObject::connect(view, &DictationHudView::TargetChosen, view, [with](const QString& target) {
    // Stored before the refresh, which can then read the new target.
    with.Choices.RememberTarget(target);
    with.ShowSecretaryChoices();
    AppLog::Note(QStringLiteral("выбран язык перевода: ") + target);
  });
  QObject::connect(view, &DictationHudView::ModeChosen, view, with.ChooseMode);
}

void ShowChoices(DictationHudView& view, const Wiring& with) {
  const ShellHudChoices& choices = with.Choices;
  const std::vector<HudLanguageChips::Chip> chips = choices.LanguageChips();
  const QString stored = choices.StoredTarget();
  // The stored target is selected if a chip carries it, otherwise the first chip. With chips "en"
  // and "de", a stored "de" selects "de", a stored "fr" selects "en", and no chips give an empty
  // selection.
  QString selected = chips.empty() ? QString() : chips.front().Code;
  for (const HudLanguageChips::Chip& chip : chips) {
    if (chip.Code == stored) selected = stored;
  }
  view.ShowChoices(choices.ShownPresets(), choices.StoredStyle(), chips, selected);
  view.ShowMode(with.TranslatedPress() ? QStringLiteral("translatedDictation") : QStringLiteral("plainDictation"));
}

}  // namespace

std::unique_ptr<DictationHudWindow> MakeHud(const Strings& texts, const Wiring& wiring) {
  auto hud = std::make_unique<DictationHudWindow>(texts);
  hud->View().LanguagesModel = wiring.Choices.LanguagesModel;
  Wire(*hud, wiring);
  try {
    ShowChoices(hud->View(), wiring);
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("переключатели плашки не собрались: ") + FailureTypeName(failure) + QStringLiteral(": ") +
                 QString::fromUtf8(failure.what()));
  }
  return hud;
}

void PlaceHud(DictationHudWindow* hud) {
  if (hud == nullptr) return;
  if (const QScreen* screen = ScreenUnderCursor()) PlaceHudOn(*hud, *screen);
}

void PlaceHudOn(DictationHudWindow& hud, const QScreen& screen) {
  try {
    // The available geometry leaves out areas the desktop reserves, such as the taskbar.
    const QRect area = screen.availableGeometry();
    hud.PlaceOn(Frame{static_cast<double>(area.x()), static_cast<double>(area.y()), static_cast<double>(area.width()),
                      static_cast<double>(area.height())});
  } catch (const std::exception&) {
    // A HUD that cannot be placed stays where it is.
  }
}

}  // namespace ShellHud
