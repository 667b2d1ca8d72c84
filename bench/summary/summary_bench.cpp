#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "entry_loop.h"
#include "json/value.h"
#include "json/writer.h"
#include "pelko_core.h"

namespace {

using pelko::json::Value;

constexpr int meeting_facts = 400;  // about one hour of meeting
constexpr const char* kinds[] = {"topic", "decision", "action", "risk", "openQuestion"};

std::string uuid(int n) {
  char text[37];
  std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", n);
  return text;
}

Value meeting_fact(int i) {
  Value evidence = Value::array();
  for (int e = 0; e < 2; ++e) {
    const double start = 9.0 * i + 4.5 * e;
    evidence.push_back({{"lineID", uuid(10000 + 2 * i + e)}, {"startOffset", start}, {"endOffset", start + 4},
                        {"excerpt", "the words that carry the fact"}});
  }
  return {{"id", uuid(i)},
          {"kind", kinds[i % 5]},
          {"subjectKey", "subject " + std::to_string(i % 40)},
          {"text", "Speaker 2 said the release of part " + std::to_string(i) + " moves to Friday after the tests pass."},
          {"owner", i % 5 == 2 ? Value("speaker2") : Value(nullptr)},
          {"deadline", i % 7 == 0 ? Value("Friday") : Value(nullptr)},
          {"evidence", evidence},
          {"createdAt", 9.0 * i},
          {"supersedes", nullptr},
          {"supersededByID", nullptr},
          {"importance", 2 + i % 4}};
}

Value meeting_layer() {
  Value facts = Value::array();
  for (int i = 0; i < meeting_facts; ++i) facts.push_back(meeting_fact(i));
  return {{"facts", facts}, {"version", 1}};
}

// The whole standard summary of an hour-long meeting, both forms.
void BM_MeetingSummaryRender(benchmark::State& state) {
  run_entry(state, pelko_meeting_summary_render,
            pelko::json::write({{"meetingID", uuid(1)},
                                {"preset", "standard"},
                                {"language", "en"},
                                {"speakerNames", {{"0", "Anna"}, {"2", "Boris"}}},
                                {"factLayer", meeting_layer()},
                                {"renderedAt", 1700000000}}));
}
BENCHMARK(BM_MeetingSummaryRender)->Unit(benchmark::kMillisecond);

// The importance pass lists every fact of the layer with its cited lines.
void BM_ImportancePrompt(benchmark::State& state) {
  Value lines = Value::array();
  lines.push_back({{"channel", "participants"}, {"speaker", 2}, {"text", "We move it to Friday."}});
  lines.push_back({{"channel", "me"}, {"text", "Only after the tests pass."}});
  Value facts = Value::array();
  const Value layer = meeting_layer();
  for (const auto& fact : layer["facts"]) {
    facts.push_back({{"kind", fact["kind"]}, {"text", fact["text"]}, {"lines", lines}});
  }
  run_entry(state, pelko_summary_importance_prompt, pelko::json::write({{"facts", facts}}));
}
BENCHMARK(BM_ImportancePrompt)->Unit(benchmark::kMillisecond);

// One extraction window of an hour's transcript, in the list form, with its context.
void BM_ExtractionPrompt(benchmark::State& state) {
  const auto lines = [](int count) {
    Value list = Value::array();
    for (int i = 0; i < count; ++i) {
      list.push_back({{"channel", i % 2 ? "me" : "participants"}, {"speaker", i % 3}, {"text", "We move the release of part "
                      + std::to_string(i) + " to Friday after the tests pass."}});
    }
    return list;
  };
  run_entry(state, pelko_summary_extraction_prompt,
            pelko::json::write({{"scheme", "windows"}, {"outputLanguage", "en"}, {"detail", "normal"},
                                {"lines", lines(8)}, {"contextBefore", lines(8)}, {"contextAfter", lines(8)},
                                {"speakerNames", {{"0", "Anna"}, {"2", "Boris"}}}}));
}
BENCHMARK(BM_ExtractionPrompt)->Unit(benchmark::kMillisecond);

}  // namespace
