/*
 * Runs four overlay checks on a live shell (tray menu, dictation plate, hover panel, subtitles)
 * and writes what they read to the endurance report. Each public check prints a heading, triggers
 * its surface through the shell and returns to the event loop; a one-shot timer later calls the
 * matching Measure function. For the plate, the panel and the subtitles, `--clean` starts a
 * snapshot series instead of the measurement, which would itself drive the surface and change what
 * is on screen. Windows are looked up again when they are needed, because one may be missing or
 * gone by the time a timer fires.
 */
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <algorithm>
#include <cstdint>

#include "CommandLine/EnduranceRun.h"
#include "CommandLine/EnduranceSurfaceChecks.h"
#include "CommandLine/SurfaceSnapshot.h"
#include "Hud/DictationHudView.h"
#include "Hud/DictationHudWindow.h"
#include "Shell/AppShell.h"
#include "Speech/RecognitionModelInstaller.h"
#include "Subtitles/Windows/SubtitlesWindow.h"
#include "Subtitles/Windows/TranscriptionCompactWindow.h"
#include "Translation/Windows/HoverPanelWindow.h"
#include "Translation/Windows/PinnedTranslationWindow.h"
#include "Translation/Windows/WordLookupWindow.h"
#include "Windows/Win32/NativeMethods.h"

namespace {

using EnduranceSurfaceChecks::LookedAt;

// A look that yields no surface becomes a null window, so a caller has one null to test for.
template <class Surface>
QWindow* WindowOfLook(const std::function<Surface*()>& look) {
  Surface* surface = LookedAt(look);
  return surface != nullptr ? &surface->Window() : nullptr;
}

// A series' getter of a looked-at window; none once the shell is gone.
template <class Surface>
EnduranceRun::WindowGetter SeriesWindow(AppShell& shell, std::function<Surface*()> ShellLooks::*look) {
  // The getter holds a QPointer, which turns null when the shell is destroyed, and a pointer to
  // the member rather than a window. Each call thus finds the window that exists at that moment,
  // also one opened after the series began.
  return [alive = QPointer<AppShell>(&shell), look]() -> QWindow* {
    return alive ? WindowOfLook((alive->Looks()).*look) : nullptr;
  };
}

QString ItemSize(const QQuickItem& item, bool wanted) {
  const double width = wanted ? item.implicitWidth() : item.width();
  const double height = wanted ? item.implicitHeight() : item.height();
  return QString::number(qRound(width)) + QStringLiteral("×") + QString::number(qRound(height));
}

// The screen is captured by native handle, so a window without one gets a text saying so in place
// of a snapshot result.
QString ScreenSnapshot(QWindow& window, const QString& path) {
  const HWND handle = NativeMethods::WindowHandleOf(window);
  return handle != nullptr ? SurfaceSnapshot::TakeFromScreen(handle, path) : QStringLiteral("дескриптора нет");
}

void MeasureMenu(AppShell& shell) {
  // Asked for again here, because the menu may have gone in the three seconds since it was shown.
  TrayMenuWindow* menu = shell.OwnMenu();
  if (menu == nullptr) {
    EnduranceRun::Line(QStringLiteral("показать не вышло"), QStringLiteral("окна меню нет"));
    return;
  }
  QQuickWindow& window = menu->Window();
  EnduranceRun::Line(QStringLiteral("Avalonia считает видимым"), window.isVisible());
  EnduranceRun::Line(QStringLiteral("размер окна"), EnduranceRun::Size(window));
  // frameGeometry includes any frame the window system adds, so this can exceed the size on the
  // line before.
  EnduranceRun::Line(QStringLiteral("границы окна"), QString::number(window.frameGeometry().width()) + QStringLiteral("×") +
                                                         QString::number(window.frameGeometry().height()));
  QQuickItem* panel = nullptr;
  // Only direct children of the content item are searched, and the last match wins. If none
  // matches, `panel` stays null: the two panel size lines are left out and the row figures below
  // read 0.
  for (QQuickItem* item : window.contentItem()->childItems()) {
    if (item->objectName() == QStringLiteral("Root")) panel = item;
  }
  if (panel != nullptr) {
    EnduranceRun::Line(QStringLiteral("панель внутри"), ItemSize(*panel, false));
    EnduranceRun::Line(QStringLiteral("панель хочет"), ItemSize(*panel, true));
  }
  EnduranceRun::Line(QStringLiteral("масштаб"), QLocale::system().toString(window.devicePixelRatio()));
  EnduranceRun::Line(QStringLiteral("строк в меню"),
                     static_cast<long long>(panel != nullptr ? panel->property("rows").toList().size() : 0));
  // The row panel: the column inside the menu's background.
  QQuickItem* background = panel != nullptr ? panel->childItems().value(0) : nullptr;
  // value(0) gives null for an empty list, so a missing level of the item tree ends in a height of
  // 0, not in an access past the end.
  QQuickItem* rows = background != nullptr ? background->childItems().value(0) : nullptr;
  EnduranceRun::Line(QStringLiteral("панель строк"),
                     QString::number(rows != nullptr ? qRound(rows->height()) : 0) + QStringLiteral(" высотой"));
  EnduranceRun::Line(QStringLiteral("состав"), menu->RowsReport());
  // Both snapshots share this base name and differ only in the ending, which keeps the window's
  // own picture and the screen's picture of it together.
  const QString base = EnduranceRun::Base(QStringLiteral("menu"));
  EnduranceRun::Line(QStringLiteral("снимок"), EnduranceRun::Snapshot(&window, base + QStringLiteral(".bmp")));
  EnduranceRun::Line(QStringLiteral("снимок с экрана"), ScreenSnapshot(window, base + QStringLiteral(".screen.bmp")));
}

// Reads the plate, pokes it and reads it again: first the counter around ShowInsertedCount, then
// the mode around OnMode. The snapshot comes last and therefore shows the plate after both pokes.
void MeasureHud(AppShell& shell) {
  DictationHudWindow* hud = LookedAt(shell.Looks().Hud);
  if (hud == nullptr) {
    EnduranceRun::Line(QStringLiteral("показать не вышло"), QStringLiteral("плашки нет"));
    return;
  }
  DictationHudView& view = hud->View();
  // Looks the element up on each call, so the readings before and after the insertion are
  // independent; a missing element counts as hidden.
  const auto counter = [&view] {
    QQuickItem* count = view.Element(QStringLiteral("Count"));
    return count != nullptr && count->isVisible();
  };
  EnduranceRun::Line(QStringLiteral("Avalonia считает видимой"), hud->Window().isVisible());
  EnduranceRun::Line(QStringLiteral("размер"), EnduranceRun::Size(hud->Window()));
  EnduranceRun::Line(QStringLiteral("счётчик до вставки"), counter() ? QStringLiteral("виден") : QStringLiteral("скрыт"));
  // The count is handed straight to the view with no insertion behind it; the line after prints
  // the view's own text for it.
  view.ShowInsertedCount(3);
  EnduranceRun::Line(QStringLiteral("счётчик после вставки"), counter() ? view.CountText() : QStringLiteral("скрыт"));
  EnduranceRun::Line(QStringLiteral("режим на плашке"), view.CurrentMode());
  view.OnMode();
  EnduranceRun::Line(QStringLiteral("после нажатия"), view.CurrentMode());
  DictationSession* session = LookedAt(shell.Looks().Session);
  // Read after OnMode, to show whether the press reached the session and not just the plate. A
  // missing session reports False.
  EnduranceRun::Line(QStringLiteral("сеанс переводит"), session != nullptr && session->Translating);
  EnduranceRun::Line(QStringLiteral("снимок"),
                     EnduranceRun::Snapshot(&hud->Window(), EnduranceRun::Base(QStringLiteral("hud")) + QStringLiteral(".bmp")));
}

// Pins and then unpins through the same PinForTools call, so the two calls must stay paired and in
// this order. The panel's own snapshot is taken before the first of them.
void MeasureHover(AppShell& shell) {
  HoverPanelWindow* panel = LookedAt(shell.Looks().HoverPanel);
  if (panel == nullptr) {
    EnduranceRun::Line(QStringLiteral("показать не вышло"), QStringLiteral("панели нет"));
    return;
  }
  EnduranceRun::Line(QStringLiteral("Avalonia считает видимой"), panel->Window().isVisible());
  EnduranceRun::Line(QStringLiteral("размер"), EnduranceRun::Size(panel->Window()));
  EnduranceRun::Line(QStringLiteral("снимок"), EnduranceRun::Snapshot(&panel->Window(), EnduranceRun::Base(QStringLiteral("hover")) +
                                                                                             QStringLiteral(".bmp")));
  panel->PinForTools();
  PinnedTranslationWindow* pinned = LookedAt(shell.Looks().Pinned);
  // No events are processed between the pin and this reading, so the pinned window has to be
  // visible by the time PinForTools returns to count as opened.
  EnduranceRun::Line(QStringLiteral("после «приколоть»"),
                     pinned != nullptr && pinned->Window().isVisible()
                         ? QStringLiteral("окно открылось, ") + EnduranceRun::Size(pinned->Window())
                         : QStringLiteral("ОКНА НЕТ"));
  panel->PinForTools();
  // The pinned window closes through the event loop: read once it has had its second to close.
  const auto pinnedShown = [&shell] {
    // Looked up afresh on each pass, since the events processed while waiting may destroy the
    // window; a missing window counts as closed.
    PinnedTranslationWindow* left = LookedAt(shell.Looks().Pinned);
    return left != nullptr && left->Window().isVisible();
  };
  // The wait ends as soon as the window is gone, or after 1000 ms. Events run inside it may also
  // destroy the hover panel, so `panel` must not be used below this point.
  QElapsedTimer closing;
  closing.start();
  while (pinnedShown() && closing.elapsed() < 1000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EnduranceRun::Line(QStringLiteral("после «отколоть»"), pinnedShown() ? QStringLiteral("осталось") : QStringLiteral("окно закрыто"));
}

// The steps build on each other: the figures are read while the ribbon is up, then it is
// minimized, restored, asked for the word lookup and finally switched off by the same action that
// started it.
void MeasureSubtitles(AppShell& shell) {
  const ShellLooks& looks = shell.Looks();
  SubtitlesWindow* subtitles = LookedAt(looks.Subtitles);
  if (subtitles == nullptr) {
    // Subtitles need a recognition model: without one the start ends at its download question.
    const bool model = RecognitionModelInstaller::Shared().InstalledTierName().has_value();
    EnduranceRun::Line(QStringLiteral("панель субтитров"), model ? QStringLiteral("не появилась")
                                                                  : QStringLiteral("не появилась: модель распознавания не установлена"));
    return;
  }
  const auto shown = [](bool visible) { return visible ? QStringLiteral("видна") : QStringLiteral("убрана"); };
  EnduranceRun::Line(QStringLiteral("Avalonia считает видимой"), subtitles->Window().isVisible());
  EnduranceRun::Line(QStringLiteral("строк на панели"), static_cast<long long>(subtitles->LineCount()));
  EnduranceRun::Line(QStringLiteral("сейчас с переводом"), static_cast<long long>(subtitles->TranslatedCount()));
  EnduranceRun::Line(QStringLiteral("переводов дошло всего"), static_cast<long long>(subtitles->TranslationsReceived()));
  DictationSession* session = LookedAt(looks.Session);
  // No session and a session with empty live text both end up reported as silence.
  const QString heard = session != nullptr ? session->Live() : QString();
  EnduranceRun::Line(QStringLiteral("слышно"), heard.isEmpty() ? QStringLiteral("тишина") : heard);
  EnduranceRun::Line(QStringLiteral("снимок"), EnduranceRun::Snapshot(&subtitles->Window(), EnduranceRun::Base(QStringLiteral("subtitles")) +
                                                                                                QStringLiteral(".bmp")));
  // Emits the window's own signal, so whatever is connected to it does the work. The next line
  // reads the result at once, which relies on the connected slots running before the emit returns.
  Q_EMIT subtitles->MinimizeAsked();
  EnduranceRun::Line(QStringLiteral("после сворачивания лента"), shown(subtitles->Window().isVisible()));
  TranscriptionCompactWindow* compact = LookedAt(looks.Compact);
  EnduranceRun::Line(QStringLiteral("свёрнутая плашка"),
                     compact != nullptr && compact->Window().isVisible()
                         ? QStringLiteral("показана, ") + EnduranceRun::Size(compact->Window())
                         : QStringLiteral("НЕ ПОКАЗАНА"));
  // Without a compact window nothing asks for the restore, and the next line reports the ribbon as
  // the minimizing left it.
  if (compact != nullptr) Q_EMIT compact->RestoreAsked();
  EnduranceRun::Line(QStringLiteral("после «развернуть» лента"), shown(subtitles->Window().isVisible()));
  Q_EMIT subtitles->LookupAsked();
  WordLookupWindow* lookup = LookedAt(looks.WordLookup);
  EnduranceRun::Line(QStringLiteral("подбор слова"), lookup != nullptr && lookup->Window().isVisible()
                                                         ? QStringLiteral("открылся с ленты")
                                                         : QStringLiteral("НЕ ОТКРЫЛСЯ"));
  // Puts away the lookup opened by this check before the subtitles are switched off.
  if (lookup != nullptr) lookup->Window().close();
  shell.OnAction(QStringLiteral("subtitlesToggle"));
  QTimer::singleShot(3000, &shell, [&shell] {
    // Tests whether the window still exists, not whether it is visible: a ribbon that is merely
    // hidden counts as still there.
    EnduranceRun::Line(QStringLiteral("после второго нажатия"), LookedAt(shell.Looks().Subtitles) != nullptr
                                                                    ? QStringLiteral("остались")
                                                                    : QStringLiteral("выключены"));
  });
}

}  // namespace

// Unlike the other three checks, this one has no `--clean` variant and always measures once the
// menu exists.
void EnduranceSurfaceChecks::Menu(AppShell& shell) {
  EnduranceRun::Head(QStringLiteral("Своё меню значка"));
  shell.ShowOwnMenu(600, 400);
  if (shell.OwnMenu() == nullptr) {
    EnduranceRun::Line(QStringLiteral("показать не вышло"), QStringLiteral("окна меню нет"));
    return;
  }
  // The shell is the timer's context object: Qt drops the callback when the shell is destroyed, so
  // the captured reference is not used after that. The other timers here depend on the same thing.
  QTimer::singleShot(3000, &shell, [&shell] { MeasureMenu(shell); });
}

void EnduranceSurfaceChecks::Hud(AppShell& shell) {
  EnduranceRun::Head(QStringLiteral("Плашка надиктовки"));
  const EnduranceRun::Switches& settings = EnduranceRun::Settings();
  // Without `--ptt` dictation starts through a shell action, `plainDictation` unless `--action`
  // names another. With it the session is pressed directly; if there is no session nothing starts,
  // yet the measurement or series still follows.
  if (!settings.Flag(QStringLiteral("--ptt"))) {
    shell.OnAction(EnduranceRun::Value(QStringLiteral("--action")).value_or(QStringLiteral("plainDictation")));
  } else if (DictationSession* session = LookedAt(shell.Looks().Session)) {
    session->Press(settings.Flag(QStringLiteral("--translated")), QStringLiteral("hotkey"),
                   static_cast<std::int64_t>(NativeMethods::GetTickCount64()));
    // Settles the press as hold-to-talk right away. No release is sent from here, so the hold is
    // still on when this function returns.
    session->ResolvePressMode(DictationSession::PressMode::HoldToTalk);
    session->Review = nullptr;
  }
  if (settings.Flag(QStringLiteral("--clean"))) {
    EnduranceRun::Series(QStringLiteral("hud"), 6,
                         {{QString(), SeriesWindow(shell, &ShellLooks::Hud)}});
    return;
  }
  QTimer::singleShot(16000, &shell, [&shell] { MeasureHud(shell); });
}

void EnduranceSurfaceChecks::Hover(AppShell& shell) {
  EnduranceRun::Head(QStringLiteral("Перевод под курсором"));
  shell.OnAction(QStringLiteral("translateUnderCursor"));
  const EnduranceRun::Switches& settings = EnduranceRun::Settings();
  // The measurement pins the panel itself, so `--pin` is looked at only together with `--clean`.
  if (!settings.Flag(QStringLiteral("--clean"))) {
    QTimer::singleShot(6000, &shell, [&shell] { MeasureHover(shell); });
    return;
  }
  if (settings.Flag(QStringLiteral("--pin"))) {
    // Pins one second before the `--first` time: 4 gives 3000 ms, while 0.5 gives -500 and is
    // raised to 0. Without `--first` the pin comes after 5 seconds. The 24-day limit on `--first`
    // keeps the milliseconds within an int.
    const double pinAfter = settings.First ? *settings.First - 1 : 5;
    QTimer::singleShot(static_cast<int>(std::max(0.0, pinAfter * 1000)), &shell, [&shell] {
      if (HoverPanelWindow* panel = LookedAt(shell.Looks().HoverPanel)) panel->PinForTools();
    });
  }
  // The pinned window is part of the series even without `--pin`; its getter returns null for as
  // long as no such window exists.
  EnduranceRun::Series(QStringLiteral("hover"), 6,
                       {{QString(), SeriesWindow(shell, &ShellLooks::HoverPanel)},
                        {QStringLiteral(".pinned"), SeriesWindow(shell, &ShellLooks::Pinned)}});
}

void EnduranceSurfaceChecks::Subtitles(AppShell& shell) {
  EnduranceRun::Head(QStringLiteral("Живые субтитры"));
  shell.OnAction(QStringLiteral("subtitlesToggle"));
  if (EnduranceRun::Settings().Flag(QStringLiteral("--clean"))) {
    EnduranceRun::Series(QStringLiteral("subtitles"), 8,
                         {{QString(), SeriesWindow(shell, &ShellLooks::Subtitles)}});
    return;
  }
  // The line and translation counts are those gathered in the 30 seconds after the start, so a
  // shorter delay would lower them.
  QTimer::singleShot(30000, &shell, [&shell] { MeasureSubtitles(shell); });
}
