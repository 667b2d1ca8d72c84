#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

#include <utility>
#include <vector>

// The shared builders of the settings pages. A block is a plain map whose "kind" tells the page's
// QML what to draw ("heading", "card", "row", "hint", "marked", "explanation", "segmented",
// "recorder", "shown", "number", "labeledRows", "choice", "switch", "button", "buttons", "hosted", "presetRow", "group", "stack", "split", "check"); the rest are its
// parts. A control that acts names the window's handler by its action id.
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
struct Tab {
  QString Key;
  QString Caption;
  QString Action;
};
// A section's tab strip in order, the current one checked.
QVariantMap Segmented(const QString& current, const std::vector<Tab>& tabs);
QVariantMap Recorder(const QString& role);
QVariantMap Shown(const QString& text);
// A slider over a dictation setting; the page shows its value with `decimals` decimals and the unit.
QVariantMap Number(const QString& key, double minimum, double maximum, double step, const QString& unit,
                   int decimals, double value, const QString& action);
// A drop-down list at least `minimumWidth` wide; its action gets the chosen index.
QVariantMap Choice(const QStringList& items, int selected, int minimumWidth, const QString& action);
// An on/off switch; its action gets the new state.
QVariantMap Switch(bool on, const QString& accessibleName, const QString& action, bool enabled = true);
QVariantMap Button(const QString& text, const QString& action);
struct Action {
  QString Text;
  QString Id;
  bool Enabled = true;
};
// Buttons side by side from the left.
QVariantMap Buttons(const std::vector<Action>& buttons);
// Controls side by side, for the control side of a row.
QVariantMap Group(const QVariantList& controls);
// Blocks one under the other inside a card.
QVariantMap Stack(const QVariantList& blocks);
// Controls at the left and controls at the right of one line.
QVariantMap Split(const QVariantList& left, const QVariantList& right);
// A check box with its caption; its action gets the new state.
QVariantMap Check(const QString& text, bool on, const QString& action);
// A place for a card drawn by another module; the window puts the card into it by its name.
QVariantMap Hosted(const QString& name);

}  // namespace SettingsBlocks
