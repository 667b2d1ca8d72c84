#pragma once

#include <cstdint>
#include <optional>

#include "Foundation/CoreBridge.h"

// What the core decides for everything that talks to a server: the policy, admission and outcome
// of a request, the signed update feed, the sign-in and sign-up steps and the account tab.
namespace CoreBridge {

struct NetworkPolicy {
  std::optional<QString> Origin;
  bool Cookies = false;
  bool Authorization = false;
  bool Cache = false;
  std::int32_t RequestTimeoutSeconds = 0;
  std::int32_t ResourceTimeoutSeconds = 0;
  bool operator==(const NetworkPolicy&) const = default;
};

struct NetworkAdmissionRecord {
  QString Reason;
  bool Allowed = false;
  bool operator==(const NetworkAdmissionRecord&) const = default;
};

struct UpdateFeedVerdict {
  QString Reason;
  QString Version;
  bool Ok = false;
  bool operator==(const UpdateFeedVerdict&) const = default;
};

struct AccountTabTexts {
  QString HeadlineKey;
  QString HintKey;
  QStringList Buttons;
  bool operator==(const AccountTabTexts&) const = default;
};

char* pelko_network_policy(const std::string& request);
char* pelko_network_admission(const std::string& request);
char* pelko_network_outcome(const std::string& request);
char* pelko_update_feed_verify(const std::string& request);
char* pelko_account_entry_step(const std::string& request);
char* pelko_sign_up_outcome(const std::string& request);
char* pelko_account_tab_copy(const std::string& request);
char* pelko_account_editing(const std::string& request);

NetworkPolicy NetworkPolicyFor(const QString& purpose);
// An unanswered statistics question goes out as JSON null, never as a refusal.
NetworkAdmissionRecord NetworkAdmission(const QString& purpose, std::optional<bool> statisticsConsent,
                                        bool reportConsent);
// The outcome name of a server's answer; `code` is the refusal code the answer carried, if any.
QString NetworkOutcome(std::int32_t status, const std::optional<QString>& code);
// The core's verdict on a downloaded feed; the wrapper checks nothing itself.
UpdateFeedVerdict VerifyUpdateFeed(const Json& feed, const QStringList& publicKeys, const QString& currentVersion,
                                   const QString& now);
QString AccountEntryStep(const QString& step, const QString& outcome);
QString SignUpOutcome(std::int32_t status, const std::optional<QString>& code);
// `password` stays none until the account's details have been fetched.
AccountTabTexts AccountTabCopy(bool isSignedIn, std::optional<bool> password);
Json AccountEditing(const Request& request);
// The message key the account editor shows for an error.
QString AccountEditMessage(const QString& error);

}  // namespace CoreBridge
