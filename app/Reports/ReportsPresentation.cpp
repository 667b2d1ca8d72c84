/*
 * Picks the pane, dimming and banners for a board state, and builds display texts from keys looked
 * up in Strings. Texts with numbered places go through Formatted, which takes its values from a
 * JSON object, and point counts go through SignedPoints. The functions keep nothing between calls,
 * so a caller asks again after the session's state or records change.
 */
#include "Reports/ReportsPresentation.h"

#include <QtCore/QLocale>

#include <stdexcept>

using CoreBridge::Json;

namespace ReportsPresentation {

namespace {

const QString kPresentationDot = QStringLiteral(" · ");

// A string is taken out directly because dump() would put it in quotes; a number such as 7 dumps
// as plain 7.
QString MessageArgumentText(const Json& value) {
  if (value.is_null()) return QString();
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  return QString::fromStdString(value.dump());
}

// A whole number in the current culture's digits, without group separators: points and hunter
// numbers read the same whatever their sign or size.
QString WholeInCulture(qlonglong number) {
  // Only the one option is added, so the culture's other number options stay: 12345 does not
  // become 12,345.
  QLocale culture;
  culture.setNumberOptions(culture.numberOptions() | QLocale::OmitGroupSeparator);
  return culture.toString(number);
}

}  // namespace

View Of(ReportsSession::BoardState state, const std::optional<CoreBridge::HuntMe>& hunter, bool consent) {
  using State = ReportsSession::BoardState;
  View view;
  // Either sign of missing consent dims the view. The consent banner then takes the place of the
  // e-mail one, so there is at most one banner.
  view.Dimmed = !consent || state == State::NeedsConsent;
  if (view.Dimmed) {
    view.Banners = {BannerKind::Consent};
  } else if (hunter && !hunter->EmailKey.isEmpty()) {
    view.Banners = {BannerKind::Email};
  }
  switch (state) {
    case State::SignedOut:
      view.Pane = ViewPane::SignedOut;
      break;
    case State::Loading:
      view.Pane = ViewPane::Loading;
      break;
    case State::Failed:
      view.Pane = ViewPane::Failed;
      break;
    // NeedsConsent, Ready and Unverified land here: without consent the board stays in view,
    // dimmed, under its banner.
    default:
      view.Pane = ViewPane::Board;
  }
  return view;
}

QString BannerText(BannerKind banner, const std::optional<CoreBridge::HuntMe>& hunter, const Strings& strings) {
  if (banner != BannerKind::Email) throw std::out_of_range("banner");
  // The fallback key serves a caller that asks for the e-mail banner with no hunter or with an
  // empty key.
  const QString key = hunter && !hunter->EmailKey.isEmpty() ? hunter->EmailKey : QStringLiteral("hunt.email.unverified");
  return strings.get_Item(key);
}

QString StatusLine(const CoreBridge::HuntReportSummary& summary, const Strings& strings) {
  QString line = strings.get_Item(summary.StatusKey);
  // Zero points add nothing, so only a gain or a loss follows the status, as in "status · +5".
  if (summary.Points != 0) line += kPresentationDot + SignedPoints(summary.Points);
  return line;
}

QString KindLine(const CoreBridge::HuntReportSummary& summary, const Strings& strings) {
  QString line = strings.get_Item(summary.KindKey);
  if (!summary.CategoryKey.isEmpty()) line += kPresentationDot + strings.get_Item(summary.CategoryKey);
  return line;
}

QString BoardName(const CoreBridge::HuntMe& hunter, const Strings& strings) {
  if (!hunter.Nickname.isEmpty()) return hunter.Nickname;
  if (hunter.HunterNumber) {
    // Formatted fills places by position, so the value goes to "{0}"; the name "number" does not
    // have to appear in the text.
    return Formatted(strings.get_Item(QStringLiteral("reports.nickname.hunter")),
                     Json{{"number", WholeInCulture(static_cast<qlonglong>(*hunter.HunterNumber)).toStdString()}});
  }
  return strings.get_Item(QStringLiteral("reports.nickname.unset"));
}

std::pair<QString, bool> ReplyControls(const QString& replyMode) {
  if (replyMode == QLatin1String("reopen")) return {QStringLiteral("reports.reply.reopen"), false};
  if (replyMode == QLatin1String("comment")) return {QStringLiteral("reports.reply.comment"), false};
  // An unknown or empty mode ends here, with the plain send label and the editor open.
  return {QStringLiteral("bugReport.send"), true};
}

QString SystemText(const CoreBridge::HuntSystemNote& note, const Strings& strings) {
  QString text = strings.get_Item(note.TextKey);
  if (!note.PointsKey.isEmpty()) {
    text += QStringLiteral("\r\n") + Formatted(strings.get_Item(note.PointsKey), note.PointsArgs);
  }
  return text;
}

QString AuthorText(const CoreBridge::HuntMessage& message, const Strings& strings) {
  if (message.Author == QLatin1String("owner")) return strings.get_Item(QStringLiteral("reports.author.owner"));
  if (message.Author == QLatin1String("reporter")) return strings.get_Item(QStringLiteral("reports.author.you"));
  // An author that is neither the owner nor the reporter is shown as the system.
  return strings.get_Item(QStringLiteral("reports.author.system"));
}

QString SignedPoints(std::int64_t points) {
  if (points >= 0) return QLatin1Char('+') + QString::number(points);
  // Replaces the ASCII hyphen from the culture's number with the true minus sign, U+2212.
  return WholeInCulture(static_cast<qlonglong>(points)).replace(QLatin1Char('-'), QChar(0x2212));
}

QString ConsentBannerText(const Strings& strings) {
  return strings.get_Item(QStringLiteral("reports.consent.banner"))
      .replace(QStringLiteral("{0}"), strings.get_Item(QStringLiteral("reportConsent.toggle")));
}

QString Formatted(const QString& text, const std::optional<Json>& args) {
  QString formatted = text;
  if (!args || !args->is_object()) return formatted;
  int index = 0;
  // The index counts values while their names are ignored: "{0} of {1}" with the values 2 and 5
  // becomes "2 of 5". A place without a value stays in the text as it is.
  for (const auto& [name, value] : args->items()) {
    formatted.replace(QLatin1Char('{') + QString::number(index++) + QLatin1Char('}'), MessageArgumentText(value));
  }
  return formatted;
}

QString OutcomeText(const ReportsSession::Outcome& outcome, const Strings& strings) {
  if (outcome.Ok || !outcome.MessageKey) return QString();
  return Formatted(strings.get_Item(*outcome.MessageKey), outcome.MessageArgs);
}

}  // namespace ReportsPresentation
