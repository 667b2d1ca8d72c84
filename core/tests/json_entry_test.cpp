#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "entry_call.h"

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

TEST(CoreFrame, EveryDeclaredEntryIsExportedByTheLibrary) {
  void* library = dlopen(PELKO_CORE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  const char* entries[] = {
#define PELKO_ENTRY(name) #name,
#include "pelko_entries.inc"
#undef PELKO_ENTRY
      "pelko_string_free"};
  for (const char* name : entries) EXPECT_NE(dlsym(library, name), nullptr) << name;
  EXPECT_EQ(dlsym(library, "_ZN5pelko4text13is_valid_utf8ESt17basic_string_viewIcSt11char_traitsIcEE"), nullptr)
      << "internals stay hidden";
  dlclose(library);
}

}  // namespace
}  // namespace pelko::testing
