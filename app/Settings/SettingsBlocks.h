#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

#include <utility>
#include <vector>

// The shared builders of the settings pages. A block is a plain map whose "kind" tells the page's
// QML what to draw ("heading", "card", "row", "hint", "marked", "explanation", "segmented",
// "recorder", "shown", "number", "labeledRows", "choice", "switch", "swatches", "title", "button", "buttons", "hosted", "presetRow", "group", "stack", "split", "check", "field"); the rest are its
// parts. A control that acts names the window's handler by its action id.
namespace SettingsBlocks {

QVariantMap Heading(const QString& text);
// A card; a named card can be revealed (it glows for a while).
QVariantMap Card(const QVariantList& items, const QString& target = QString());
QVariantMap Row(const QString& label, const QVariantMap& control);
// A row whose label is set in the monospaced face: ids and typed forms.
QVariantMap MonoRow(const QString& label, const QVariantMap& control);
// A row whose label carries a help button ("ⓘ") opening the help beside it; `helpName` is the
// button's accessible name.
QVariantMap HelpRow(const QString& label, const QString& help, const QString& helpName, const QVariantMap& control);
// A heading with a help button.
QVariantMap HelpHeading(const QString& text, const QString& help, const QString& helpName);
QVariantMap Hint(const QString& text);
// `size` 0 is the hint's size.
QVariantMap Marked(const QString& text, int size = 0);
// A small bold title inside a card.
QVariantMap Title(const QString& text);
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
// A small read-only text in the hint colour: a status beside a row's button.
QVariantMap Status(const QString& text);
// A slider over a dictation setting; the page shows its value with `decimals` decimals and the unit.
QVariantMap Number(const QString& key, double minimum, double maximum, double step, const QString& unit,
                   int decimals, double value, const QString& action);
// A slider whose value text is the value times `scale` as a whole number directly followed by the
// suffix ("50%", "20").
QVariantMap Scaled(const QString& key, double minimum, double maximum, double step, double scale, const QString& suffix,
                   double value, const QString& action);
struct Swatch {
  QString Color;  // "#rrggbb"
  QString Action;
  bool Marked = false;
};
// Colour squares side by side; the marked one has the thick border.
QVariantMap Swatches(const std::vector<Swatch>& swatches);
// A drop-down list at least `minimumWidth` wide; its action gets the chosen index.
QVariantMap Choice(const QStringList& items, int selected, int minimumWidth, const QString& action);
// An on/off switch; its action gets the new state.
QVariantMap Switch(bool on, const QString& accessibleName, const QString& action, bool enabled = true);
// `accessibleName` empty is the button's text.
QVariantMap Button(const QString& text, const QString& action, bool enabled = true,
                   const QString& accessibleName = QString());
// A button that draws the window's icon "icons/<icon>.svg" instead of a glyph some fonts lack;
// `name` is its accessible name and tooltip.
QVariantMap IconButton(const QString& icon, const QString& name, const QString& action, bool enabled = true);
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
QVariantMap Check(const QString& text, bool on, const QString& action, bool enabled = true);
// A one-line text box; its action gets the text after every edit of the user's.
QVariantMap Field(const QString& text, const QString& placeholder, int width, const QString& action, bool enabled = true);
// A place for a card drawn by another module; the window puts the card into it by its name.
QVariantMap Hosted(const QString& name);

}  // namespace SettingsBlocks
