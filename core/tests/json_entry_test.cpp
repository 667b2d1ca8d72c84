#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "entry_call.h"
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

const char* const entry_names[] = {
#define PELKO_ENTRY(name) #name,
#include "pelko_entries.inc"
#undef PELKO_ENTRY
};

const Entry entries[] = {
#define PELKO_ENTRY(name) name,
#include "pelko_entries.inc"
#undef PELKO_ENTRY
};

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

// The public header groups the entries into families under a comment each; the fuzzer starts from
// a real request of at least one entry in every family.
TEST(FuzzCorpus, EveryEntryFamilyHasASeed) {
  std::vector<std::vector<std::string>> families;
  std::ifstream header(PELKO_CORE_HEADER);
  const std::string entry_start = "PELKO_API char* ";
  const std::string entry_end = "(const char* request);";
  for (std::string line; std::getline(header, line);) {
    if (line.starts_with("/*")) {
      if (families.empty() || !families.back().empty()) families.emplace_back();
    } else if (line.starts_with(entry_start) && line.ends_with(entry_end) && !families.empty()) {
      families.back().push_back(line.substr(entry_start.size(), line.size() - entry_start.size() - entry_end.size()));
    }
  }
  std::vector<std::string> listed;
  for (const auto& family : families) listed.insert(listed.end(), family.begin(), family.end());
  ASSERT_EQ(listed, std::vector<std::string>(std::begin(entry_names), std::end(entry_names)))
      << "the families are read as the entry list is";
  for (const auto& family : families) {
    const bool seeded = std::any_of(family.begin(), family.end(), [](const std::string& entry) {
      return std::filesystem::exists(std::filesystem::path(PELKO_FUZZ_CORPUS) / entry);
    });
    EXPECT_TRUE(seeded) << "no seed for the family of " << family.front();
  }
}

}  // namespace
}  // namespace pelko::testing
