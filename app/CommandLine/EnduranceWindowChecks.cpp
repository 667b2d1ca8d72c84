/*
 * Checks the history, sign-in and settings windows live: each check opens its window through the
 * shell, waits on a timer and then prints what the window says of itself, mostly with a snapshot.
 * The history check goes on to a meeting and its tabs, and the settings tour walks through the
 * sections, each step arming the next. The timers are tied to the shell or the window they look
 * at, so destroying it cancels them. Only the tour ends in a verdict, which sets the exit code.
 */
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <memory>
#include <vector>

#include "CommandLine/EnduranceRun.h"
#include "CommandLine/EnduranceSurfaceChecks.h"
#include "Foundation/CoreBridge/SettingsSections.h"
#include "History/HistoryWindow.h"
#include "Shell/AppShell.h"
#include "Web/LoginWindow.h"

namespace {

// A property the root lacks, or one that does not convert to a list, counts as 0.
long long RootCount(const HistoryWindow& window, const char* property) {
  return window.Root()->property(property).toList().size();
}

// The meeting pane's tabs in order, each measured 0.9 s after switching to it.
void VisitMeetingTabs(QPointer<HistoryWindow> window, QStringList tabs) {
  // Each call takes one tab off its own copy of the list and hands on the rest: summary, raw,
  // audio, then raw, audio, then audio. An empty list or a destroyed window ends the walk.
  if (tabs.isEmpty() || window == nullptr) return;
  const QString tab = tabs.takeFirst();
  window->SwitchTab(tab);
  // Started now so that the look 0.9 s later can tell whether sound really plays. There it is
  // toggled again only if playing, since the toggle would otherwise start it.
  if (tab == QStringLiteral("audio")) window->TogglePlayback();
  // The window is the timer's context, so the callback does not run once the window is gone and
  // needs no null check of its own.
  QTimer::singleShot(900, window, [window, tab, tabs] {
    // Prints the tab the window reports beside the one asked for, so a switch that did not take
    // shows in the line.
    EnduranceRun::Line(QStringLiteral("вкладка «") + tab + QStringLiteral("»"), window->Tab());
    if (tab == QStringLiteral("summary")) {
      EnduranceRun::Line(QStringLiteral("кнопок над пересказом"), RootCount(*window, "summaryButtons"));
    }
    if (tab == QStringLiteral("audio")) {
      EnduranceRun::Line(QStringLiteral("звук играет"), window->Player().IsPlaying());
      if (window->Player().IsPlaying()) window->TogglePlayback();
    }
    EnduranceRun::Line(QStringLiteral("снимок"), EnduranceRun::Snapshot(&window->Window(), EnduranceRun::Base(QStringLiteral("history")) +
                                                                                               u'.' + tab + QStringLiteral(".bmp")));
    VisitMeetingTabs(window, tabs);
  });
}

constexpr int ReadTime = 900;

// The window must not be null; the caller checks it, and that a meeting is shown, right before the
// call.
void MeasureMeeting(QPointer<HistoryWindow> window) {
  EnduranceRun::Head(QStringLiteral("Встреча в истории"));
  EnduranceRun::Line(QStringLiteral("вкладка по умолчанию"), window->Tab());
  const bool audio = window->Root()->property("tabAudioVisible").toBool();
  EnduranceRun::Line(QStringLiteral("вкладка звука"), audio ? QStringLiteral("есть") : QStringLiteral("нет — записи без звука"));
  QStringList tabs = {QStringLiteral("summary"), QStringLiteral("raw")};
  if (audio) tabs.append(QStringLiteral("audio"));
  VisitMeetingTabs(window, tabs);
}

void MeasureHistory(AppShell& shell) {
  HistoryWindow* window = EnduranceSurfaceChecks::LookedAt(shell.Looks().History);
  if (window == nullptr) {
    EnduranceRun::Line(QStringLiteral("показать не вышло"), QStringLiteral("окна истории нет"));
    return;
  }
  EnduranceRun::Line(QStringLiteral("Avalonia считает видимым"), window->Window().isVisible());
  EnduranceRun::Line(QStringLiteral("записей в списке"), static_cast<long long>(window->Listed().size()));
  EnduranceRun::Line(QStringLiteral("строк в открытой записи"), RootCount(*window, "lineItems"));
  EnduranceRun::Line(QStringLiteral("режим копирования"), window->Mode());
  // Each count is read straight after its chip is pressed, so the list has to be up to date when
  // `PressChip` returns.
  window->PressChip(QStringLiteral("meeting"));
  const long long meetings = window->Listed().size();
  EnduranceRun::Line(QStringLiteral("из них встреч"), meetings);
  window->PressChip(QStringLiteral("dictation"));
  EnduranceRun::Line(QStringLiteral("из них надиктовок"), static_cast<long long>(window->Listed().size()));
  window->PressChip(QString());
  EnduranceRun::Line(QStringLiteral("снимок"), EnduranceRun::Snapshot(&window->Window(), EnduranceRun::Base(QStringLiteral("history")) +
                                                                                             QStringLiteral(".bmp")));
  if (meetings == 0) return;
  // A meeting is read off the interface thread before it shows: looked at once it had the time.
  QTimer::singleShot(ReadTime, window, [window = QPointer<HistoryWindow>(window)] {
    if (window == nullptr) return;
    if (window->ShownMeeting().isEmpty()) window->PressChip(QStringLiteral("meeting"));
    QTimer::singleShot(ReadTime, window, [window] {
      if (window != nullptr && !window->ShownMeeting().isEmpty()) MeasureMeeting(window);
    });
  });
}

void MeasureLogin(AppShell& shell) {
  LoginWindow* window = EnduranceSurfaceChecks::LookedAt(shell.Looks().SignIn);
  if (window == nullptr) {
    EnduranceRun::Line(QStringLiteral("окно входа"), QStringLiteral("не появилось"));
    return;
  }
  EnduranceRun::Line(QStringLiteral("Avalonia считает видимым"), window->Window().isVisible());
  window->ShowWorking();
  EnduranceRun::Line(QStringLiteral("пока идём"), window->TroubleText());
  // Outcomes are handed straight to the window, and its text is printed for each. The third is a
  // name the core does not use, which brings out the text for an unknown outcome. It comes last,
  // so the snapshot shows that state.
  const std::pair<const char*, const char*> outcomes[] = {
      {"invalidCredentials", "пароль не тот"},
      {"rateLimited", "слишком часто"},
      {"такого исхода ядро не называло", "исход неизвестен"},
  };
  for (const auto& [outcome, label] : outcomes) {
    window->Told(QString::fromUtf8(outcome));
    EnduranceRun::Line(QString::fromUtf8(label), window->TroubleText());
  }
  EnduranceRun::Line(QStringLiteral("снимок"), EnduranceRun::Snapshot(&window->Window(), EnduranceRun::Base(QStringLiteral("login")) +
                                                                                             QStringLiteral(".bmp")));
}

QString WindowSize(QWindow* window) { return window != nullptr ? EnduranceRun::Size(*window) : QStringLiteral("0×0"); }

void MeasureSettings(AppShell& shell) {
  ShellSettingsWindow* window = shell.SettingsWindow();
  if (window == nullptr) {
    EnduranceRun::Line(QStringLiteral("показать не вышло"), QStringLiteral("окна настроек нет"));
    return;
  }
  // The native window may be null: the lines then read as not visible and 0×0 instead of stopping
  // the check.
  QWindow* native = window->NativeWindow();
  EnduranceRun::Line(QStringLiteral("Avalonia считает видимым"), native != nullptr && native->isVisible());
  EnduranceRun::Line(QStringLiteral("размер"), WindowSize(native));
  EnduranceRun::Line(QStringLiteral("открыт раздел"), window->CurrentSection());
  EnduranceRun::Line(QStringLiteral("блоков в разделе"), static_cast<long long>(window->BlockCount()));
  EnduranceRun::Line(QStringLiteral("снимок"),
                     EnduranceRun::Snapshot(native, EnduranceRun::Base(QStringLiteral("settings")) + QStringLiteral(".bmp")));
}

// `Blocks[i]` belongs to `Sections[i]`: each step takes one section and adds one count before the
// next step begins. While a timer waits, `Next` is already one ahead of the counts.
struct SettingsTourState {
  QPointer<AppShell> Shell;
  std::vector<CoreBridge::SettingsSection> Sections;
  std::size_t Next = 0;
  std::vector<int> Blocks;
};

void SettingsTourEnd(const SettingsTourState& tour) {
  EnduranceRun::Line(QStringLiteral("разделов пройдено"), static_cast<long long>(tour.Blocks.size()));
  EnduranceRun::Write(QString());
  EnduranceRun::Write(QStringLiteral("  ИТОГ:"));
  bool all = true;
  for (std::size_t i = 0; i < tour.Blocks.size(); ++i) {
    const QString& id = tour.Sections[i].Section;
    // A section counts as filled from two blocks up. Counts of 5 and 1 print the second as empty
    // and record exit code 1; an empty tour records 0.
    const bool shown = tour.Blocks[i] > 1;
    all = all && shown;
    EnduranceRun::Write(shown ? QStringLiteral("    показано     ") + id + QStringLiteral(" наполнен")
                              : QStringLiteral("    НЕ показано  ") + id + QStringLiteral(" пуст"));
  }
  EnduranceRun::RecordExitCode(all ? 0 : 1);
}

void SettingsTourStep(std::shared_ptr<SettingsTourState> tour) {
  // The window is asked for anew on every step, since it may have been closed or replaced while
  // the last timer waited.
  ShellSettingsWindow* window = tour->Shell ? tour->Shell->SettingsWindow() : nullptr;
  if (window == nullptr) {
    EnduranceRun::Line(QStringLiteral("показать не вышло"), QStringLiteral("окна настроек нет"));
    return;
  }
  if (tour->Next >= tour->Sections.size()) {
    SettingsTourEnd(*tour);
    return;
  }
  const QString id = tour->Sections[tour->Next++].Section;
  window->Show(id);
  // The 0.7 s let the section fill before its blocks are counted. The raw window pointer holds
  // because the window is also the timer's context.
  QTimer::singleShot(700, window, [tour, window, id] {
    const int blocks = window->BlockCount();
    tour->Blocks.push_back(blocks);
    const QString file = EnduranceRun::Base(QStringLiteral("settings")) + u'.' + id + QStringLiteral(".bmp");
    EnduranceRun::Line(id.leftJustified(16, u' ') + QStringLiteral(" блоков ") + QString::number(blocks).rightJustified(2, u' '),
                       EnduranceRun::Snapshot(window->NativeWindow(), file));
    SettingsTourStep(tour);
  });
}

}  // namespace

void EnduranceSurfaceChecks::History(AppShell& shell) {
  EnduranceRun::Head(QStringLiteral("История надиктовок"));
  shell.OpenHistory(QString(), QString());
  QTimer::singleShot(3000, &shell, [&shell] { MeasureHistory(shell); });
}

void EnduranceSurfaceChecks::Login(AppShell& shell) {
  EnduranceRun::Head(QStringLiteral("Вход в аккаунт"));
  shell.OnAction(QStringLiteral("signIn"));
  // The sign-in window is first looked up after the wait, so it may appear some time after the
  // action.
  QTimer::singleShot(3000, &shell, [&shell] { MeasureLogin(shell); });
}

void EnduranceSurfaceChecks::Settings(AppShell& shell) {
  EnduranceRun::Head(QStringLiteral("Окно настроек"));
  shell.OpenSettings();
  ShellSettingsWindow* window = shell.SettingsWindow();
  if (window == nullptr) {
    EnduranceRun::Line(QStringLiteral("показать не вышло"), QStringLiteral("окна настроек нет"));
    return;
  }
  // The tab is read only together with a section; "--tab" alone changes nothing here.
  if (const std::optional<QString> section = EnduranceRun::Value(QStringLiteral("--section"))) {
    if (const std::optional<QString> tab = EnduranceRun::Value(QStringLiteral("--tab"))) {
      window->ShowTab(*section, *tab);
    } else {
      window->Show(*section);
    }
  }
  // With this flag the frames replace the measurements, starting after 3 s unless "--first" says
  // otherwise. The getter holds the shell weakly because the series outlives this call, and a
  // destroyed shell then gives a frame line without a window.
  if (EnduranceRun::Settings().Flag(QStringLiteral("--clean"))) {
    EnduranceRun::Series(QStringLiteral("settings"), 3, {{QString(), [alive = QPointer<AppShell>(&shell)]() -> QWindow* {
                                                            ShellSettingsWindow* shown = alive ? alive->SettingsWindow() : nullptr;
                                                            return shown != nullptr ? shown->NativeWindow() : nullptr;
                                                          }}});
    return;
  }
  QTimer::singleShot(3000, &shell, [&shell] { MeasureSettings(shell); });
}

void EnduranceSurfaceChecks::SettingsTour(AppShell& shell) {
  EnduranceRun::Head(QStringLiteral("Обход разделов настроек"));
  shell.OpenSettings();
  if (shell.SettingsWindow() == nullptr) {
    EnduranceRun::Line(QStringLiteral("показать не вышло"), QStringLiteral("окна настроек нет"));
    return;
  }
  auto tour = std::make_shared<SettingsTourState>();
  tour->Shell = &shell;
  tour->Sections = CoreBridge::SettingsSections();
  // The first step runs at once, without the 3 s wait of the other checks; the later ones follow
  // on timers that share the state.
  SettingsTourStep(tour);
}
