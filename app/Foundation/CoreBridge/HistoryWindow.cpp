/*
 * Turns questions about window placement, layout limits, pinned font sizes and first-run defaults
 * into calls to the core, and its JSON answers into Qt and plain values. A wrapper with arguments
 * writes them as request text, passes the text to the matching stub, and hands the same text to
 * Answer and the field readers along with the entry name. Each stub keeps its cell in a
 * function-local static, built on the first call and shared by later ones.
 */
#include "Foundation/CoreBridge/HistoryWindow.h"

#include <stdexcept>

#include "Foundation/Truncated.h"

namespace CoreBridge {

char* pelko_history_placement(const std::string& request) {
  static EntryCell cell("pelko_history_placement");
  return cell.Call(request);
}

char* pelko_layout_limits() {
  static EntryCell cell("pelko_layout_limits");
  return cell.Call();
}

char* pelko_pinned_font_sizes(const std::string& request) {
  static EntryCell cell("pelko_pinned_font_sizes");
  return cell.Call(request);
}

char* pelko_first_run_defaults() {
  static EntryCell cell("pelko_first_run_defaults");
  return cell.Call();
}

QPoint HistoryPlacement(double width, double height, const Frame& beside, const Frame& area) {
  const QString entry = QStringLiteral("pelko_history_placement");
  const std::string request =
      Written(Request{{"history", {{"width", width}, {"height", height}}}, {"beside", beside.ToJson()}, {"area", area.ToJson()}});
  const Json answer = Answer(pelko_history_placement(request), entry, request);
  const int x = Rounded(Required<double>(answer, "x", entry, request));
  return {x, Rounded(Required<double>(answer, "y", entry, request))};
}

LayoutLimits Layout() {
  const QString entry = QStringLiteral("pelko_layout_limits");
  // This entry takes no request, so an empty one stands in wherever the helpers expect the request
  // text.
  const Json answer = Answer(pelko_layout_limits(), entry, {});
  LayoutLimits limits;
  limits.FontMinimum = Required<double>(answer, "fontMinimum", entry, {});
  limits.FontMaximum = Required<double>(answer, "fontMaximum", entry, {});
  limits.FontStep = Required<double>(answer, "fontStep", entry, {});
  limits.HistoryMinimum = Required<double>(answer, "historyMinimum", entry, {});
  limits.HistoryMaximum = Required<double>(answer, "historyMaximum", entry, {});
  limits.HistoryFallback = Required<double>(answer, "historyFallback", entry, {});
  return limits;
}

QMap<QString, double> PinnedFontSizes(const Json& stored) {
  // Only a JSON null is refused here; an empty object goes on to the core.
  if (stored.is_null()) throw std::invalid_argument("stored");
  const QString entry = QStringLiteral("pelko_pinned_font_sizes");
  const std::string request = Written(stored);
  const Json answer = Answer(pelko_pinned_font_sizes(request), entry, request);
  QMap<QString, double> sizes;
  for (const auto& [name, size] : answer.items()) {
    // A null size leaves its name out of the map, so a caller must be ready for a missing key:
    // {"a": 14, "b": null} gives only "a", as 14.0.
    if (size.is_null()) continue;
    // One value of another type fails the whole call, and the sizes gathered so far are lost with
    // it.
    if (!size.is_number()) throw CoreRefusedException(entry, QString::fromStdString(request));
    sizes.insert(QString::fromStdString(name), size.get<double>());
  }
  return sizes;
}

Json FirstRunDefaults() {
  return Answer(pelko_first_run_defaults(), QStringLiteral("pelko_first_run_defaults"), {});
}

}  // namespace CoreBridge
