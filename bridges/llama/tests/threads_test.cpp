/*
 * Checks how the thread count follows the environment variable, and puts the variable back
 * afterwards because it is shared by the whole process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "threads.h"

namespace {

TEST(ThreadCount, TheEnvironmentNamesAPositiveCountElseTheCoresCappedAtFour) {
  const char* before = std::getenv("PELKO_LLAMA_THREADS");
  // Copied into a string, since the pointer from getenv may not survive the setenv and unsetenv
  // calls below.
  const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;

  unsetenv("PELKO_LLAMA_THREADS");
  const int32_t cores = pelko::llama::thread_count();
  EXPECT_GE(cores, 1);
  EXPECT_LE(cores, 4);

  const struct {
    const char* value;
    // "6" stays 6, so the cap of four binds only the core-based default; "2x" shows that a leading
    // number is not enough.
    int32_t threads;
  } cases[] = {{"1", 1}, {"6", 6}, {"0", cores}, {"-2", cores}, {"2x", cores}, {"", cores}, {"x", cores}};
  for (const auto& c : cases) {
    setenv("PELKO_LLAMA_THREADS", c.value, 1);
    EXPECT_EQ(pelko::llama::thread_count(), c.threads) << c.value;
  }

  if (saved) setenv("PELKO_LLAMA_THREADS", saved->c_str(), 1);
  else unsetenv("PELKO_LLAMA_THREADS");
}

}  // namespace
