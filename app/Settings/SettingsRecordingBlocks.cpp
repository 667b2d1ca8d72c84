// The recording section: meeting and subtitle combinations and the subtitle feed, for which
// applications a recording is suggested, the subtitle languages, the look of the subtitle lines
// and the remembered refusals of suggested recordings; and the attenuation switch the dictation
// section places.
#include <QtCore/QCollator>
#include <QtCore/QUrl>
#include <QtGui/QFontDatabase>
#include <QtQuick/QQuickItem>

#include <algorithm>
#include <array>
#include <cmath>

#include "Foundation/CoreBridge/MeetingDetectionAndCallFlow.h"
#include "Foundation/CoreBridge/PhrasesStyledTextAndSubtitles.h"
#include "Settings/SettingsBlocks.h"
#include "Settings/SettingsValues.h"
#include "Settings/SettingsWindow.h"
#include "Subtitles/Windows/SubtitleLanguageControls.h"

using nlohmann::json;

namespace {

// The font rows' palette, in the order the swatches stand.
constexpr std::array<std::array<int, 3>, 5> kSubtitleLinePalette{
    {{255, 255, 255}, {255, 217, 102}, {127, 217, 255}, {154, 230, 154}, {255, 154, 154}}};

// The fallback covers a missing key and also a value of the wrong type: a stored 1 or "true" gives
// `absent`, not true.
bool RecordingFlagOr(const json& record, const char* key, bool absent) {
  const auto found = record.find(key);
  if (found == record.end() || !found->is_boolean()) return absent;
  return found->get<bool>();
}

// Returns a copy, which the font rows change and write back whole. A missing or malformed entry
// becomes an empty object, so a first change can add its member without a special case.
json FontObjectOf(const json& look, const QString& fontKey) {
  const auto found = look.find(fontKey.toStdString());
  return found != look.end() && found->is_object() ? *found : json::object();
}

// The label key of a known application or service: the prefix and the id with its first
// character in upper case.
QString PrefixedIdKey(const QString& prefix, const QString& id) {
  // Only the first character changes: the prefix "settings.meeting.autostart.app" with the id
  // "other" gives "settings.meeting.autostart.appOther". An empty id gives the prefix alone.
  return id.isEmpty() ? prefix : prefix + id.left(1).toUpper() + id.mid(1);
}

}  // namespace

// Turns stored fractions from 0 to 1 into channels from 0 to 255. The result starts as white, so a
// null pointer, a value that is no object, or a single unreadable channel keeps 255 where nothing
// better is known.
std::array<int, 3> SettingsWindow::ColorOf(const json* color) {
  std::array<int, 3> channels{255, 255, 255};
  if (color == nullptr || !color->is_object()) return channels;
  const char* names[] = {"red", "green", "blue"};
  for (std::size_t at = 0; at < channels.size(); ++at) {
    const auto found = color->find(names[at]);
    if (found == color->end() || !found->is_number()) continue;
    // Out of range values are cut to the ends: 1.2 becomes 306 and then 255. The cast below drops
    // the fraction, so 0.5 becomes 127.5 and then 127.
    const double scaled = std::clamp(found->get<double>() * 255.0, 0.0, 255.0);
    // `std::clamp` lets a NaN through, and casting one to int is undefined, hence the separate
    // test.
    channels[at] = std::isnan(scaled) ? 0 : static_cast<int>(scaled);
  }
  return channels;
}

// An identity is JSON text. A web address in it wins and is shown by its host; otherwise the label
// is built from the application and the title.
QString SettingsWindow::DeclineLabel(const QString& identity) const {
  // With exceptions turned off, bad text gives a discarded value. That is not an object, so the
  // record below becomes empty and the label ends up empty too.
  const json parsed = json::parse(identity.toStdString(), nullptr, false);
  const json record = parsed.is_object() ? parsed : json::object();
  const auto textOf = [&record](const char* key) {
    const auto found = record.find(key);
    return found != record.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
  };
  // `contains` has to come first: indexing a const object with a missing key is undefined in this
  // library.
  if (record.contains("url") && record["url"].is_string()) {
    const QString url = textOf("url");
    // Without a scheme the parser would take the host for part of a path, so text lacking "://"
    // gets one before parsing.
    const QUrl address(url.contains(QStringLiteral("://")) ? url : QStringLiteral("https://") + url, QUrl::StrictMode);
    // An address that does not parse, or that has no host, is shown as it was stored.
    return address.isValid() && !address.isRelative() && !address.host().isEmpty() ? address.host() : url;
  }
  const QString app = textOf("app");
  const QString title = textOf("title");
  // The id "other" names no particular application, so the title stands alone.
  if (app.isEmpty() || app == QStringLiteral("other")) return title;
  const QString key = PrefixedIdKey(QStringLiteral("settings.meeting.autostart.app"), app);
  // An application without a label in the string table is shown by its raw id.
  const QString name = strings_.Has(key) ? strings_.get_Item(key) : app;
  return name + QStringLiteral(": ") + title;
}

void SettingsWindow::AddRecordingBlocks() {
  using namespace SettingsBlocks;
  QString tab = SubTab(QStringLiteral("recording"));
  const std::vector<std::pair<QString, QString>> tabs = {
      {QStringLiteral("general"), Text("settings.recording.tab.general")},
      {QStringLiteral("applications"), Text("settings.recording.tab.applications")},
      {QStringLiteral("languages"), Text("settings.recording.tab.languages")},
      {QStringLiteral("appearance"), Text("settings.recording.tab.appearance")},
      {QStringLiteral("advanced"), Text("settings.recording.tab.advanced")}};
  // A remembered tab that is not in the list falls back to the general one, so the segmented
  // control has a valid selection and the last branch below builds the matching page.
  const bool known = std::any_of(tabs.begin(), tabs.end(), [&tab](const auto& entry) { return entry.first == tab; });
  if (!known) tab = QStringLiteral("general");
  Add(Segmented(QStringLiteral("recording"), tab, tabs));
  if (tab == QStringLiteral("applications")) {
    Add(Heading(Text("settings.meeting.recordMeeting")));
    Add(PromptCard());
  } else if (tab == QStringLiteral("languages")) {
    AddRecordingLanguagesBlocks();
  } else if (tab == QStringLiteral("appearance")) {
    Add(Heading(Text("settings.subtitles.sourceLineSection")));
    // This card holds both subtitle lines; the heading for the translated line is inside it, while
    // the heading for the source line is the one added above.
    Add(SubtitleLookCard());
    Add(Heading(Text("settings.subtitles.backgroundSection")));
    Add(Card({OpacityRow()}));
  } else if (tab == QStringLiteral("advanced")) {
    Add(AudioCard());
    Add(Heading(Text("settings.meeting.declinedSection")));
    Add(DeclinedCard());
  } else {
    AddRecordingGeneralBlocks();
  }
}

void SettingsWindow::AddRecordingGeneralBlocks() {
  using namespace SettingsBlocks;
  Add(Heading(Text("settings.general.hotkeySection")));
  Add(Card({Row(Text("settings.general.startStop"), StartStopRecorder()),
            Row(Text("settings.meeting.recordMeeting"), MeetingHotkeyRecorder())}));
  Add(Heading(Text("settings.subtitles.feedSection")));
  // With nothing stored the switch counts as on.
  const bool cleanup = RecordingFlagOr(subtitleCopy_.Look(), "autoCleanup", true);
  const QString label = Text("settings.subtitles.onlyCurrentPhrase");
  Add(Card({Row(label, Switch(cleanup, label, Act([this](const QVariant& on) {
                                // Saved before the page is shown again, because the rebuild reads
                                // the flag afresh to choose between the two explanations below the
                                // switch.
                                subtitleCopy_.Remember("autoCleanup", on.toBool());
                                Show(QStringLiteral("recording"));
                              }))),
            Explanation(Text("settings.howItWorks"),
                        {Text(cleanup ? "settings.subtitles.autoCleanupOn" : "settings.subtitles.autoCleanupOff")})}));
}

// The store keeps the ids that were silenced, while the switches show where a prompt is wanted, so
// the value is inverted both when read and when saved.
QVariantMap SettingsWindow::PromptCard() {
  using namespace SettingsBlocks;
  const CoreBridge::MeetingDetectionConstantsRecord constants = CoreBridge::MeetingDetectionConstants();
  QVariantList items{Heading(Text("settings.meeting.promptAppsSection"))};
  // `items` is captured by reference because the rows are added before this method returns. The
  // inner callback runs later and so copies the id; `listKey` may stay a pointer because the
  // callers pass string literals.
  const auto switchRow = [this, &items](const char* listKey, const QString& id, const QString& prefix) {
    const QString label = strings_.get_Item(PrefixedIdKey(prefix, id));
    // An id in the silenced list shows as off. Turning that switch on hands `Toggle` false, the
    // opposite of the switch position.
    const bool on = !meetings_.Listed(listKey).contains(id);
    items.append(Row(label, Switch(on, label, Act([this, listKey, id](const QVariant& now) {
                                     meetings_.Toggle(listKey, id, !now.toBool());
                                   }))));
  };
  for (const QString& app : constants.Apps) {
    // Browsers get no row of their own among the applications; sites have their own section below.
    if (!constants.Browsers.contains(app)) switchRow("silencedApplicationIDs", app, QStringLiteral("settings.meeting.autostart.app"));
  }
  items.append(Explanation(Text("settings.howItWorks"),
                           {Text("settings.meeting.promptHint"), Text("settings.meeting.promptOtherAppsHint")}));
  items.append(Heading(Text("settings.meeting.promptSitesSection")));
  QStringList services;
  for (const QString& service : constants.Services) {
    // The list may name a service more than once. The first mention keeps its place and later ones
    // are dropped, so a service gets one switch.
    if (!services.contains(service)) services.append(service);
  }
  for (const QString& service : services) {
    switchRow("silencedServiceIDs", service, QStringLiteral("settings.meeting.autostart.service"));
  }
  items.append(Explanation(Text("settings.howItWorks"), {Text("settings.meeting.promptHint")}));
  return Card(items);
}

// Builds the controls on first use and returns the same object afterwards. The failure reporter
// and the languages are therefore fetched once, at that first call, while the look is read through
// a callback whenever the controls ask for it.
SubtitleLanguageControls& SettingsWindow::SubtitleControls() {
  if (subtitleControls_) return *subtitleControls_;
  SubtitleLanguageControls::Wiring wiring;
  wiring.ReadLook = [this] { return subtitleCopy_.Look(); };
  // The controls write through the same store object that the font and opacity rows use, so both
  // sides see one look.
  wiring.WriteLook = [this](const QString& key, const json& value) { subtitleCopy_.Remember(key.toStdString(), value); };
  wiring.ReportFailure = Reporter();
  wiring.Languages = Languages();
  wiring.RefreshOnBuild = true;
  wiring.RefreshCatalog = DrawnCatalogueRead();
  subtitleControls_ = std::make_unique<SubtitleLanguageControls>(strings_, std::move(wiring));
  connect(subtitleControls_.get(), &SubtitleLanguageControls::Changed, this, [this](const QString& key, const json&) {
    // Only these three keys rebuild the recording page; a change of another key leaves it
    // standing.
    if (key != QStringLiteral("translationTarget") && key != QStringLiteral("languageMode") &&
        key != QStringLiteral("sourceLanguages")) {
      return;
    }
    // The page is rebuilt once the control that reported is done.
    QMetaObject::invokeMethod(this, [this] { Show(QStringLiteral("recording")); }, Qt::QueuedConnection);
  });
  return *subtitleControls_;
}

// Placed on both the languages and the appearance tabs. The names follow the order of `Modes()`,
// because the chosen position is handed back to `ChooseMode` as an index.
QVariantMap SettingsWindow::LanguageModeRow() {
  SubtitleLanguageControls& controls = SubtitleControls();
  QStringList names;
  for (const QString& mode : controls.Modes()) names << controls.ModeName(mode);
  // A negative mode index, meaning no match, is raised to 0 and selects the first name. The
  // callback asks for the controls again instead of keeping the local reference.
  return SettingsBlocks::Row(Text("settings.subtitles.show"),
                             SettingsBlocks::Choice(names, std::max(0, controls.ModeIndex()), 200,
                                                    Act([this](const QVariant& index) { SubtitleControls().ChooseMode(index.toInt()); })));
}

void SettingsWindow::AddRecordingLanguagesBlocks() {
  using namespace SettingsBlocks;
  AddMyLanguagesBlocks();
  Add(Heading(Text("settings.subtitles.languageSection")));
  SubtitleLanguageControls& controls = SubtitleControls();
  // The picker is an item kept in a member, and the row below refers to it by the name
  // "subtitleTarget" instead of containing it. A new one is requested whenever this tab is built.
  subtitleTarget_ = controls.TargetPicker();
  Add(Card({LanguageModeRow(), Row(Text("settings.subtitles.translateTo"), Hosted(QStringLiteral("subtitleTarget")))}));
  Add(Heading(Text("settings.subtitles.recognitionLanguagesSection")));
  QVariantList rows;
  for (const SubtitleLanguageControls::SourceRow& source : controls.SourceRows()) {
    // The code is copied into the callback because `source` refers to an element of a list that is
    // gone once the loop ends.
    rows.append(Row(source.Label, Check(QString(), source.Checked, Act([this, code = source.Code](const QVariant& on) {
                                          SubtitleControls().ToggleSource(code, on.toBool());
                                        }), source.Enabled)));
  }
  Add(Card(rows));
  Add(Explanation(Text("settings.howItWorks"), {Text("settings.subtitles.recognitionLanguagesExplainer")}));
}

// Two sets of size, family and colour rows, one for each subtitle line. The font key passed to a
// row decides which stored object it reads and changes.
QVariantMap SettingsWindow::SubtitleLookCard() {
  const CoreBridge::SubtitleSizeLimitsRecord limits = CoreBridge::SubtitleSizeLimits();
  const QString size = QStringLiteral(" — ") + Text("settings.subtitles.sizeLabel");
  const QString source = QStringLiteral("englishFont");
  const QString translated = QStringLiteral("russianFont");
  return SettingsBlocks::Card(
      {LanguageModeRow(), FontSizeRow(source, SettingsValues::LanguageName(strings_, QStringLiteral("en")) + size, limits),
       FontFamilyRow(source), FontColorRow(source), SettingsBlocks::Heading(Text("settings.subtitles.destinationLineSection")),
       FontSizeRow(translated, SettingsValues::LanguageName(strings_, QStringLiteral("ru")) + size, limits),
       FontFamilyRow(translated), FontColorRow(translated)});
}

// The look is read twice: once for the position shown and again when the slider moves. The second
// read matters because the family or colour may have changed in between, and writing back the
// earlier copy would undo that.
QVariantMap SettingsWindow::FontSizeRow(const QString& fontKey, const QString& label,
                                        const CoreBridge::SubtitleSizeLimitsRecord& limits) {
  const json font = FontObjectOf(subtitleCopy_.Look(), fontKey);
  const auto stored = font.find("size");
  // Without a stored number the slider stands at the smallest allowed size; nothing is written
  // until it is moved.
  const double value = stored != font.end() && stored->is_number() ? stored->get<double>() : limits.MinimumFontSize;
  const QString moved = Act([this, fontKey](const QVariant& chosen) {
    json changed = FontObjectOf(subtitleCopy_.Look(), fontKey);
    // Whole sizes are stored: 23.6 becomes 24. The other members of the font object are kept.
    changed["size"] = std::round(chosen.toDouble());
    subtitleCopy_.Remember(fontKey.toStdString(), changed);
  });
  return SettingsBlocks::Row(label, SettingsBlocks::Scaled(QStringLiteral("size_") + fontKey, limits.MinimumFontSize,
                                                           limits.MaximumFontSize, 1, 1, QString(), value, moved));
}

// Offers the system font followed by the installed families. The list shown is also the list the
// callback holds, so an index keeps its meaning even if fonts are installed or removed while the
// page is open.
QVariantMap SettingsWindow::FontFamilyRow(const QString& fontKey) {
  QStringList families = QFontDatabase::families();
  families.removeDuplicates();
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseSensitive);
  // The collator compares by the rules of the user's locale, where a plain comparison would go by
  // character codes.
  std::sort(families.begin(), families.end(), collator);
  // The system font takes position 0, which moves the first installed family to position 1.
  QStringList entries{Text("settings.subtitles.systemFont")};
  entries << families;
  const json font = FontObjectOf(subtitleCopy_.Look(), fontKey);
  const auto stored = font.find("familyName");
  const QString family = stored != font.end() && stored->is_string() ? QString::fromStdString(stored->get<std::string>()) : QString();
  // A stored family that is no longer installed gives -1, raised to 0, so the system font is
  // shown. The stored name stays until another entry is chosen.
  const int selected = family.isEmpty() ? 0 : std::max(0, static_cast<int>(entries.indexOf(family)));
  return SettingsBlocks::Row(Text("settings.subtitles.fontLabel"),
                             SettingsBlocks::Choice(entries, selected, 220, Act([this, fontKey, entries](const QVariant& index) {
                                                      const int at = index.toInt();
                                                      // Guards the lookup below against an index outside
                                                      // the list, such as -1 for no selection.
                                                      if (at < 0 || at >= entries.size()) return;
                                                      json changed = FontObjectOf(subtitleCopy_.Look(), fontKey);
                                                      // The system font is stored as an empty name, not as
                                                      // its translated label, and the empty name selects
                                                      // position 0 when read back.
                                                      changed["familyName"] = at == 0 ? std::string() : entries[at].toStdString();
                                                      subtitleCopy_.Remember(fontKey.toStdString(), changed);
                                                    })));
}

QVariantMap SettingsWindow::FontColorRow(const QString& fontKey) {
  const json font = FontObjectOf(subtitleCopy_.Look(), fontKey);
  const auto stored = font.find("color");
  // The pointer leads into `font`, which outlives this call. With no stored colour the result is
  // white, so the white swatch is marked.
  const std::array<int, 3> current = ColorOf(stored != font.end() ? &*stored : nullptr);
  std::vector<SettingsBlocks::Swatch> swatches;
  for (const std::array<int, 3>& swatch : kSubtitleLinePalette) {
    // Each channel becomes two hexadecimal digits, padded with a zero: 255, 217, 102 gives
    // #ffd966. Without the padding a channel below 16 would shorten the text and change the
    // colour.
    const QString color = QStringLiteral("#%1%2%3")
                              .arg(swatch[0], 2, 16, QLatin1Char('0'))
                              .arg(swatch[1], 2, 16, QLatin1Char('0'))
                              .arg(swatch[2], 2, 16, QLatin1Char('0'));
    const QString pressed = Act([this, fontKey, swatch](const QVariant&) {
      json changed = FontObjectOf(subtitleCopy_.Look(), fontKey);
      // Stored as fractions, the form `ColorOf` reads: 255 becomes 1.0 and 102 becomes 0.4. The
      // alpha is written as 1 and `ColorOf` does not look at it.
      changed["color"] = {{"red", swatch[0] / 255.0}, {"green", swatch[1] / 255.0}, {"blue", swatch[2] / 255.0}, {"alpha", 1}};
      subtitleCopy_.Remember(fontKey.toStdString(), changed);
      // The mark on the chosen swatch is computed while the row is built, so the page has to be
      // shown again to move it.
      Show(QStringLiteral("recording"));
    });
    // All three channels must match, so a stored colour outside the palette leaves every swatch
    // unmarked.
    swatches.push_back({color, pressed, swatch == current});
  }
  return SettingsBlocks::Row(Text("settings.subtitles.colorLabel"), SettingsBlocks::Swatches(swatches));
}

// The opacity belongs to the look itself, not to one of the two font objects, so one value serves
// both lines.
QVariantMap SettingsWindow::OpacityRow() {
  const json look = subtitleCopy_.Look();
  const auto stored = look.find("backgroundOpacity");
  // A missing or unreadable opacity counts as 1, fully opaque.
  const double value = stored != look.end() && stored->is_number() ? stored->get<double>() : 1.0;
  // The value is stored as the slider reports it, without the rounding used for font sizes, which
  // would leave only 0 or 1.
  const QString moved = Act([this](const QVariant& chosen) { subtitleCopy_.Remember("backgroundOpacity", chosen.toDouble()); });
  return SettingsBlocks::Row(Text("settings.subtitles.opacity"),
                             SettingsBlocks::Scaled(QStringLiteral("backgroundOpacity"), 0, 1, 0.05, 100, QStringLiteral("%"),
                                                    value, moved));
}

QVariantMap SettingsWindow::ImproveRecognitionSwitch(const QString& name) {
  // A failed save reaches `Trouble`; the switch keeps the position the user gave it.
  return SettingsBlocks::Switch(improveRecognition_.Load(), name,
                                Act([this](const QVariant& on) { improveRecognition_.Save(on.toBool()); }));
}

QVariantMap SettingsWindow::DeclinedCard() {
  using namespace SettingsBlocks;
  const QStringList declined = meetings_.Listed("declinedMeetingIdentities");
  QVariantList items;
  for (const QString& identity : declined) {
    // Removal goes by the full identity, not by the label, since two refusals can share a label:
    // two addresses on one host both show that host.
    items.append(Row(DeclineLabel(identity), Button(QStringLiteral("×"), Act([this, identity](const QVariant&) {
                                                      meetings_.RemoveDecline(identity);
                                                      // Shown again so that the removed row disappears and
                                                      // the count below is taken anew.
                                                      Show(QStringLiteral("recording"));
                                                    }),
                                                    true, Text("settings.meeting.declinedRemove"))));
  }
  items.append(Row(Text("settings.meeting.declinedCount") + u' ' + QString::number(declined.size()),
                   Button(Text("settings.meeting.declinedForget"), Act([this](const QVariant&) {
                            // The predicate says which refusals to keep; answering false for each
                            // one forgets them all. The button is enabled only while the list has
                            // entries.
                            meetings_.KeepOnlyDeclines([](const QString&) { return false; });
                            Show(QStringLiteral("recording"));
                          }),
                          !declined.isEmpty())));
  items.append(Explanation(Text("settings.howItWorks"), {Text("settings.meeting.declinedHint")}));
  return Card(items);
}
