// Arguments and model files that would end the process inside the engine: each call runs in a
// child process, which must come back alive with the bridge's own answer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>

#include "pelko_llama.h"

namespace {

constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

std::string model(const char* name) { return std::string(PELKO_LLAMA_FIXTURES "/") + name; }

// True when the model is refused with the "not opened" sentence naming it.
bool refused_model(const char* name) {
  const std::string path = model(name);
  llb_handle* handle = llb_open(path.c_str(), 128);
  llb_close(handle);
  return handle == nullptr && llb_last_error() == "модель не открылась: " + path;
}

// True when a greedy generation on the tiny model either answers or fails with a sentence.
bool answered_or_explained(int32_t max_new_tokens, int32_t top_k, float temperature, float penalty,
                           int32_t window) {
  llb_handle* handle = llb_open(model("tiny.gguf").c_str(), 128);
  if (handle == nullptr) return false;
  char* text = llb_generate_raw(handle, "a", max_new_tokens, top_k, temperature, 1, penalty, window);
  const bool explained = text != nullptr || llb_last_error()[0] != '\0';
  llb_free(text);
  llb_close(handle);
  return explained;
}

struct Case {
  const char* name;
  std::function<bool()> holds;
};

TEST(HostileArguments, AreAnsweredOrRefusedWithASentenceAndTheProcessLives) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const Case cases[] = {
      {"two vocabulary entries alike", [] { return refused_model("broken_duplicate_token.gguf"); }},
      {"more blocks than the engine holds", [] { return refused_model("broken_too_many_blocks.gguf"); }},
      {"experts of which none is used", [] { return refused_model("broken_no_expert_used.gguf"); }},
      {"repeat window INT32_MAX", [] { return answered_or_explained(8, 0, 0.0f, 1.1f, kIntMax); }},
      {"negative repeat window", [] { return answered_or_explained(8, 0, 0.0f, 1.1f, -5); }},
      {"top-k INT32_MAX", [] { return answered_or_explained(8, kIntMax, 0.7f, 1.0f, 64); }},
      {"budget INT32_MAX", [] { return answered_or_explained(kIntMax, 0, 0.0f, 1.0f, 64); }},
      {"temperature NaN", [] { return answered_or_explained(8, 0, std::nanf(""), 1.0f, 64); }},
      {"repeat penalty 0", [] { return answered_or_explained(8, 0, 0.0f, 0.0f, 64); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT((alarm(60), std::_Exit(c.holds() ? 0 : 1)), testing::ExitedWithCode(0), "");
  }
}

TEST(HostileArguments, TheWidestRepeatWindowAnswersAsAnyWindowBeyondTheAnswer) {
  llb_handle* handle = llb_open(model("tiny.gguf").c_str(), 128);
  ASSERT_NE(handle, nullptr) << llb_last_error();
  for (int32_t window : {64, kIntMax}) {
    char* text = llb_generate_raw(handle, "a", 8, 0, 0.0f, 1, 1.3f, window);
    EXPECT_STREQ(text, " one two three") << window << ": " << llb_last_error();
    llb_free(text);
  }
  llb_close(handle);
}

}  // namespace
