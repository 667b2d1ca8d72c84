// The summary of a stored meeting on the desk, with the program's local model answering from a
// script: the passes after the first (classifying, the language check and its repair, merging,
// ranking, enriching, composing) read what the model answers, and the record, the progress window
// and the log show what came of it, a model that fails, refuses or talks nonsense included.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <map>

#include "Foundation/AppLog.h"
#include "Foundation/Stores/MeetingStore.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "MeetingWindows/SummaryProgressWindow.h"
#include "Shell/AppShell.h"
#include "Shell/Meetings/MeetingSummaryFlow.h"
#include "Translation/IntelligenceModelStore.h"
#include "await_task.h"
#include "qml_warnings.h"
#include "scripted_model.h"
#include "Windows/desk_fixture.h"

namespace summary_passes_desk {

using namespace Qt::StringLiterals;
using Json = nlohmann::json;

// One line of the meeting: who said it, in Russian, and the same in English for a model that
// translates it.
struct Said {
  const char* Channel;
  std::int32_t Speaker;
  QString Russian;
  QString English;
};

// A meeting long enough for several extraction windows. The line "Проверили звук." is the one the
// model ranks as a trifle; it is too short for the language check.
const QList<Said> Meeting{
    {"me", 0, u"Решили перенести выпуск версии на пятницу из-за незаконченных тестов."_s,
     u"We decided to move the release to Friday because the tests are not finished."_s},
    {"participants", 1, u"Я подготовлю договор для клиента до среды и отправлю его Марине."_s,
     u"I will prepare the contract for the client by Wednesday and send it to Marina."_s},
    {"me", 0, u"Проверили звук."_s, u"Checked the sound."_s},
    {"participants", 2, u"Поставщик иногда присылает двойные записи, и загрузка может сорваться."_s,
     u"The vendor sometimes sends duplicate records, and the import may fail."_s},
    {"me", 0, u"Обсудили, как устроен план работ на следующий квартал."_s,
     u"They discussed how the work plan for the next quarter is organised."_s},
    {"participants", 1, u"Пока неизвестно, кто будет поддерживать сценарии развёртывания."_s,
     u"Nobody knows yet who will maintain the deployment scripts."_s},
    {"me", 0, u"Решили оставить старую версию страницы цен до понедельника."_s,
     u"We decided to keep the old version of the pricing page until Monday."_s},
    {"participants", 2, u"Я проверю журналы сервера после обеда и сообщу результаты."_s,
     u"I will check the server logs after lunch and report the results."_s},
    {"me", 0, u"Обсудили перенос базы данных на новый сервер в облаке."_s,
     u"They discussed moving the database to the new server in the cloud."_s},
    {"participants", 1, u"Решили, что доступ к хранилищу новому подрядчику выдадут сегодня."_s,
     u"We decided that the new contractor gets access to the repository today."_s},
    {"me", 0, u"Обсудили, сколько времени займёт проверка безопасности приложения."_s,
     u"They discussed how long the security review of the application will take."_s},
    {"participants", 2, u"Я отправлю всем участникам итоговое письмо вечером."_s,
     u"I will send the final letter to all participants in the evening."_s},
};

const QString Trifle = u"Проверили звук."_s;
const QString Enriched = u" Так договорились на встрече."_s;
const QString EnrichedEnglish = u" Everyone agreed on it."_s;

// The record's id of the meeting's line `i`.
QString LineId(qsizetype i) { return u"00000000-0000-0000-0000-"_s + QString::number(i + 1).rightJustified(12, u'0'); }

// The kind the model gives a fact by its words, as the classification answers it.
char KindLetter(const QString& text) {
  if (text.startsWith(u"Решили"_s) || text.startsWith(u"We decided"_s)) return 'd';
  if (text.startsWith(u"Я "_s) || text.startsWith(u"I will"_s)) return 'a';
  if (text.contains(u"сорваться"_s) || text.contains(u"may fail"_s)) return 'r';
  if (text.startsWith(u"Пока неизвестно"_s) || text.startsWith(u"Nobody knows"_s)) return 'q';
  return 't';
}

std::string KindOf(char letter) {
  return std::map<char, std::string>{
      {'d', "decision"}, {'a', "action"}, {'r', "risk"}, {'q', "openQuestion"}, {'t', "topic"}}.at(letter);
}

// The instructions and the user message of a prompt the model reads in its chat template.
QString SystemOf(const QString& prompt) {
  const qsizetype start = prompt.indexOf(u"system\n"_s);
  return prompt.mid(start + 7, prompt.indexOf(u"<|im_end|>"_s) - start - 7);
}
QString UserOf(const QString& prompt) {
  const QString opening = u"<|im_start|>user\n"_s;
  const qsizetype start = prompt.indexOf(opening) + opening.size();
  return prompt.mid(start, prompt.indexOf(u"<|im_end|>"_s, start) - start);
}

// The numbered items of a user message: "Fact 3 (kind): text" for the fact passes, "3. text" for
// the translation, "[3][me] text" for the lines of an extraction window.
QList<std::pair<int, QString>> Numbered(const QString& user, const QString& pattern) {
  QList<std::pair<int, QString>> items;
  const QRegularExpression numbered(pattern, QRegularExpression::MultilineOption);
  for (auto match = numbered.globalMatch(user); match.hasNext();) {
    const auto found = match.next();
    items.append({found.captured(1).toInt(), found.captured(2)});
  }
  return items;
}
QList<std::pair<int, QString>> FactsIn(const QString& user) {
  return Numbered(user, u"^Fact (\\d+)(?: \\(\\w+\\))?: (.*)$"_s);
}

enum class Pass { Extraction, Classification, Translation, Ranking, Enrichment, Prose };

std::optional<Pass> PassOf(const QString& system) {
  if (system.startsWith(u"You extract facts"_s)) return Pass::Extraction;
  if (system.startsWith(u"You label facts"_s)) return Pass::Classification;
  if (system.startsWith(u"Translate each numbered fact"_s)) return Pass::Translation;
  if (system.startsWith(u"You rate how much"_s)) return Pass::Ranking;
  if (system.startsWith(u"You improve facts"_s)) return Pass::Enrichment;
  if (system.startsWith(u"You write a short narrative essay"_s)) return Pass::Prose;
  return std::nullopt;
}

// A model that answers every pass in the shape its prompt asks for. The extraction gives one fact
// per line in the words of the line (in Russian, whatever language was asked for) and repeats the
// first fact of a window, which the merge takes as one.
std::optional<QString> FluentAnswer(Pass pass, const QString& user) {
  QStringList answer;
  switch (pass) {
    case Pass::Extraction: {
      const QString lines = user.mid(user.indexOf(u"(extract facts ONLY from these):\n"_s));
      const auto numbered = Numbered(lines.left(lines.indexOf(u"\n\n"_s)), u"^\\[(\\d+)\\]\\[\\w+\\] (.*)$"_s);
      for (const auto& [number, text] : numbered) answer.append(u"[%1] %2"_s.arg(number).arg(text));
      if (!numbered.isEmpty()) answer.append(u"[0] "_s + numbered.front().second);
      break;
    }
    case Pass::Classification:
      for (const auto& [number, text] : FactsIn(user)) answer.append(u"%1 %2"_s.arg(number).arg(QLatin1Char(KindLetter(text))));
      break;
    case Pass::Translation:
      for (const auto& [number, text] : Numbered(user, u"^(\\d+)\\. (.*)$"_s)) {
        for (const Said& said : Meeting) {
          if (said.Russian == text) answer.append(u"%1. %2"_s.arg(number).arg(said.English));
        }
      }
      break;
    case Pass::Ranking:
      for (const auto& [number, text] : FactsIn(user)) answer.append(u"%1 %2"_s.arg(number).arg(text == Trifle ? 1 : 5));
      break;
    case Pass::Enrichment:
      for (const auto& [number, text] : FactsIn(user)) {
        const bool cyrillic = text.contains(QRegularExpression(u"[а-яА-Я]"_s));
        answer.append(u"%1: %2%3"_s.arg(number).arg(text, cyrillic ? Enriched : EnrichedEnglish));
      }
      break;
    case Pass::Prose: {
      // One paragraph per fact, in the fact's own words: nothing invented, nothing left out.
      Json paragraphs = Json::array();
      for (const auto& [number, text] :
           Numbered(user, u"^\\[(\\d+)\\] \\w+: (.*)$"_s)) {
        paragraphs.push_back({{"text", text.toStdString()}, {"factIDs", {std::to_string(number)}}});
      }
      return QString::fromStdString(Json{{"paragraphs", paragraphs}}.dump());
    }
  }
  return answer.join(u'\n');
}

// The summary route's model, read from the core, installed in `root`: the scripted bridge opens
// any weights.
void InstallSummaryRouteModel(const QString& root) {
  const std::string request = R"({"sourceLanguage":"ru","outputLanguage":"ru","installed":[]})";
  const QString id = QString::fromStdString(
      CoreBridge::Answer(CoreBridge::pelko_summary_route(request), u"pelko_summary_route"_s, request)["modelId"]
          .get<std::string>());
  QDir().mkpath(root + u"/"_s + id);
  QFile weights(root + u"/"_s + id + u"/model.gguf"_s);
  ASSERT_TRUE(weights.open(QIODevice::WriteOnly));
  weights.write("GGUF");
  weights.close();
  IntelligenceModelStore(root).KeepManifest(
      id, uR"({"files":[{"name":"model.gguf","bytes":4,"url":"https://models.example/model.gguf","sha256":"%1"}]})"_s.arg(
              QString(64, u'0')));
  ASSERT_TRUE(IntelligenceModelStore(root).IsInstalled(id));
}

class MeetingSummaryPassesTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    InstallSummaryRouteModel(models.path());
    consented = ReportConsentStore().Load();
    ReportConsentStore().Save(true);  // the log is written only with the consent
    AppLog::StartFresh();
  }
  void TearDown() override {
    ReportConsentStore().Save(consented);
    DeskTest::TearDown();
  }

  // The model: each pass answers fluently unless the test gave it another answer.
  std::unique_ptr<ScriptedModel> Model() {
    return std::make_unique<ScriptedModel>(models.path(), [this](const QString& prompt, std::int32_t) {
      const std::optional<Pass> pass = PassOf(SystemOf(prompt));
      if (!pass) return std::optional<QString>();
      if (*pass == Pass::Prose && firstProse && proseAsked++ == 0) return firstProse;
      if (*pass == Pass::Extraction && secondWindowFails && windowsAsked++ == 1) return std::optional<QString>();
      const auto instead = answers.find(*pass);
      if (instead != answers.end()) return instead->second;
      return FluentAnswer(*pass, UserOf(prompt));
    });
  }

  // A record of the whole meeting.
  QString Recorded() {
    const QString id = store.Begin(u"Planning"_s, u"Zoom"_s);
    Json record = *store.Load(id);
    Json lines = Json::array();
    for (qsizetype i = 0; i < Meeting.size(); ++i) {
      Json line{{"id", LineId(i).toStdString()},
                {"channel", Meeting[i].Channel},
                {"originalText", Meeting[i].Russian.toStdString()},
                {"startOffset", 5.0 * i},
                {"endOffset", 5.0 * (i + 1)}};
      if (Meeting[i].Speaker > 0) line["speaker"] = Meeting[i].Speaker;
      lines.push_back(std::move(line));
    }
    record["lines"] = std::move(lines);
    store.Write(id, record);
    return id;
  }

  // The summary of the record asked from the history, in `language`, run to its end over `model`;
  // whether it was stored.
  bool Summarize(ScriptedModel& model, const QString& id, const QString& language) {
    MeetingSummaryFlow::Wiring wiring;
    wiring.Store = store;
    wiring.Settings = settings;
    wiring.Model = model.Model();
    wiring.IntelligenceModels = models.path();
    wiring.Notify = [this](const QString& title, const QString&) { notified.append(title); };
    flow = std::make_unique<MeetingSummaryFlow>(AppShell::InterfaceStrings(), std::move(wiring));
    std::optional<bool> stored;
    const QMetaObject::Connection ended =
        QObject::connect(flow.get(), &MeetingSummaryFlow::Summarized, [&](const QString&, bool done) { stored = done; });
    flow->SummarizeRecord(id, language);
    EXPECT_TRUE(EventsUntil([&] { return stored.has_value(); }));
    QObject::disconnect(ended);
    return stored.value_or(false);
  }

  Json StoredFacts(const QString& id) const {
    return store.Load(id).value_or(Json::object()).value("factLayer", Json::object()).value("facts", Json::array());
  }
  QString StoredMarkdown(const QString& id) const {
    const Json rendered = store.Load(id).value_or(Json::object()).value("renderedSummary", Json::object());
    return QString::fromStdString(rendered.value("markdown", ""));
  }
  // The stored fact that cites the meeting's line `i` first; null when none does.
  static Json FactOfLine(const Json& facts, qsizetype i) {
    for (const Json& fact : facts) {
      const Json evidence = fact.value("evidence", Json::array());
      if (!evidence.empty() && evidence[0].value("lineID", "") == LineId(i).toStdString()) return fact;
    }
    return nullptr;
  }
  static QStringList TextsOf(const Json& facts) {
    QStringList texts;
    for (const Json& fact : facts) texts.append(QString::fromStdString(fact.value("text", "")));
    return texts;
  }
  // The log lines that begin with `prefix`.
  static QStringList Logged(const QString& prefix) {
    QStringList found;
    for (const QString& line : AppLog::Snapshot()) {
      if (line.contains(prefix)) found.append(line);
    }
    return found;
  }
  // No log line quotes what was said in the meeting or what the model answered.
  static void ExpectNoWordsInTheLog(const QStringList& words) {
    for (const QString& line : AppLog::Snapshot()) {
      for (const QString& word : words) EXPECT_FALSE(line.contains(word)) << line.toStdString();
    }
  }
  static QStringList MeetingWords() {
    QStringList words;
    for (const Said& said : Meeting) words << said.Russian.left(20) << said.English.left(20);
    return words;
  }

  QTemporaryDir folder;
  QTemporaryDir models;
  MeetingStore store{folder.filePath(u"recordings"_s)};
  MeetingSettingsStore settings{folder.filePath(u"meetings.json"_s)};
  std::map<Pass, std::optional<QString>> answers;
  // The first prose answer, when it is not the fluent one.
  std::optional<QString> firstProse;
  int proseAsked = 0;
  // The generation of the second extraction window fails, after the first one worked.
  bool secondWindowFails = false;
  int windowsAsked = 0;
  std::unique_ptr<MeetingSummaryFlow> flow;
  QStringList notified;
  bool consented = false;
};

QStringList Russian() {
  QStringList texts;
  for (const Said& said : Meeting) texts.append(said.Russian);
  return texts;
}

TEST_F(MeetingSummaryPassesTest, ALongMeetingIsSummarisedWindowByWindowAndEveryPassShowsInTheStoredSummary) {
  QmlWarnings warnings;
  const auto model = Model();
  const QString id = Recorded();
  const Json heard = store.Load(id)->at("lines");
  ASSERT_TRUE(Summarize(*model, id, u"ru"_s)) << flow->LastRefusal().toStdString();

  qsizetype windows = 0;
  for (const QString& prompt : model->Asked()) windows += PassOf(SystemOf(prompt)) == Pass::Extraction ? 1 : 0;
  EXPECT_GE(windows, 3) << "the meeting is read in several windows";

  const Json facts = StoredFacts(id);
  ASSERT_EQ(facts.size(), static_cast<std::size_t>(Meeting.size())) << "a fact repeated in its window is kept once\n"
                                                                    << store.Load(id)->dump();
  for (qsizetype i = 0; i < Meeting.size(); ++i) {
    SCOPED_TRACE(Meeting[i].Russian.toStdString());
    const Json fact = FactOfLine(facts, i);
    ASSERT_TRUE(fact.is_object()) << facts.dump();
    EXPECT_EQ(fact.value("kind", ""), KindOf(KindLetter(Meeting[i].Russian))) << "classified";
    const bool trifle = Meeting[i].Russian == Trifle;
    EXPECT_EQ(fact.value("importance", Json()), Json(trifle ? 1 : 5)) << "ranked";
    EXPECT_EQ(QString::fromStdString(fact.value("text", "")), Meeting[i].Russian + (trifle ? u""_s : Enriched))
        << "enriched unless a trifle";
    EXPECT_EQ(fact["evidence"].size(), 1u) << "a repeat adds no line";
  }
  const QString markdown = StoredMarkdown(id);
  EXPECT_TRUE(markdown.contains(Meeting[0].Russian + Enriched)) << markdown.toStdString();
  EXPECT_EQ(store.Load(id)->value("summaryState", ""), "completed");
  EXPECT_EQ(store.Load(id)->at("lines"), heard) << "the transcript is as it was";

  const Strings strings = AppShell::InterfaceStrings();
  EXPECT_EQ(flow->Progress()->Said(), strings.get_Item(u"meeting.summary.progress.completed"_s));
  EXPECT_EQ(notified, QStringList{strings.get_Item(u"meeting.summary.notification.title"_s)});
  EXPECT_EQ(Logged(u"пересказ: рода уточнены у "_s).size(), 1);
  EXPECT_EQ(Logged(u"пересказ: важность оценена, мелочью названо 1 фактов"_s).size(), 1);
  EXPECT_EQ(Logged(u"пересказ: уточнено 11 из 11 фактов"_s).size(), 1);
  EXPECT_TRUE(Logged(u"пересказ: язык"_s).isEmpty()) << "every fact is in the summary's language";
  ExpectNoWordsInTheLog(MeetingWords());
  EXPECT_EQ(warnings.Text(), QString());
}

// The model writes the facts of an English summary in the meeting's Russian: the language check
// finds every long one, the model translates exactly those, and the summary is stored in English.
TEST_F(MeetingSummaryPassesTest, FactsTheModelWroteInTheWrongLanguageAreTranslatedBeforeTheyAreStored) {
  const auto model = Model();
  const QString id = Recorded();
  ASSERT_TRUE(Summarize(*model, id, u"en"_s)) << flow->LastRefusal().toStdString();

  QStringList translated;
  for (const QString& prompt : model->Asked()) {
    if (PassOf(SystemOf(prompt)) != Pass::Translation) continue;
    EXPECT_TRUE(SystemOf(prompt).contains(u"English"_s));
    for (const auto& [number, text] : Numbered(UserOf(prompt), u"^(\\d+)\\. (.*)$"_s)) translated.append(text);
  }
  QStringList wrong = Russian();
  wrong.removeAll(Trifle);
  translated.removeDuplicates();  // a repeat is merged after the translation
  translated.sort();
  wrong.sort();
  EXPECT_EQ(translated.join(u'\n').toStdString(), wrong.join(u'\n').toStdString()) << "the long Russian facts";

  const Json facts = StoredFacts(id);
  ASSERT_EQ(facts.size(), static_cast<std::size_t>(Meeting.size()));
  for (qsizetype i = 0; i < Meeting.size(); ++i) {
    const bool trifle = Meeting[i].Russian == Trifle;
    EXPECT_EQ(QString::fromStdString(FactOfLine(facts, i).value("text", "")),
              trifle ? Trifle : Meeting[i].English + EnrichedEnglish);
  }
  const QStringList repaired = Logged(u"пересказ: язык исправлен у "_s);
  ASSERT_EQ(repaired.size(), 1);
  EXPECT_TRUE(QRegularExpression(u"у (\\d+) из \\1 фактов$"_s).match(repaired[0]).hasMatch()) << repaired[0].toStdString();
  ExpectNoWordsInTheLog(MeetingWords());
}


// What a model gives instead of an answer of the asked shape.
struct BadAnswer {
  const char* Name;
  std::optional<QString> Answer;
  bool Unanswered;  // the pass gets no answer at all, rather than one it cannot read
};
const BadAnswer BadAnswers[] = {
    {"the generation fails", std::nullopt, true},
    {"an empty answer", u""_s, true},
    {"a refusal", u"I'm sorry, but I can't help with summarizing this conversation."_s, false},
    {"nonsense", u"[[{{ banana ]] 17"_s, false},
    {"a cut-off shape", uR"({"facts": [{"text": "banana)"_s, false},
};
const QStringList BadWords{u"sorry"_s, u"banana"_s};

// One pass answers badly: that pass changes nothing, the log says so without quoting the answer,
// and the summary of the other passes is stored and shown as complete.
TEST_F(MeetingSummaryPassesTest, APassTheModelAnswersBadlyChangesNothingAndTheRestOfTheSummaryIsStored) {
  const struct {
    const char* name;
    Pass pass;
    const char* language;
    const char* preset;
    QString unanswered;
    QString unreadable;
  } passes[] = {
      {"classification", Pass::Classification, "ru", "standard", u"пересказ: рода не определились — "_s,
       u"пересказ: определение рода не удалось — "_s},
      {"language repair", Pass::Translation, "en", "standard", u"пересказ: язык фактов не исправлен — "_s,
       u"пересказ: исправление языка не удалось — "_s},
      {"ranking", Pass::Ranking, "ru", "standard", u"пересказ: важность не оценена — "_s,
       u"пересказ: оценка важности не удалась — "_s},
      {"enrichment", Pass::Enrichment, "ru", "standard", u"пересказ: факты не уточнены — "_s,
       u"пересказ: уточнение фактов не удалось — "_s},
      {"prose", Pass::Prose, "ru", "essay", u"проза: попытка 2 без ответа — "_s, u"проза: попытка 2, ответ не той формы: "_s},
  };
  const Strings strings = AppShell::InterfaceStrings();
  for (const auto& p : passes) {
    for (const BadAnswer& bad : BadAnswers) {
      SCOPED_TRACE(std::string(p.name) + ", " + bad.Name);
      AppLog::StartFresh();
      notified.clear();
      answers = {{p.pass, bad.Answer}};
      settings.Save(Json{{"lastSummaryPreset", p.preset}});
      const auto model = Model();
      const QString id = Recorded();
      const Json heard = store.Load(id)->at("lines");
      ASSERT_TRUE(Summarize(*model, id, QString::fromLatin1(p.language))) << flow->LastRefusal().toStdString();

      // A generation that fails pauses the local model for other callers, not for the summary's
      // own passes after it.
      const auto Lost = [&](Pass pass) { return pass == p.pass; };
      const Json facts = StoredFacts(id);
      ASSERT_EQ(facts.size(), static_cast<std::size_t>(Meeting.size()));
      for (qsizetype i = 0; i < Meeting.size(); ++i) {
        const Json fact = FactOfLine(facts, i);
        ASSERT_TRUE(fact.is_object()) << facts.dump();
        const bool trifle = Meeting[i].Russian == Trifle;
        EXPECT_EQ(fact.value("kind", ""), Lost(Pass::Classification) ? "topic" : KindOf(KindLetter(Meeting[i].Russian)));
        EXPECT_EQ(fact.value("importance", Json()), Lost(Pass::Ranking) ? Json() : Json(trifle ? 1 : 5));
        const bool enriched = !Lost(Pass::Enrichment) && (!trifle || Lost(Pass::Ranking));
        EXPECT_EQ(QString::fromStdString(fact.value("text", "")), Meeting[i].Russian + (enriched ? Enriched : u""_s));
      }
      const std::string record = store.Load(id)->dump();
      for (const QString& word : BadWords) EXPECT_EQ(record.find(word.toStdString()), std::string::npos) << word.toStdString();
      EXPECT_TRUE(StoredMarkdown(id).contains(Meeting[1].Russian)) << StoredMarkdown(id).toStdString();
      EXPECT_EQ(store.Load(id)->at("lines"), heard);
      EXPECT_EQ(store.Load(id)->value("summaryState", ""), "completed");
      EXPECT_EQ(flow->Progress()->Said(), strings.get_Item(u"meeting.summary.progress.completed"_s));
      EXPECT_EQ(notified.size(), 1);

      EXPECT_EQ(Logged(bad.Unanswered ? p.unanswered : p.unreadable).size(), 1) << AppLog::Snapshot().join(u'\n').toStdString();
      if (p.pass == Pass::Prose) {
        EXPECT_EQ(Logged(u"проза: модель не дала связного текста — остаются факты"_s).size(), 1);
      }
      EXPECT_EQ(Logged(u"пересказ встречи готов: "_s).size(), 1);
      ExpectNoWordsInTheLog(MeetingWords() + BadWords);
    }
  }
}

// The generation of one window fails: the windows and passes after it are still asked, so only
// that window's lines are left out, and the progress says that a part was.
TEST_F(MeetingSummaryPassesTest, AFailedWindowLeavesOutOnlyItsOwnLines) {
  secondWindowFails = true;
  const auto model = Model();
  const QString id = Recorded();
  ASSERT_TRUE(Summarize(*model, id, u"ru"_s)) << flow->LastRefusal().toStdString();

  QList<QString> extractions;
  for (const QString& prompt : model->Asked()) {
    if (PassOf(SystemOf(prompt)) == Pass::Extraction) extractions.append(UserOf(prompt));
  }
  ASSERT_GE(extractions.size(), 3);
  const QString failed = extractions[1].mid(extractions[1].indexOf(u"(extract facts ONLY from these):\n"_s));
  const auto lost = Numbered(failed.left(failed.indexOf(u"\n\n"_s)), u"^\\[(\\d+)\\]\\[\\w+\\] (.*)$"_s);
  ASSERT_FALSE(lost.isEmpty());
  const Json facts = StoredFacts(id);
  EXPECT_EQ(facts.size() + lost.size(), static_cast<std::size_t>(Meeting.size())) << facts.dump();
  for (const Json& fact : facts) {
    EXPECT_FALSE(fact.value("importance", Json()).is_null()) << "ranked: " << fact.dump();
  }
  const Strings strings = AppShell::InterfaceStrings();
  EXPECT_EQ(flow->Progress()->Said(), strings.Counted(1, u"meeting.summary.progress.completedPartially"_s).arg(1));
  EXPECT_EQ(Logged(u"пересказ: кусок без ответа — "_s).size(), 1) << AppLog::Snapshot().join(u'\n').toStdString();
  EXPECT_TRUE(Logged(u"приостановлена"_s).isEmpty()) << AppLog::Snapshot().join(u'\n').toStdString();
}

// Every window fails or is refused: nothing is stored as a summary, the summary the meeting had
// stays, the window says why and offers a retry only where one can help; once the model answers
// again, the retry stores the new summary.
TEST_F(MeetingSummaryPassesTest, ASummaryWithoutFactsKeepsTheEarlierOneAndItsRetryStoresTheNextOne) {
  const Strings strings = AppShell::InterfaceStrings();
  const struct {
    const char* name;
    std::optional<QString> answer;
    const char16_t* said;
    const char16_t* offered;
  } cases[] = {
      {"the model fails", std::nullopt, u"meeting.summary.progress.failed", u"meeting.summary.progress.retry"},
      {"the model refuses the meeting", BadAnswers[2].Answer, u"meeting.summary.progress.refusedContent",
       u"meeting.summary.progress.hide"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QmlWarnings warnings;
    AppLog::StartFresh();
    notified.clear();
    answers = {{Pass::Extraction, c.answer}};
    const auto model = Model();
    const QString id = Recorded();
    store.AttachSummary(id, uR"([{"id":"earlier","kind":"decision","text":"Earlier decision"}])"_s, u"standard"_s, u"ru"_s,
                        u"# Earlier summary"_s, u"Earlier summary"_s);
    const Json before = *store.Load(id);
    EXPECT_FALSE(Summarize(*model, id, u"ru"_s));

    const Json after = *store.Load(id);
    EXPECT_EQ(after.value("summaryState", ""), "failed");
    for (const char* kept : {"factLayer", "renderedSummary", "lines", "summaryPreset", "summaryLanguage"}) {
      EXPECT_EQ(after.value(kept, Json()), before.value(kept, Json())) << kept;
    }
    EXPECT_EQ(flow->Progress()->Said(), strings.get_Item(QString::fromUtf16(c.said)));
    EXPECT_EQ(flow->Progress()->Offered(), QStringList{strings.get_Item(QString::fromUtf16(c.offered))});
    EXPECT_TRUE(notified.isEmpty());
    EXPECT_EQ(Logged(u"пересказа встречи нет: модель не дала ни одного факта"_s).size(), 1);
    EXPECT_TRUE(Logged(u"пересказ встречи готов"_s).isEmpty());
    ExpectNoWordsInTheLog(MeetingWords() + BadWords);

    if (!c.answer) {
      answers.clear();
      std::optional<bool> stored;
      QObject::connect(flow.get(), &MeetingSummaryFlow::Summarized, [&](const QString&, bool done) { stored = done; });
      Click(flow->Progress()->Element(u"Action"_s));
      ASSERT_TRUE(EventsUntil([&] { return stored.has_value(); }));
      EXPECT_TRUE(*stored);
      EXPECT_EQ(TextsOf(StoredFacts(id)).size(), Meeting.size());
      EXPECT_EQ(store.Load(id)->value("summaryState", ""), "completed");
      EXPECT_EQ(flow->Progress()->Said(), strings.get_Item(u"meeting.summary.progress.completed"_s));
    }
    EXPECT_EQ(warnings.Text(), QString());
  }
}

// A preset written as prose: the model composes it from the stored facts, and the record shows
// the composed text. An answer that invents a figure is asked for again, and the grounded one is
// what the user reads.
TEST_F(MeetingSummaryPassesTest, AProsePresetStoresTheTextTheModelComposedFromTheFacts) {
  const struct {
    const char* name;
    std::optional<QString> first;
    qsizetype prompts;
  } cases[] = {
      {"grounded at once", std::nullopt, 1},
      {"a figure invented first",
       uR"({"paragraphs":[{"text":"Бюджет выпуска составил 4700 рублей и 93 часа работы.","factIDs":["0"]}]})"_s, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AppLog::StartFresh();
    firstProse = c.first;
    proseAsked = 0;
    settings.Save(Json{{"lastSummaryPreset", "essay"}});
    const auto model = Model();
    const QString id = Recorded();
    ASSERT_TRUE(Summarize(*model, id, u"ru"_s)) << flow->LastRefusal().toStdString();

    qsizetype prompts = 0;
    for (const QString& prompt : model->Asked()) prompts += PassOf(SystemOf(prompt)) == Pass::Prose ? 1 : 0;
    EXPECT_EQ(prompts, c.prompts);
    ASSERT_EQ(StoredFacts(id).size(), static_cast<std::size_t>(Meeting.size()));
    const Json rendered = store.Load(id)->value("renderedSummary", Json::object());
    const QString markdown = QString::fromStdString(rendered.value("markdown", ""));
    for (const QString& text : TextsOf(StoredFacts(id))) EXPECT_TRUE(markdown.contains(text)) << text.toStdString();
    EXPECT_FALSE(markdown.contains(u"4700"_s)) << markdown.toStdString();
    EXPECT_FALSE(markdown.contains(u"- "_s)) << "paragraphs, not the facts' list: " << markdown.toStdString();
    EXPECT_EQ(rendered.value("plainText", ""), rendered.value("markdown", ""));
    EXPECT_EQ(Logged(u"проза: 12 единиц, проверена"_s).size(), 1) << AppLog::Snapshot().join(u'\n').toStdString();
    EXPECT_EQ(Logged(u"проза: попытка 1 — замечаний: "_s).size(), c.first ? 1 : 0);
    ExpectNoWordsInTheLog(MeetingWords() + QStringList{u"4700"_s});
  }
  firstProse.reset();
}

// Just after a meeting whose record kept no line with words, the summary reads what was heard as
// one line, and the record keeps the facts that cite it.
TEST_F(MeetingSummaryPassesTest, TheFactsOfAMeetingSummarisedFromWhatWasHeardAreKeptInItsRecord) {
  const auto model = Model();
  const QString id = store.Begin(u"Planning"_s, u"Zoom"_s);
  MeetingSummaryFlow::Wiring wiring;
  wiring.Store = store;
  wiring.Settings = settings;
  wiring.Model = model->Model();
  wiring.IntelligenceModels = models.path();
  flow = std::make_unique<MeetingSummaryFlow>(AppShell::InterfaceStrings(), std::move(wiring));
  std::optional<bool> stored;
  QObject::connect(flow.get(), &MeetingSummaryFlow::Summarized, [&](const QString&, bool done) { stored = done; });
  flow->SummarizeMeeting(Meeting[0].Russian, 60, u"normal"_s, id, u"ru"_s, u"standard"_s, u"first"_s);
  ASSERT_TRUE(EventsUntil([&] { return stored.has_value(); }));
  ASSERT_TRUE(*stored) << flow->LastRefusal().toStdString();
  const QStringList texts = TextsOf(StoredFacts(id));
  EXPECT_EQ(texts, QStringList{Meeting[0].Russian + Enriched}) << store.Load(id)->dump();
}

}  // namespace summary_passes_desk
