#pragma once

#include "Foundation/CoreBridge.h"

// Meeting detection and call-flow wrappers: whether a call runs, whether to ask, decline and end
// policies, and which audio source carries the other participants. All policy lives in the core.
namespace CoreBridge {

// The call that was recognised: its service and its identity as compact JSON text, empty when
// none.
struct MeetingCandidate {
  QString Service;
  QString Identity;
  bool Found = false;
  bool operator==(const MeetingCandidate&) const = default;
};

struct MeetingDetectionConstantsRecord {
  QStringList Apps;
  QStringList Browsers;
  QStringList Services;
  bool operator==(const MeetingDetectionConstantsRecord&) const = default;
};

struct MeetingDeclinePolicyRecord {
  double ForgetAfterSeconds = 0;
  bool Remembered = false;
  bool operator==(const MeetingDeclinePolicyRecord&) const = default;
};

// The end policy's state, the countdown and the silence start to carry to the next call.
struct MeetingEndPolicyRecord {
  QString State;
  std::int32_t SecondsRemaining = 0;
  std::optional<double> SilenceStartedAt;
  bool operator==(const MeetingEndPolicyRecord&) const = default;
};

// One audio source offered to carry the participants; a null name goes out as none.
struct MeetingAudioSource {
  QString Name;
  bool Sounding = false;
};

char* pelko_meeting_candidate(const std::string& request);
char* pelko_meeting_prompt(const std::string& request);
char* pelko_meeting_detection_constants();
char* pelko_meeting_decline_policy(const std::string& request);
char* pelko_meeting_declined(const std::string& request);
char* pelko_meeting_end_policy(const std::string& request);
char* pelko_meeting_resolve_source(const std::string& request);
char* pelko_meeting_flow_constants();

// Never refuses: a refusal of the core is no candidate.
MeetingCandidate MeetingCandidateFor(const QString& app, bool audioActive, const QString& host, const QString& url,
                                     const QString& windowTitle, std::optional<bool> microphoneActive);
// Whether to ask the user to record the call.
bool MeetingPrompt(const QString& app, const QString& service, const QStringList& silencedApplicationIDs,
                   const QStringList& silencedServiceIDs);
MeetingDetectionConstantsRecord MeetingDetectionConstants();
// The identity is JSON text; text that is not JSON is an argument error.
MeetingDeclinePolicyRecord MeetingDeclinePolicy(const QString& identity);
// The declined-calls list with this call added.
Json MeetingDeclined(const Json& list, const QString& identity);
MeetingEndPolicyRecord MeetingEndPolicy(bool windowPresent, bool appAudioActive, std::int64_t now,
                                        std::optional<double> silenceStartedAt);
// The name of the source to record the participants from; empty when none.
QString MeetingResolveSource(const QList<MeetingAudioSource>& sources, const QString& activeName,
                             const QString& detectedName);
bool MeetingSummaryShown();

}  // namespace CoreBridge
