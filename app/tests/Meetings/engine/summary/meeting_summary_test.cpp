// The meeting summary run over the real language-model bridge and the tiny model, whose answers
// are noise: what is checked is the road — the refusals before any model call, every window asked
// and skipped, the progress reports and the log — not the facts.
#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <tuple>

#include "Meetings/MeetingSummary.h"
#include "Translation/LanguageModel.h"
#include "Translation/ServiceHealth.h"
#include "tests/Translation/engine/model_fixtures.h"

namespace {

using namespace Qt::StringLiterals;
using Report = std::tuple<QString, std::int32_t, std::int32_t>;

// The model the summary route asks for, read from the core itself.
QString RouteModel() {
  const std::string request = R"({"sourceLanguage":"ru","outputLanguage":"ru","installed":[]})";
  return QString::fromStdString(
      CoreBridge::Answer(CoreBridge::pelko_summary_route(request), u"pelko_summary_route"_s, request)["modelId"]
          .get<std::string>());
}

class MeetingSummaryTest : public ::testing::Test {
 protected:
  QString Root() const { return temporary.filePath(u"модели"_s); }

  std::unique_ptr<MeetingSummary> Run(LanguageModel::PathOverride adapter = {}) {
    LanguageModel::Seams seams;
    seams.Keep = LocalModelKeepStore(temporary.filePath(u"local-model-keep.json"_s));
    seams.Health = &health;
    model = std::make_shared<LanguageModel>(IntelligenceModelStore(Root()), LanguageModel::PathOverride(),
                                            std::move(adapter), seams);
    return std::make_unique<MeetingSummary>(model, [this](const QString& line) { log.append(line); },
                                            IntelligenceModelStore(Root()));
  }

  QString Summarize(MeetingSummary& run, const QList<MeetingTranscriptLine>& lines) {
    return run.Summarize(lines, u"ru"_s, u"ru"_s, u"normal"_s,
                         [this](const QString& stage, std::int32_t done, std::int32_t total) {
                           reports.append({stage, done, total});
                         },
                         u""_s, std::nullopt, u"first"_s);
  }

  static QList<MeetingTranscriptLine> Meeting(int count) {
    QList<MeetingTranscriptLine> lines;
    for (int i = 0; i < count; ++i) {
      lines.append({QString::number(i), i % 2 == 0 ? u"me"_s : u"participants"_s,
                    u"Обсудили выпуск версии номер %1 и решили перенести срок на пятницу."_s.arg(i), 5.0 * (i + 1),
                    i % 2 == 0 ? 0 : 1});
    }
    return lines;
  }

  QTemporaryDir temporary;
  ServiceHealth health{[] { return 1.0e9; }};
  std::shared_ptr<LanguageModel> model;
  QStringList log;
  QList<Report> reports;
};

TEST_F(MeetingSummaryTest, RefusesBeforeAskingTheModel) {
  auto run = Run();
  EXPECT_EQ(Summarize(*run, {}), u""_s);
  EXPECT_EQ(run->Refusal, u"стенограмма пуста"_s);

  EXPECT_EQ(Summarize(*run, Meeting(2)), u""_s);
  EXPECT_EQ(run->Refusal, u"локальной модели нет"_s);

  ModelFixtures::LanguageModel(Root(), u"tiny"_s);
  EXPECT_EQ(Summarize(*run, Meeting(2)), u""_s);
  EXPECT_FALSE(run->Refusal.isEmpty()) << "the route has no installed model to run";
  EXPECT_TRUE(reports.isEmpty());
  EXPECT_EQ(model->LastCost().first, 0) << "no model call";
}

TEST_F(MeetingSummaryTest, AChosenModelThatIsNotTheRoutesIsRefused) {
  ModelFixtures::LanguageModel(Root(), RouteModel());
  ModelFixtures::LanguageModel(Root(), u"tiny"_s);
  auto run = Run();
  model->SetRunModel(u"tiny"_s);
  EXPECT_EQ(Summarize(*run, Meeting(2)), u""_s);
  EXPECT_EQ(run->Refusal, u"пересказу нужна "_s + RouteModel() + u", а выбрана tiny"_s);
  EXPECT_TRUE(reports.isEmpty());
}

TEST_F(MeetingSummaryTest, EveryWindowIsAskedAndANoisyAnswerIsSkippedNotFatal) {
  ModelFixtures::LanguageModel(Root(), RouteModel());
  auto run = Run();
  EXPECT_EQ(Summarize(*run, Meeting(6)), u""_s);
  ASSERT_FALSE(reports.isEmpty());
  const auto windows = std::get<2>(reports.front());
  ASSERT_GE(windows, 1);
  QList<Report> expected;
  for (std::int32_t done = 0; done < windows; ++done) expected.append({u"extracting"_s, done, windows});
  expected.append({u"rendering"_s, windows, windows});
  EXPECT_EQ(reports, expected);
  EXPECT_EQ(run->Skipped, windows);
  EXPECT_EQ(run->Refusal, u"модель не дала ни одного факта"_s);
  EXPECT_EQ(log.size(), windows);
  // The model's answer retells the meeting: its words never reach the log, only its size and shape.
  static const QRegularExpression described(u"^пересказ: кусок (без ответа — .*|не разобрался, ответ модели не той "
                                            u"формы: \\d+ знаков(, \\w+)?)$"_s);
  for (const QString& line : log) EXPECT_TRUE(described.match(line).hasMatch()) << line.toStdString();
}

// The core refuses a prompt form it does not know and quotes the request, the meeting's speech
// included: the skipped windows' lines leave it out.
TEST_F(MeetingSummaryTest, ARefusedPromptKeepsTheMeetingsWordsOutOfTheLog) {
  ModelFixtures::LanguageModel(Root(), RouteModel());
  auto run = Run([] { return std::optional(u"no-such-prompt-form"_s); });
  EXPECT_EQ(Summarize(*run, Meeting(3)), u""_s);
  ASSERT_FALSE(log.isEmpty());
  for (const QString& line : log) {
    EXPECT_TRUE(line.startsWith(u"пересказ: кусок без ответа — "_s)) << line.toStdString();
    EXPECT_FALSE(line.contains(u"перенести"_s)) << line.toStdString();
  }
}

TEST_F(MeetingSummaryTest, AModelThatCannotOpenSkipsEveryWindowWithItsReason) {
  // The route's model is installed at its full size, but its weights are zeros, not a model.
  ModelFixtures::LanguageModel(Root(), RouteModel());
  QFile weights(Root() + u"/"_s + RouteModel() + u"/model.gguf"_s);
  const qint64 size = weights.size();
  ASSERT_TRUE(weights.open(QIODevice::WriteOnly | QIODevice::Truncate));
  weights.write(QByteArray(size, '\0'));
  weights.close();
  auto run = Run();
  EXPECT_EQ(Summarize(*run, Meeting(3)), u""_s);
  EXPECT_EQ(run->Refusal, u"модель не дала ни одного факта"_s);
  EXPECT_GE(run->Skipped, 1);
  ASSERT_FALSE(log.isEmpty());
  EXPECT_TRUE(log.front().startsWith(u"пересказ: кусок без ответа — "_s)) << log.front().toStdString();
  EXPECT_GT(log.front().size(), u"пересказ: кусок без ответа — "_s.size()) << "the model service's reason is quoted";
}

}  // namespace
