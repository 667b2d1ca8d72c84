#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

#include <utility>
#include <vector>

// The shared builders of the settings pages. A block is a plain map whose "kind" tells the page's
// QML what to draw ("heading", "card", "row", "hint", "marked", "explanation", "segmented",
// "recorder", "shown", "number", "labeledRows"); the rest are its parts.
namespace SettingsBlocks {

QVariantMap Heading(const QString& text);
// A card; a named card can be revealed (it glows for a while).
QVariantMap Card(const QVariantList& items, const QString& target = QString());
QVariantMap Row(const QString& label, const QVariantMap& control);
QVariantMap Hint(const QString& text);
QVariantMap Marked(const QString& text);
QVariantMap LabeledRows(const std::vector<std::pair<QString, QString>>& pairs);
// A collapsible explanation under its caption ("how it works").
QVariantMap Explanation(const QString& caption, const QStringList& lines);
// A section's tab strip: (tab key, caption) in order, the current one checked.
QVariantMap Segmented(const QString& section, const QString& current,
                      const std::vector<std::pair<QString, QString>>& tabs);
QVariantMap Recorder(const QString& role);
QVariantMap Shown(const QString& text);
// A slider over a dictation setting; the page shows its value with `decimals` decimals and the unit.
QVariantMap Number(const QString& key, double minimum, double maximum, double step, const QString& unit,
                   int decimals, double value);

}  // namespace SettingsBlocks
