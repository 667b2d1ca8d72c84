/*
 * Walks a table of connection costs through the desk fixture's driver and checks the one answer
 * that automatic downloads depend on.
 */
#include <optional>

#include "Speech/ConnectionCost.h"
#include "Windows/Win32/NetworkCost.h"
#include "Windows/desk_fixture.h"

namespace {

struct CostCase {
  const char* name;
  // The cost values are flags that can be combined, so unrestricted with roaming is still refused
  // although its unrestricted bit is set; nullopt is a cost that could not be read.
  std::optional<DWORD> cost;
  bool allowed;
};

TEST_F(DeskTest, OnlyAPlainlyUnrestrictedConnectionAllowsDownloadsOfOurOwn) {
  const CostCase cases[] = {
      {"unrestricted", NLM_CONNECTION_COST_UNRESTRICTED, true},
      {"metered with a fixed plan", NLM_CONNECTION_COST_FIXED, false},
      {"paid by the byte", NLM_CONNECTION_COST_VARIABLE, false},
      {"unrestricted but roaming", NLM_CONNECTION_COST_UNRESTRICTED | NLM_CONNECTION_COST_ROAMING, false},
      {"unrestricted but near its limit",
       NLM_CONNECTION_COST_UNRESTRICTED | NLM_CONNECTION_COST_APPROACHINGDATALIMIT, false},
      {"the cost cannot be read", std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    driver.SetConnectionCost(c.cost);
    EXPECT_EQ(ConnectionCost::AllowsAutomaticDownloads(), c.allowed);
  }
}

}  // namespace
