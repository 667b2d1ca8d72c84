/*
 * Drives the shell's features as a user would, by sending it actions or handing text to its model
 * tasks, and prints what came of it. The recording runs send the same action twice, once to start
 * and once to stop, with timers spaced so that work can happen in between. Slow results are
 * awaited with `FeaturePoll`, which keeps the event loop free. Apart from `Refine`, which works
 * through to the end before it returns, the runs return early and their remaining lines appear
 * from timers tied to the shell.
 */
#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFuture>
#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QWindow>

#include <functional>
#include <memory>
#include <optional>

#include "CommandLine/EnduranceRun.h"
#include "Foundation/CoreBridge/Hover.h"
#include "Shell/AppShell.h"

namespace {

const QString kModelSample = QStringLiteral("ну это, короче, надо бы перенести встречу на завтра");
const QString kMeetingSample = QStringLiteral(
    "Так, коллеги, по релизу: в пятницу мы не успеваем, значит переносим выпуск на понедельник. Игорь, посмотришь "
    "до среды, почему падают тесты локальной модели? — Да, посмотрю до среды. По бюджету ничего не меняется, "
    "остаётся прежним.");

// `work` after `ms`, while the shell lives.
void FeatureAfter(AppShell& shell, int ms, std::function<void(AppShell&)> work) {
  // The shell is also the timer's context, so the captured reference is not used after the shell
  // is destroyed.
  QTimer::singleShot(ms, &shell, [&shell, work = std::move(work)] { work(shell); });
}

// While `waiting` holds and the count is at most `limit`: `everyMs` later, the count grows by
// `step`. Then `done` with the count. A wait that is over at once ends at once.
void FeaturePoll(AppShell& shell, int everyMs, int step, int limit, std::function<bool()> waiting,
                 std::function<void(int)> done) {
  // Tested once before any timer exists, so a result that is already there is reported as a wait
  // of 0.
  if (!waiting()) {
    done(0);
    return;
  }
  // As a child of the shell the timer dies with it, and the callbacks that hold references into
  // the shell stop with the timer.
  auto* timer = new QTimer(&shell);
  auto count = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, count, step, limit, waiting, done] {
    *count += step;
    // `done` runs on success and on timeout alike and is not told which, so it has to look at the
    // result itself. With step 2 and limit 240 the count 240 still waits and the next tick gives
    // up, so a timeout reports 242.
    if (waiting() && *count <= limit) return;
    timer->stop();
    // Deleted later, because this lambda belongs to the timer's own connection and is still
    // running.
    timer->deleteLater();
    done(*count);
  });
  timer->start(everyMs);
}

// The task's result when it completed successfully; none when it is unfinished, cancelled or failed.
std::optional<QString> FeatureResult(QFuture<QString> task) {
  // `result` would block on an unfinished task, so that is ruled out first.
  if (!task.isValid() || !task.isFinished() || task.isCanceled()) return std::nullopt;
  try {
    // `result` rethrows what the task threw; a failure becomes an empty optional, the same as no
    // answer in time.
    return task.result();
  } catch (...) {
    return std::nullopt;
  }
}

QString FeatureSeconds(double seconds, int decimals) {
  // Uses the system's number format: 12.34 with one decimal reads 12,3 where the comma is the
  // decimal sign.
  return QLocale::system().toString(seconds, 'f', decimals) + QStringLiteral(" с");
}

// What the local model last produced.
void FeatureCostLine(ShellModelTasks& tasks) {
  const auto [tokens, seconds] = tasks.LastCost();
  EnduranceRun::Line(QStringLiteral("модель выдала"),
                     QString::number(tokens) + QStringLiteral(" токенов за ") + FeatureSeconds(seconds, 1));
}

// Whether the last restyle held.
void FeatureStyleLine(ShellModelTasks& tasks) {
  const QString failure = tasks.StyleFailure();
  EnduranceRun::Line(QStringLiteral("стилизация"),
                     failure.isEmpty() ? QStringLiteral("прошла") : QStringLiteral("не вышла — ") + failure);
}

}  // namespace

void EnduranceRun::RunSecretary(AppShell& shell) {
  Head(QStringLiteral("Секретарь"));
  // Starts the session. All times below count from here: a look at 20 s, the same action again at
  // 26 s to end it, and the outcome at 34 s, which leaves 8 s for the last pieces.
  shell.OnAction(QStringLiteral("secretary"));
  FeatureAfter(shell, 20000, [](AppShell& shell) {
    Line(QStringLiteral("сеанс идёт"), shell.Secretary().Exists());
    Line(QStringLiteral("кусков ушло к середине"), static_cast<long long>(shell.Secretary().PiecesSent()));
  });
  FeatureAfter(shell, 26000, [](AppShell& shell) { shell.OnAction(QStringLiteral("secretary")); });
  FeatureAfter(shell, 34000, [](AppShell& shell) {
    Line(QStringLiteral("кусков ушло всего"), static_cast<long long>(shell.Secretary().PiecesSent()));
    Line(QStringLiteral("после второго нажатия"),
         shell.Secretary().Exists() ? QStringLiteral("идёт") : QStringLiteral("кончен"));
  });
}

void EnduranceRun::RunMeeting(AppShell& shell) {
  Head(QStringLiteral("Запись встречи"));
  shell.OnAction(QStringLiteral("recordMeeting"));
  if (Settings().Flag(QStringLiteral("--clean"))) {
    // The `--clean` run hands over to `Series` and returns, so the second press and the summary
    // wait below do not happen. The QPointer makes the getter answer null once the shell is gone.
    Series(QStringLiteral("meeting"), 10, {{QString(), [alive = QPointer<AppShell>(&shell)]() -> QWindow* {
                                              return alive ? alive->Subtitles().SurfaceWindow() : nullptr;
                                            }}});
    return;
  }
  FeatureAfter(shell, 22000, [](AppShell& shell) {
    const ShellMeetings& meetings = shell.Meetings();
    const QWindow* subtitles = shell.Subtitles().SurfaceWindow();
    Line(QStringLiteral("встреча идёт"), meetings.Running());
    Line(QStringLiteral("субтитры как пульт"), subtitles != nullptr && subtitles->isVisible());
    Line(QStringLiteral("услышано знаков"), static_cast<long long>(meetings.HeardCharacters()));
    // Empty when no countdown is running, which the line reports as sound still coming in.
    const std::optional<int> left = meetings.CountdownLeft();
    Line(QStringLiteral("окно отсчёта"), left ? QStringLiteral("показано, осталось %1 с").arg(*left)
                                              : QStringLiteral("не показано (звук ещё идёт)"));
  });
  FeatureAfter(shell, 26000, [](AppShell& shell) { shell.OnAction(QStringLiteral("recordMeeting")); });
  FeatureAfter(shell, 34000, [](AppShell& shell) {
    const ShellMeetings& meetings = shell.Meetings();
    Line(QStringLiteral("после второго нажатия"), meetings.Running() ? QStringLiteral("идёт") : QStringLiteral("кончена"));
    Line(QStringLiteral("субтитры убраны"), shell.Subtitles().SurfaceWindow() == nullptr);
    Line(QStringLiteral("стенограммы знаков"), static_cast<long long>(meetings.HeardCharacters()));
    // The summary is made after the recording has ended. Either facts or a failure text ends the
    // wait; if both are still empty when the limit passes, the line below says there is none and
    // gives an empty reason.
    FeaturePoll(
        shell, 2000, 2, 240,
        [&meetings] { return meetings.SummaryFacts().isEmpty() && meetings.SummaryFailure().isEmpty(); },
        [&meetings](int waited) {
          Line(QStringLiteral("ждали пересказа"), QString::number(waited) + QStringLiteral(" с"));
          const QString facts = meetings.SummaryFacts();
          Line(QStringLiteral("пересказ"), facts.isEmpty()
                                                ? QStringLiteral("нет — ") + meetings.SummaryFailure()
                                                : QString::number(facts.size()) + QStringLiteral(" символов фактов"));
        });
  });
}

void EnduranceRun::Refine(AppShell& shell, const QString& text) {
  Head(QStringLiteral("Доводка перевода"));
  Line(QStringLiteral("исходник"), text);
  const std::shared_ptr<ShellModelTasks> tasks = shell.ModelTasks();
  // A refusal of the dictionary is only printed; the refinement still runs with whatever
  // translation came back.
  const auto [translation, failure] = tasks->TranslateChosen(text);
  Line(QStringLiteral("словарный перевод"), translation);
  if (!failure.isEmpty()) Line(QStringLiteral("словарь отказал"), failure);
  QElapsedTimer took;
  took.start();
  const ShellModelTasks::Refined refined =
      tasks->Refine(text, translation, [](const QString& line) { Line(QStringLiteral("доводка"), line); });
  Line(QStringLiteral("заняло"), FeatureSeconds(static_cast<double>(took.elapsed()) / 1000, 1));
  Line(QStringLiteral("доведённый перевод"), refined.Text.isEmpty() ? QStringLiteral("(отказ)") : refined.Text);
  Line(QStringLiteral("причина отказа"), refined.Reason.isEmpty() ? QStringLiteral("(нет)") : refined.Reason);
  if (!refined.Reason.isEmpty()) {
    QString key;
    // The lookup may throw on a reason; the text of that error is then printed in place of the key
    // and the run goes on.
    try {
      key = CoreBridge::HoverRefinementMessageKey(refined.Reason);
    } catch (const std::exception& refusal) {
      key = Failure(refusal);
    }
    Line(QStringLiteral("надпись человеку"), key);
  }
  // An empty refined text is a refusal and counts as unchanged, although it differs from the
  // translation.
  Line(QStringLiteral("текст изменился"), !refined.Text.isEmpty() && refined.Text != translation);
}

void EnduranceRun::RunStyled(AppShell& shell, const QString& style) {
  Head(QStringLiteral("Надиктовка тоном «") + style + QStringLiteral("»"));
  // Set before the dictation starts, so the style is in place when its text is processed.
  shell.ModelTasks()->RememberStyle(style);
  shell.OnAction(QStringLiteral("plainDictation"));
  // Shared, because one timer fills the string and the callback of a later one reads it after this
  // function has returned.
  auto heard = std::make_shared<QString>();
  FeatureAfter(shell, 26000, [heard](AppShell& shell) {
    *heard = shell.Dictation().Confirmed();
    shell.OnAction(QStringLiteral("plainDictation"));
  });
  FeatureAfter(shell, 28000, [heard](AppShell& shell) {
    const ShellDictation& dictation = shell.Dictation();
    FeaturePoll(
        shell, 1000, 1, 120,
        [&dictation] { return dictation.State() != DictationSession::State::Idle || dictation.LastInserted().isEmpty(); },
        [&shell, &dictation, heard](int waited) {
          Line(QStringLiteral("ждали"), QString::number(waited) + QStringLiteral(" с"));
          Line(QStringLiteral("услышано"), *heard);
          Line(QStringLiteral("вставлено"), dictation.LastInserted());
          FeatureStyleLine(*shell.ModelTasks());
          FeatureCostLine(*shell.ModelTasks());
          Line(QStringLiteral("текст изменился"), dictation.LastInserted() != *heard);
        });
  });
}

void EnduranceRun::AskModel(AppShell& shell) {
  Head(QStringLiteral("Локальная модель из самого приложения"));
  const QString request = Value(QStringLiteral("--text")).value_or(kModelSample);
  Line(QStringLiteral("просьба"), request);
  const QString style = QStringLiteral("professional");
  const std::shared_ptr<ShellModelTasks> tasks = shell.ModelTasks();
  tasks->RememberStyle(style);
  // Runs on a pool thread, so the event loop goes on and the poll can tick. The lambda holds its
  // own share of `tasks`, which keeps the object alive until the model is done.
  const QFuture<QString> task = QtConcurrent::run([tasks, request, style] { return tasks->RestyleAs(request, style); });
  FeaturePoll(
      shell, 1000, 1, 180, [task] { return !task.isFinished(); },
      [task, tasks, request](int waited) {
        Line(QStringLiteral("ждали"), QString::number(waited) + QStringLiteral(" с"));
        const std::optional<QString> answer = FeatureResult(task);
        Line(QStringLiteral("ответ"), answer.value_or(QStringLiteral("не дождались")));
        FeatureCostLine(*tasks);
        FeatureStyleLine(*tasks);
        // No answer counts as unchanged.
        Line(QStringLiteral("текст изменился"), answer.has_value() && *answer != request);
      });
}

void EnduranceRun::Summarize(AppShell& shell) {
  Head(QStringLiteral("Пересказ встречи"));
  const QString text = Value(QStringLiteral("--text")).value_or(kMeetingSample);
  const QString from = Value(QStringLiteral("--from")).value_or(QStringLiteral("ru"));
  const QString to = Value(QStringLiteral("--to")).value_or(QStringLiteral("ru"));
  Line(QStringLiteral("стенограмма"), QString::number(text.size()) + QStringLiteral(" знаков"));
  Line(QStringLiteral("пара языков"), from + QStringLiteral("→") + to);
  const std::shared_ptr<ShellModelTasks> tasks = shell.ModelTasks();
  // Real time is measured here, and the poll's own count is ignored: it grows by 2 only per tick,
  // so it would fall behind if ticks came late.
  auto took = std::make_shared<QElapsedTimer>();
  took->start();
  const QFuture<QString> task = tasks->SummarizeForTools(text, from, to);
  FeaturePoll(
      shell, 2000, 2, 600, [task] { return !task.isFinished(); },
      [task, tasks, took](int) {
        Line(QStringLiteral("ждали"), FeatureSeconds(static_cast<double>(took->elapsed()) / 1000, 0));
        const std::optional<QString> facts = FeatureResult(task);
        // Three outcomes are told apart: no result within the limit or a failed task, a finished
        // task with empty text, whose reason is asked from `tasks`, and a list of facts.
        if (!facts) {
          Line(QStringLiteral("пересказ"), QStringLiteral("не дождались"));
        } else if (facts->isEmpty()) {
          Line(QStringLiteral("пересказа нет"), tasks->SummaryFailure());
        } else {
          Line(QStringLiteral("фактов"), static_cast<long long>(CountFacts(*facts)));
          for (const QString& fact : FactLines(*facts)) Note(QStringLiteral("• ") + fact);
        }
      });
}
