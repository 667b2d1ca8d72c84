/*
 * Sends JSON requests through call() to pelko_secretary_history_outcome and compares the raw
 * answer text. One test fixes how the stop kind and the piece counts decide the outcome, the other
 * which requests get no answer. A null outcome is still an answer, distinct from a refusal.
 */
#include <gtest/gtest.h>

#include "entry_call.h"

namespace pelko::testing {
namespace {

TEST(SecretaryHistoryOutcome, NamesWhatBecameOfThePieces) {
  struct Case {
    const char* request;
    const char* outcome;
  };
  // The recognized count is weighed first: at -1 the outcome is null although 5 pieces were
  // inserted. After that a clipboard piece outranks inserted ones, and an insertion outranks the
  // stop kind. With neither, cross and targetGone give cancelled and secondPress gives null.
  const Case cases[] = {
      {R"({"stop":"cross","recognizedCount":3,"insertedCount":0})", R"("cancelled")"},
      {R"({"stop":"cross","recognizedCount":3,"insertedCount":2})", R"("pasted")"},
      {R"({"stop":"secondPress","recognizedCount":3,"insertedCount":0})", "null"},
      {R"({"stop":"secondPress","recognizedCount":3,"insertedCount":1})", R"("pasted")"},
      // Text that reached the field before the target went away was delivered, not lost.
      {R"({"stop":"targetGone","recognizedCount":3,"insertedCount":3})", R"("pasted")"},
      {R"({"stop":"targetGone","recognizedCount":3,"insertedCount":0})", R"("cancelled")"},
      {R"({"stop":"targetGone","recognizedCount":0,"insertedCount":0})", "null"},
      {R"({"stop":"cross","recognizedCount":-1,"insertedCount":5,"clipboardCount":1})", "null"},
      {R"({"stop":"secondPress","recognizedCount":2,"insertedCount":0,"clipboardCount":1})", R"("clipboardOnly")"},
      {R"({"stop":"targetGone","recognizedCount":2,"insertedCount":2,"clipboardCount":1})", R"("clipboardOnly")"},
      {R"({"stop":"cross","recognizedCount":2,"insertedCount":-4})", R"("cancelled")"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call(pelko_secretary_history_outcome, c.request), "{\"outcome\":" + std::string(c.outcome) + "}")
        << c.request;
  }
}

TEST(SecretaryHistoryOutcome, RefusesUnknownStopsAndCountsOfAnotherKind) {
  // The stop name is case-sensitive, 3.0 does not pass for an integer, and 9223372036854775808 is
  // one more than a signed 64-bit integer holds. clipboardCount may be absent, as in the table
  // above, but not null.
  for (const char* request : {R"({"stop":"Cross","recognizedCount":3,"insertedCount":0})",
                              R"({"recognizedCount":3,"insertedCount":0})",
                              R"({"stop":"cross","recognizedCount":3.0,"insertedCount":0})",
                              R"({"stop":"cross","recognizedCount":3,"insertedCount":null})",
                              R"({"stop":"cross","recognizedCount":3,"insertedCount":9223372036854775808})",
                              R"({"stop":"cross","recognizedCount":3,"insertedCount":0,"clipboardCount":null})",
                              R"({"stop":"cross","recognizedCount":3})"}) {
    EXPECT_FALSE(call(pelko_secretary_history_outcome, request)) << request;
  }
}

}  // namespace
}  // namespace pelko::testing
