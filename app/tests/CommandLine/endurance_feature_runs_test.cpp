/*
 * Checks the live summary, model-restyling and translation-refinement runs through the text report
 * they write, with the local-model tasks replaced by a fake. A test first sets what the fake
 * answers, then calls the fixture's report helper, which configures the run, builds a shell around
 * the fake, starts the check and turns the event loop until an expected line appears. The test
 * then looks for labelled lines in the returned text. The fixture and the shell share one fake, so
 * answers must be set before the helper is called, and what the run asked can be read afterwards.
 */
#include <gtest/gtest.h>

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QLocale>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>

#include <memory>
#include <stdexcept>

#include "CommandLine/EnduranceRun.h"
#include "Shell/AppShell.h"
#include "Speech/TranscriptTimeline.h"
#include "Windows/desk_fixture.h"
#include "test_files.h"

namespace {

// The local-model tasks as a test sets them: what each answers, and what the runs asked.
struct FakeModelTasks : ShellModelTasks {
  std::pair<QString, QString> TranslateChosen(const QString&) override { return translated; }
  Refined Refine(const QString&, const QString&, const std::function<void(const QString&)>& note) override {
    // Sends a progress note before the result; the refinement test expects it in the report under
    // "доводка".
    note(QStringLiteral("ответ модели не подошёл"));
    return refined;
  }
  void RememberStyle(const QString& style) override { remembered = style; }
  QString RestyleAs(const QString& text, const QString& style) override {
    // The exception stands for a model that breaks mid-task; the report is expected to say "не
    // дождались" for it.
    if (restyleFails) throw std::runtime_error("модель упала");
    return style + QStringLiteral(": ") + text;
  }
  QString StyleFailure() const override { return styleFailure; }
  std::pair<std::int32_t, double> LastCost() const override { return {12, 1.5}; }
  // Copies of a QFuture share one state, so a result, a pending task or a stored exception reaches
  // the run just as the test made it.
  QFuture<QString> SummarizeForTools(const QString&, const QString&, const QString&) override { return summary; }
  QString SummaryFailure() const override { return summaryFailure; }

  // The translated text, then the reason the dictionary refused, which the report shows under
  // "словарь отказал".
  std::pair<QString, QString> translated{QStringLiteral("move the meeting"), QString()};
  Refined refined;
  QString remembered;
  bool restyleFails = false;
  QString styleFailure;
  // A default-constructed QFuture has no result to read, so the default is a finished one holding
  // an empty string.
  QFuture<QString> summary = QtFuture::makeReadyFuture(QString());
  QString summaryFailure;
};

class EnduranceFeatureRunsTest : public DeskTest {
 protected:
  void TearDown() override {
    TranscriptTimeline::SetSink(nullptr);
    DeskTest::TearDown();
  }

  // The report of the live check the switches choose, once it holds `last`.
  QString Report(QStringList switches, const QString& last) {
    const QString file = folder.filePath(QStringLiteral("report.txt"));
    // The check's own switches last, where a last one has no value.
    EXPECT_EQ(EnduranceRun::Configure(QStringList{QStringLiteral("--live"), QStringLiteral("0"), QStringLiteral("--out"), file} +
                                      switches),
              QString());
    ShellFeatures features;
    // The pointer is copied, so the fake outlives the shell and the style it remembered can still
    // be checked after the report returns.
    features.ModelTasks = tasks;
    AppShell shell(std::move(features));
    EnduranceRun::ShowLive(shell);
    QString text;
    QElapsedTimer waited;
    waited.start();
    // The check goes on from the event loop of this thread, so without processEvents the awaited
    // line might never be written. After 10 seconds the loop gives up and the text read so far is
    // returned, leaving the caller's expectations to fail with it.
    while (!(text = QString::fromUtf8(ReadBytes(file))).contains(last) && waited.elapsed() < 10000) {
      QCoreApplication::processEvents();
      QThread::msleep(10);
    }
    return text;
  }

  // The closing newline makes the value match to its end: "2" facts is not found in a line that
  // says "25".
  static QString Labelled(const char* label, const QString& value) {
    return EnduranceRun::Labelled(QString::fromUtf8(label), value) + u'\n';
  }

  QTemporaryDir folder;
  std::shared_ptr<FakeModelTasks> tasks = std::make_shared<FakeModelTasks>();
};

TEST_F(EnduranceFeatureRunsTest, SummaryRunReportsFactsItsAbsenceOrAWaitInVain) {
  struct Case {
    const char* name;
    QStringList switches;
    // A function rather than a future, so that the failing task starts only when its own case
    // runs.
    std::function<QFuture<QString>()> summary;
    QStringList present;
    QStringList absent;
  };
  // A missing side of the language pair is reported as ru: "--from en" gives en→ru and "--to uk"
  // gives ru→uk. "три" counts as 3 characters, and the empty object {} still counts as a fact,
  // printed as "?: ", which makes 2.
  const Case cases[] = {
      {"an empty result, the source language alone given",
       {QStringLiteral("--summarize"), QStringLiteral("--from"), QStringLiteral("en")},
       [] { return QtFuture::makeReadyFuture(QString()); },
       {Labelled("пара языков", QStringLiteral("en→ru")), Labelled("пересказа нет", QStringLiteral("noModel"))},
       {QStringLiteral("  • "), QStringLiteral("фактов")}},
      {"facts of a given text",
       {QStringLiteral("--summarize"), QStringLiteral("--text"), QStringLiteral("три"), QStringLiteral("--to"),
        QStringLiteral("uk")},
       [] { return QtFuture::makeReadyFuture(QStringLiteral(R"([{"kind":"decision","text":"в понедельник"},{}])")); },
       {Labelled("стенограмма", QStringLiteral("3 знаков")), Labelled("пара языков", QStringLiteral("ru→uk")),
        Labelled("фактов", QStringLiteral("2")), QStringLiteral("  • decision: в понедельник\n  • ?: \n")},
       {QStringLiteral("пересказа нет")}},
      {"a summary that failed",
       {QStringLiteral("--summarize")},
       [] { return QtConcurrent::run([]() -> QString { throw std::runtime_error("модель упала"); }); },
       {Labelled("пересказ", QStringLiteral("не дождались"))},
       {QStringLiteral("пересказа нет"), QStringLiteral("фактов")}},
  };
  for (const Case& c : cases) {
    tasks->summary = c.summary();
    // Set for every case, yet only the empty result may show it; the failed future must not be
    // reported as "пересказа нет".
    tasks->summaryFailure = QStringLiteral("noModel");
    // The last expected line doubles as the end marker, so each list must finish with the line the
    // run writes last.
    const QString text = Report(c.switches, c.present.last());
    EXPECT_TRUE(text.contains(QStringLiteral("=== Пересказ встречи ===\n"))) << c.name;
    for (const QString& line : c.present) EXPECT_TRUE(text.contains(line)) << c.name << "\n" << text.toStdString();
    for (const QString& line : c.absent) EXPECT_FALSE(text.contains(line)) << c.name << "\n" << text.toStdString();
  }
}

TEST_F(EnduranceFeatureRunsTest, ModelRunRestylesTheRequestProfessionallyOrSaysItWaitedInVain) {
  // Formatted with the system locale because the decimal sign in the report follows it: "1,5" or
  // "1.5".
  const QString cost = QStringLiteral("12 токенов за ") + QLocale::system().toString(1.5, 'f', 1) + QStringLiteral(" с");
  tasks->styleFailure = QStringLiteral("модель не ответила");
  tasks->restyleFails = true;
  QString text = Report({QStringLiteral("--ask-model")}, QStringLiteral("текст изменился"));
  // The style is remembered even though the restyling itself throws.
  EXPECT_EQ(tasks->remembered, QStringLiteral("professional"));
  for (const QString& line :
       {Labelled("просьба", QStringLiteral("ну это, короче, надо бы перенести встречу на завтра")),
        Labelled("ответ", QStringLiteral("не дождались")), Labelled("модель выдала", cost),
        Labelled("стилизация", QStringLiteral("не вышла — модель не ответила")),
        Labelled("текст изменился", QStringLiteral("False"))}) {
    EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << text.toStdString();
  }

  // The same fake serves the second pass, so both failure settings are undone first; "привет" then
  // comes back as "professional: привет", which counts as changed.
  tasks->styleFailure.clear();
  tasks->restyleFails = false;
  text = Report({QStringLiteral("--ask-model"), QStringLiteral("--text"), QStringLiteral("привет")},
                QStringLiteral("текст изменился"));
  for (const QString& line : {Labelled("ответ", QStringLiteral("professional: привет")),
                              Labelled("стилизация", QStringLiteral("прошла")),
                              Labelled("текст изменился", QStringLiteral("True"))}) {
    EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << text.toStdString();
  }
}

TEST_F(EnduranceFeatureRunsTest, RefinementRunsToItsEndAndALastRefineHasNoText) {
  tasks->translated = {QStringLiteral("встречу"), QStringLiteral("модели перевода нет")};
  // An empty text with a reason is a refusal: the report shows "(отказ)", then the reason, and the
  // text counts as unchanged. The dictionary's own refusal above does not stop the run before this
  // step.
  tasks->refined = {QString(), QStringLiteral("changedProtectedContent")};
  QString text = Report({QStringLiteral("--refine"), QStringLiteral("meeting")}, QStringLiteral("текст изменился"));
  for (const QString& line : {Labelled("исходник", QStringLiteral("meeting")),
                              Labelled("словарный перевод", QStringLiteral("встречу")),
                              Labelled("словарь отказал", QStringLiteral("модели перевода нет")),
                              Labelled("доводка", QStringLiteral("ответ модели не подошёл")),
                              Labelled("доведённый перевод", QStringLiteral("(отказ)")),
                              Labelled("причина отказа", QStringLiteral("changedProtectedContent")),
                              Labelled("текст изменился", QStringLiteral("False"))}) {
    EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << text.toStdString();
  }
  // Matched without a newline, so only the label is required and its wording stays free.
  EXPECT_TRUE(text.contains(EnduranceRun::Labelled(QStringLiteral("надпись человеку"), QString()))) << text.toStdString();

  // With no text after it, "--refine" does not start the refinement; the run falls back to the
  // ordinary overlay, whose heading is awaited instead.
  text = Report({QStringLiteral("--refine")}, QStringLiteral("=== Плашка из обычного цикла ==="));
  EXPECT_TRUE(text.contains(QStringLiteral("=== Плашка из обычного цикла ==="))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("Доводка перевода"))) << text.toStdString();
}

}  // namespace
