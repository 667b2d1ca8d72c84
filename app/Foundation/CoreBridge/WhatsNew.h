#pragma once

#include "Foundation/CoreBridge.h"

// What's-new wrappers.
namespace CoreBridge {

struct WhatsNewLaunchRecord {
  // The build to remember as handled; null when the core names none.
  QString LastSeenBuild;
  bool ShouldShow = false;
  bool operator==(const WhatsNewLaunchRecord&) const = default;
};

struct WhatsNewPageRecord {
  std::int32_t Index = 0;
  bool IsFinished = false;
  bool operator==(const WhatsNewPageRecord&) const = default;
};

char* pelko_whats_new_state(const std::string& request);

// Whether what's new is due at this start; null build texts are sent as JSON null and a negative
// slide count as 0.
WhatsNewLaunchRecord WhatsNewLaunch(const QString& currentBuild, const QString& releaseBuild,
                                    const QString& lastSeenBuild, bool isExistingInstallation, bool onboardingOpen,
                                    std::int32_t slideCount);
// The slide after a paging action; a negative index or slide count is sent as 0.
WhatsNewPageRecord WhatsNewPage(std::int32_t index, std::int32_t slideCount, const QString& action);

}  // namespace CoreBridge
