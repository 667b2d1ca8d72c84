#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <optional>
#include <utility>

#include "Foundation/CoreBridge/BugHunt.h"
#include "Foundation/Strings.h"
#include "Reports/ReportsSession.h"

// What the reports window shows of the session's state and the bug-hunt records. No state.
namespace ReportsPresentation {

enum class ViewPane : std::int32_t { SignedOut = 0, Loading = 1, Failed = 2, Board = 3 };
enum class BannerKind : std::int32_t { Consent = 0, Email = 1 };

struct View {
  ViewPane Pane = ViewPane::SignedOut;
  bool Dimmed = false;
  QList<BannerKind> Banners;
  bool operator==(const View&) const = default;
};

View Of(ReportsSession::BoardState state, const std::optional<CoreBridge::HuntMe>& hunter, bool consent);
// The consent banner's text, naming the setting that allows reports. The same in every report window.
QString ConsentBannerText(const Strings& strings);
// The e-mail banner's text; the consent banner has none (an out-of-range error).
QString BannerText(BannerKind banner, const std::optional<CoreBridge::HuntMe>& hunter, const Strings& strings);
QString StatusLine(const CoreBridge::HuntReportSummary& summary, const Strings& strings);
QString KindLine(const CoreBridge::HuntReportSummary& summary, const Strings& strings);
QString BoardName(const CoreBridge::HuntMe& hunter, const Strings& strings);
// The reply button's label key and whether the editor shows at once.
std::pair<QString, bool> ReplyControls(const QString& replyMode);
QString SystemText(const CoreBridge::HuntSystemNote& note, const Strings& strings);
QString AuthorText(const CoreBridge::HuntMessage& message, const Strings& strings);
// "+5", "+0", "−3" (with the minus sign).
QString SignedPoints(std::int64_t points);
// The text with "{0}", "{1}", … replaced by the values of the object in their order: a text as it
// is, null as nothing, anything else in its JSON form.
QString Formatted(const QString& text, const std::optional<CoreBridge::Json>& args);
// A failed outcome's message, formatted; nothing for success and for the silent outcome.
QString OutcomeText(const ReportsSession::Outcome& outcome, const Strings& strings);

}  // namespace ReportsPresentation
