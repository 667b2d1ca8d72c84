#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "entry_call.h"
#include "entry_table.h"
#include "fuzz_input.h"

namespace pelko::testing {
namespace {

TEST(CoreFrame, MalformedRequestsAnswerNull) {
  for (const char* request : {"", "   ", "[]", "42", "null", "{} a", "{},{}", "{\"parses\":[],}", "\xFF{}"}) {
    EXPECT_FALSE(call(pelko_sliding_window_confirm, request)) << request;
  }
  EXPECT_FALSE(call(pelko_sliding_window_confirm, nullptr));
  EXPECT_FALSE(call(pelko_sliding_window_confirm, "{}")) << "a required key is absent";
  EXPECT_TRUE(call(pelko_sliding_window_confirm, "{\"parses\":[]}   "));
  EXPECT_TRUE(call(pelko_sliding_window_confirm, "\n{\"parses\":[]}\t"));
}

TEST(CoreFrame, ConstantEntriesIgnoreTheirArgument) {
  for (const char* request : {static_cast<const char*>(nullptr), "", "not json", "{}"}) {
    EXPECT_EQ(call(pelko_sliding_window_stable_rounds, request), R"({"stableRounds":2})");
  }
  pelko_string_free(nullptr);
}

using fuzz::entries;
using fuzz::entry_names;

TEST(CoreFrame, EveryDeclaredEntryIsExportedByTheLibrary) {
  void* library = dlopen(PELKO_CORE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  for (const char* name : entry_names) EXPECT_NE(dlsym(library, name), nullptr) << name;
  EXPECT_NE(dlsym(library, "pelko_string_free"), nullptr);
  EXPECT_EQ(dlsym(library, "_ZN5pelko4text13is_valid_utf8ESt17basic_string_viewIcSt11char_traitsIcEE"), nullptr)
      << "internals stay hidden";
  dlclose(library);
}

// The fuzzer's seeds are named after the entry they feed: a changed list of entries must not
// quietly point them at others.
TEST(FuzzCorpus, EverySeedIsARequestTheNamedEntryAnswers) {
  std::size_t seeds = 0;
  for (const auto& file : std::filesystem::directory_iterator(PELKO_FUZZ_CORPUS)) {
    std::ifstream stream(file.path(), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(stream), {}};
    const auto input = fuzz::read_request_input(bytes.data(), bytes.size(), std::size(entries));
    ASSERT_TRUE(input) << file.path();
    EXPECT_EQ(entry_names[input->entry], file.path().filename().string());
    EXPECT_TRUE(call(entries[input->entry], input->request ? input->request->c_str() : nullptr)) << file.path();
    ++seeds;
  }
  EXPECT_GT(seeds, 0u);
}

// The fuzzer starts from a request of every entry, so that none is left to inputs that fail to
// parse; constant entries have the null request.
TEST(FuzzCorpus, EveryEntryHasASeed) {
  for (const char* entry : entry_names) {
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(PELKO_FUZZ_CORPUS) / entry)) << entry;
  }
}

}  // namespace
}  // namespace pelko::testing
