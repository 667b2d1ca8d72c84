#include <benchmark/benchmark.h>

#include <string>

#include "json/reader.h"
#include "json/writer.h"

namespace {

// A request of about 1 KB with the mix the entries see: texts (some non-ASCII), integers,
// floats, truth values, nested lists and records. The program sends compact JSON, so the
// readable literal is compacted first.
const std::string typical_request = pelko::json::write(*pelko::json::parse(R"({
  "parses": ["so the plan for next week is simple", "the plan for next week is simple enough",
             "the plan for next week is simple enough, we ship on Friday"],
  "confirmed": "the plan for next week", "frozen": "okay so", "stableRounds": 2,
  "alignConfirmedHead": true, "now": 1765963200123, "randomSeed": "a41f9c2e",
  "settings": {"language": "ru", "pressMode": "hold", "tailBudgetMs": 450, "gain": 1.25,
               "voiceCommands": [{"id": "newLine", "phrase": "новая строка", "enabled": true},
                                 {"id": "period", "phrase": "точка", "enabled": true},
                                 {"id": "comma", "phrase": "запятая", "enabled": false}],
               "hotWords": ["Pelkovox", "Kubernetes", "PostgreSQL", "gRPC"],
               "levels": [-42.5, -38.25, -12.0, -60.0, -3.5e-2]},
  "history": [{"id": "d1", "text": "Привет, как дела?", "at": 1765963100000, "words": 3},
              {"id": "d2", "text": "Meeting notes: \"ship it\"\n- owner: Ann", "at": 1765963150000,
               "words": 6}],
  "note": "line one\tline two \u00e9\u4e2d"
})"));

void BM_FrameParseAndWrite(benchmark::State& state) {
  for (auto _ : state) {
    const auto value = pelko::json::parse(typical_request);
    std::string text = pelko::json::write(*value);
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * typical_request.size()));
}
BENCHMARK(BM_FrameParseAndWrite);

}  // namespace
