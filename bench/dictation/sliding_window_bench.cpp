/*
 * Times pelko_sliding_window_confirm on JSON requests that differ in script and in whether the
 * confirmed head is aligned. The request is an argument of run_entry, so it is built and written
 * before that call begins.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "json/value.h"
#include "json/writer.h"
#include "entry_loop.h"
#include "pelko_core.h"

namespace {

// Three parses of forty words whose heads agree, as the live window gives them.
std::string confirm_request(const char* word, bool align) {
  std::string base;
  // 38 numbered words plus the two added to each parse make forty; the parses share 39 and part
  // only at the last.
  for (int i = 0; i < 38; ++i) base += std::string(word) + std::to_string(i) + ' ';
  pelko::json::Value request = {
      {"parses", {base + "tail one", base + "tail two", base + "tail three"}},
      {"confirmed", word + std::string("0 ") + word + "1"},
      {"alignConfirmedHead", align},
      {"frozen", "okay so"},
  };
  return pelko::json::write(request);
}

void BM_SlidingWindowConfirm(benchmark::State& state, const char* word, bool align) {
  run_entry(state, pelko_sliding_window_confirm, confirm_request(word, align));
}
BENCHMARK_CAPTURE(BM_SlidingWindowConfirm, latin_aligned, "Word", true);
BENCHMARK_CAPTURE(BM_SlidingWindowConfirm, cyrillic_aligned, "Слово", true);
BENCHMARK_CAPTURE(BM_SlidingWindowConfirm, latin_plain, "Word", false);

}  // namespace
