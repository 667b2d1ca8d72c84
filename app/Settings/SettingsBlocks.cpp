/*
 * Builds the plain maps that describe a settings page: each function packs its arguments under
 * fixed keys and Block adds the kind that tells them apart. Nothing is drawn and no state is kept
 * here. Containers such as cards, rows, stacks and splits take finished maps, so a page is put
 * together from the inside out. Controls hold no callbacks, only the action string they were
 * given, and callers may add further keys to a map before passing it on. The key names and kinds
 * are therefore a contract with whatever reads the maps.
 */
#include "Settings/SettingsBlocks.h"

#include "Settings/MarkedText.h"

namespace SettingsBlocks {

namespace {

// The kind is inserted last and replaces an entry of that name among the parts, so a block ends up
// with the kind named here.
QVariantMap Block(const char* kind, QVariantMap parts) {
  parts.insert(QStringLiteral("kind"), QString::fromLatin1(kind));
  return parts;
}

// Plain leaves the switch and shares the final return, which also covers a value outside the
// listed styles. With no default case, a compiler can warn when a new style is added and not
// handled.
QString LookName(MarkedText::Style style) {
  switch (style) {
    case MarkedText::Style::Bold:
      return QStringLiteral("bold");
    case MarkedText::Style::Item:
      return QStringLiteral("item");
    case MarkedText::Style::Plain:
      break;
  }
  return QStringLiteral("plain");
}

}  // namespace

QVariantMap Heading(const QString& text) { return Block("heading", {{QStringLiteral("text"), text}}); }

QVariantMap Card(const QVariantList& items, const QString& target) {
  return Block("card", {{QStringLiteral("items"), items}, {QStringLiteral("target"), target}});
}

QVariantMap Row(const QString& label, const QVariantMap& control) {
  return Block("row", {{QStringLiteral("label"), label}, {QStringLiteral("control"), control}});
}

// Still a block of kind row, with one more key. The key is absent from ordinary rows, so a reader
// must treat a missing mono as false.
QVariantMap MonoRow(const QString& label, const QVariantMap& control) {
  QVariantMap row = Row(label, control);
  row.insert(QStringLiteral("mono"), true);
  return row;
}

// Adds the help to an ordinary row and keeps its kind. The help text and the name of its control
// are separate, so the name can be built from the label.
QVariantMap HelpRow(const QString& label, const QString& help, const QString& helpName, const QVariantMap& control) {
  QVariantMap row = Row(label, control);
  row.insert(QStringLiteral("help"), help);
  row.insert(QStringLiteral("helpName"), helpName);
  return row;
}

QVariantMap HelpHeading(const QString& text, const QString& help, const QString& helpName) {
  QVariantMap heading = Heading(text);
  heading.insert(QStringLiteral("help"), help);
  heading.insert(QStringLiteral("helpName"), helpName);
  return heading;
}

QVariantMap Hint(const QString& text) { return Block("hint", {{QStringLiteral("text"), text}}); }

QVariantMap Title(const QString& text) { return Block("title", {{QStringLiteral("text"), text}}); }

// The text is cut into runs, each with its own look, and their order is kept, so joining the runs
// gives the text in reading order.
QVariantMap Marked(const QString& text, int size) {
  QVariantList runs;
  for (const MarkedText::Run& run : MarkedText::Runs(text)) {
    runs.append(QVariantMap{{QStringLiteral("text"), run.Text}, {QStringLiteral("look"), LookName(run.Look)}});
  }
  return Block("marked", {{QStringLiteral("runs"), runs}, {QStringLiteral("size"), size}});
}

// The label stays a plain string, while the text becomes a nested marked block and may hold bold
// parts.
QVariantMap LabeledRows(const std::vector<std::pair<QString, QString>>& pairs) {
  QVariantList rows;
  for (const auto& [label, text] : pairs) {
    rows.append(QVariantMap{{QStringLiteral("label"), label}, {QStringLiteral("text"), Marked(text)}});
  }
  return Block("labeledRows", {{QStringLiteral("rows"), rows}});
}

QVariantMap Explanation(const QString& caption, const QStringList& lines) {
  return Block("explanation", {{QStringLiteral("caption"), caption}, {QStringLiteral("lines"), lines}});
}

// The checked button is found by comparing keys. If current matches none of them, no button is
// checked, so callers settle on a valid tab first.
QVariantMap Segmented(const QString& current, const std::vector<Tab>& tabs) {
  QVariantList buttons;
  for (const Tab& tab : tabs) {
    buttons.append(QVariantMap{{QStringLiteral("key"), tab.Key},
                               {QStringLiteral("caption"), tab.Caption},
                               {QStringLiteral("action"), tab.Action},
                               {QStringLiteral("checked"), tab.Key == current}});
  }
  return Block("segmented", {{QStringLiteral("tabs"), buttons}});
}

// Carries the role alone. Loading and saving the combination is set up by the window, as
// AutoKeyboardRecorder does.
QVariantMap Recorder(const QString& role) { return Block("recorder", {{QStringLiteral("role"), role}}); }

QVariantMap Shown(const QString& text) { return Block("shown", {{QStringLiteral("text"), text}}); }

// The same kind as Shown, with a size and the name of a brush added, so one kind covers both
// looks.
QVariantMap Status(const QString& text) {
  return Block("shown", {{QStringLiteral("text"), text}, {QStringLiteral("size"), 12}, {QStringLiteral("brush"), QStringLiteral("HintBrush")}});
}

QVariantMap Number(const QString& key, double minimum, double maximum, double step, const QString& unit,
                   int decimals, double value, const QString& action) {
  return Block("number", {{QStringLiteral("key"), key},
                         {QStringLiteral("minimum"), minimum},
                         {QStringLiteral("maximum"), maximum},
                         {QStringLiteral("step"), step},
                         {QStringLiteral("unit"), unit},
                         {QStringLiteral("decimals"), decimals},
                         {QStringLiteral("value"), value},
                         {QStringLiteral("action"), action}});
}

// A Number with no decimals and two more keys, still of kind number. The range, step and value are
// passed on unscaled: the chip opacity arrives as 0 to 1 in steps of 0.05 with a scale of 100, so
// 0.35 is meant to read as 35 %. The action has to work in the unscaled unit too.
QVariantMap Scaled(const QString& key, double minimum, double maximum, double step, double scale, const QString& suffix,
                   double value, const QString& action) {
  QVariantMap number = Number(key, minimum, maximum, step, suffix, 0, value, action);
  number.insert(QStringLiteral("scale"), scale);
  number.insert(QStringLiteral("joined"), true);
  return number;
}

// Each swatch brings its own mark, and nothing here ensures that exactly one is marked. That is up
// to the caller.
QVariantMap Swatches(const std::vector<Swatch>& swatches) {
  QVariantList items;
  for (const Swatch& swatch : swatches) {
    items.append(QVariantMap{{QStringLiteral("color"), swatch.Color},
                             {QStringLiteral("action"), swatch.Action},
                             {QStringLiteral("marked"), swatch.Marked}});
  }
  return Block("swatches", {{QStringLiteral("items"), items}});
}

// The selection is a position in items and is not checked here. IndexOrFirst in the appearance tab
// turns an unknown value into 0 before it gets this far.
QVariantMap Choice(const QStringList& items, int selected, int minimumWidth, const QString& action) {
  return Block("choice", {{QStringLiteral("items"), items},
                         {QStringLiteral("selected"), selected},
                         {QStringLiteral("minimumWidth"), minimumWidth},
                         {QStringLiteral("action"), action}});
}

// The block has no caption of its own, only a name for accessibility. The visible label comes from
// the row around it.
QVariantMap Switch(bool on, const QString& accessibleName, const QString& action, bool enabled) {
  return Block("switch", {{QStringLiteral("on"), on},
                         {QStringLiteral("name"), accessibleName},
                         {QStringLiteral("action"), action},
                         {QStringLiteral("enabled"), enabled}});
}

// Without a name of its own the button is announced by its caption, so the name is empty only if
// both are.
QVariantMap Button(const QString& text, const QString& action, bool enabled, const QString& accessibleName) {
  return Block("button", {{QStringLiteral("text"), text},
                         {QStringLiteral("action"), action},
                         {QStringLiteral("enabled"), enabled},
                         {QStringLiteral("name"), accessibleName.isEmpty() ? text : accessibleName}});
}

// The same kind as Button, told apart by the icon key. The name serves as text too.
QVariantMap IconButton(const QString& icon, const QString& name, const QString& action, bool enabled) {
  return Block("button", {{QStringLiteral("icon"), icon},
                         {QStringLiteral("text"), name},
                         {QStringLiteral("action"), action},
                         {QStringLiteral("enabled"), enabled},
                         {QStringLiteral("name"), name}});
}

// One block for several buttons. Each entry is a bare map without a kind, so it can't be used as a
// block by itself.
QVariantMap Buttons(const std::vector<Action>& buttons) {
  QVariantList items;
  for (const Action& button : buttons) {
    items.append(QVariantMap{{QStringLiteral("text"), button.Text},
                             {QStringLiteral("action"), button.Id},
                             {QStringLiteral("enabled"), button.Enabled}});
  }
  return Block("buttons", {{QStringLiteral("buttons"), items}});
}

// Group and Stack hold their items under the same key and differ only in kind. The account card
// uses a group for a value beside its button, and a stack for the newsletter box with its lines
// below.
QVariantMap Group(const QVariantList& controls) { return Block("group", {{QStringLiteral("items"), controls}}); }

QVariantMap Stack(const QVariantList& blocks) { return Block("stack", {{QStringLiteral("items"), blocks}}); }

// Either side may be empty, as where the appearance tab passes no right side. Both keys are still
// present, so a reader finds a list for each.
QVariantMap Split(const QVariantList& left, const QVariantList& right) {
  return Block("split", {{QStringLiteral("left"), left}, {QStringLiteral("right"), right}});
}

// Unlike Switch, this carries its visible text itself. The state given here is only the starting
// one: the newsletter row later changes the drawn item directly and not this map.
QVariantMap Check(const QString& text, bool on, const QString& action, bool enabled) {
  return Block("check", {{QStringLiteral("text"), text},
                        {QStringLiteral("on"), on},
                        {QStringLiteral("action"), action},
                        {QStringLiteral("enabled"), enabled}});
}

QVariantMap Field(const QString& text, const QString& placeholder, int width, const QString& action, bool enabled) {
  return Block("field", {{QStringLiteral("text"), text},
                        {QStringLiteral("placeholder"), placeholder},
                        {QStringLiteral("width"), width},
                        {QStringLiteral("action"), action},
                        {QStringLiteral("enabled"), enabled}});
}

// Holds just a name. The object to show is owned elsewhere and must be known under the same name,
// as the Google button is in hostedButtons_.
QVariantMap Hosted(const QString& name) { return Block("hosted", {{QStringLiteral("name"), name}}); }

}  // namespace SettingsBlocks
