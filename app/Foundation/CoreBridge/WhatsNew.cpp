/*
 * Asks one core entry two different questions, told apart by the "operation" field: "launch" for
 * the decision at program start and "page" for a step between slides. Nothing is remembered here,
 * so the caller keeps the last seen build and the current index and passes them in again.
 */
#include "Foundation/CoreBridge/WhatsNew.h"

#include <algorithm>

namespace CoreBridge {
namespace {

// Shared by both wrappers for their error reports; it must match the name given to the cell below.
const QString entry = QStringLiteral("pelko_whats_new_state");

}  // namespace

char* pelko_whats_new_state(const std::string& request) {
  static EntryCell cell("pelko_whats_new_state");
  return cell.Call(request);
}

WhatsNewLaunchRecord WhatsNewLaunch(const QString& currentBuild, const QString& releaseBuild,
                                    const QString& lastSeenBuild, bool isExistingInstallation, bool onboardingOpen,
                                    std::int32_t slideCount) {
  const std::string request = Written(Request{{"operation", "launch"},
                                   {"currentBuild", Node(currentBuild)},
                                   {"releaseBuild", Node(releaseBuild)},
                                   {"lastSeenBuild", Node(lastSeenBuild)},
                                   {"isExistingInstallation", isExistingInstallation},
                                   {"onboardingOpen", onboardingOpen},
                                   {"slideCount", std::max(slideCount, 0)}});
  const Json answer = Answer(pelko_whats_new_state(request), entry, request);
  // A missing build is normal and becomes a null text, but a missing "shouldShow" throws instead
  // of being taken as false.
  return {Optional<QString>(answer, "lastSeenBuild", QString(), entry, request),
          Required<bool>(answer, "shouldShow", entry, request)};
}

// Only the lower bound is enforced here: index -1 goes out as 0, while index 7 with 3 slides goes
// out unchanged and is left to the core.
WhatsNewPageRecord WhatsNewPage(std::int32_t index, std::int32_t slideCount, const QString& action) {
  const std::string request = Written(Request{{"operation", "page"},
                                   {"index", std::max(index, 0)},
                                   {"slideCount", std::max(slideCount, 0)},
                                   {"action", Node(action)}});
  const Json answer = Answer(pelko_whats_new_state(request), entry, request);
  return {Required<std::int32_t>(answer, "index", entry, request), Required<bool>(answer, "isFinished", entry, request)};
}

}  // namespace CoreBridge
