#pragma once

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "Foundation/CoreBridge.h"

// Bug-hunt wrappers: the service's answers read through the core into the hunt records.
namespace CoreBridge {

// A message key with its named arguments.
struct MenuLabel {
  QString Key;
  Json Args = Json::object();
  bool operator==(const MenuLabel&) const = default;
};

struct HuntMenuState {
  std::int64_t Points = 0;
  std::int64_t Threshold = 100;
  std::int64_t Unread = 0;
  bool SignedIn = true;
  // The campaign: "open", "closed" or "unknown".
  QString Promo = QStringLiteral("unknown");
  bool operator==(const HuntMenuState&) const = default;
  Request ToJson() const;
};

// The tray menu's roles in order, and its bug-hunt group with the labels of its entries by name.
struct MenuComposition {
  QStringList Roles;
  bool HuntGroup = false;
  std::map<QString, MenuLabel> Labels;
};

struct HuntMe {
  std::optional<std::int64_t> HunterNumber;
  QString Nickname;
  bool ShowOnBoard = true;
  std::int64_t Points = 0;
  std::int64_t Threshold = 100;
  double Multiplier = 1;
  bool Halved = false;
  bool EmailVerified = true;
  std::int64_t Unread = 0;
  double Ratio = 0;
  MenuLabel Progress;
  QString MultiplierKey;
  QString EmailKey;
  HuntMenuState MenuState;
  QString Promo = QStringLiteral("unknown");
  QString PromoEndsAt;
};

struct HuntReportSummary {
  std::int64_t Number = 0;
  QString Kind, KindKey, Category, CategoryKey, Title, Status, StatusKey;
  bool Closed = false;
  QString ReplyMode;
  bool MeTooAllowed = false;
  std::int64_t Points = 0;
  bool Unread = false;
  QString UpdatedAt;
};

struct HuntField {
  QString Name, Key, Text;
};

struct HuntSystemNote {
  QString TextKey;
  QString PointsKey;
  std::optional<Json> PointsArgs;
};

struct HuntMessage {
  QString Id, Author, Body;
  QStringList Screenshots;
  QString CreatedAt;
  std::optional<HuntSystemNote> System;
};

struct HuntReportDetail {
  HuntReportSummary Summary;
  QString CreatedAt;
  std::vector<HuntField> Fields;
  QStringList Screenshots;
  std::vector<HuntMessage> Messages;
  std::int64_t Number() const { return Summary.Number; }
};

struct HuntSimilarReport {
  std::int64_t Number = 0;
  QString Title, Status, StatusKey;
  std::int64_t MeTooCount = 0;
  bool MeTooAllowed = false;
};

struct HuntCheck {
  bool Ok = false;
  QString Text, Refusal, MessageKey;
  std::optional<Json> MessageArgs;
  QString AppVersion, OsVersion;
};

char* pelko_hunt_me(const std::string& request);
char* pelko_hunt_reports(const std::string& request);
char* pelko_hunt_report(const std::string& request);
char* pelko_hunt_similar(const std::string& request);
char* pelko_hunt_error(const std::string& request);
char* pelko_hunt_message_check(const std::string& request);
char* pelko_hunt_nickname(const std::string& request);
char* pelko_hunt_similar_query(const std::string& request);
char* pelko_hunt_fetch_decision(const std::string& request);
char* pelko_hunt_constants();
char* pelko_menu_roles(const std::string& request);

// Lenient readers of hunt answers: absence and other kinds fall back, never fail.
QString HuntString(const Json* node, const char* key);
std::optional<std::int64_t> HuntNumber(const Json* node, const char* key);
double HuntDouble(const Json* node, const char* key, double fallback);
bool HuntFlag(const Json* node, const char* key, bool fallback);
MenuLabel HuntLabel(const Json* node, const QString& fallbackKey);
QStringList HuntStrings(const Json* node);

HuntMe HuntMeOf(const Json& answer);
std::vector<HuntReportSummary> HuntReports(const Json& answer);
HuntReportDetail HuntReport(const Json& answer);
std::vector<HuntSimilarReport> HuntSimilar(const QString& kind, const Json& answer);
// The message key of a failed exchange and whether to try again later.
std::pair<QString, bool> HuntError(std::int32_t status, const QString& code);
HuntCheck HuntMessageCheck(const QString& kind, const QString& body, std::int32_t screenshots, const QString& appVersion,
                           const QString& osVersion);
HuntCheck HuntNickname(const QString& nickname);
// The text to search similar reports with, and whether to search.
std::pair<QString, bool> HuntSimilarQuery(const QString& text);
bool HuntShouldFetch(const QString& event, std::int64_t nowSeconds, std::optional<std::int64_t> lastFetchSeconds,
                     bool signedIn, bool reportConsent);
Json HuntConstants();
std::int32_t HuntConstant(const char* name);
// The hunt group is asked for only while reports are on; `huntState` goes with it when known.
MenuComposition ComposeMenu(bool hasPermissionsWarning, bool hasHotkeyWarning, bool hasReportWindow,
                            bool hasFeatureRequestWindow, bool hasAutoKeyboard, bool hasKeyboardReport, bool hasDemo,
                            bool reportsOn, const std::optional<HuntMenuState>& huntState);

}  // namespace CoreBridge
