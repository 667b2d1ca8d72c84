/*
 * Builds one fixed JSON value that describes the sections and pages of a demonstrations catalog.
 * The page table gives the order and the basic facts of each page, while two side tables, looked
 * up by page id, add the path keys and the search keys. Titles, bodies and keywords appear as keys
 * put together from the page id, not as texts. The value is composed on the first call of
 * catalog() and the same object is handed out afterwards.
 */
#include "interface/demo_catalog/catalog.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelko::demo_catalog {
namespace {

using json::Value;

// The order here is the order of the section list in the answer. Each id also becomes part of a
// title key, so dictation gives demo.section.dictation. Page rows name their section by the same
// text, so a renamed section has to be renamed there too.
constexpr std::string_view sections[] = {"dictation", "translation", "keyboard", "recording", "feedback"};

// One page of the catalog. The id is also the lookup key for both side tables and a part of the
// page's own keys, so renaming it means changing those tables as well.
struct PageRow {
  std::string_view id;
  std::string_view section;
  // The settings tab the page belongs to, or empty when it has none.
  std::string_view settings;
  // Left empty for a page that names no feature; the answer then holds null.
  std::optional<std::string_view> feature;
};

constexpr PageRow pages[] = {
    {"hold", "dictation", "dictation", {}},
    {"secretary", "dictation", "dictation", {}},
    {"liveDictation", "dictation", "dictation", "livetext"},
    {"hud", "dictation", "dictation", {}},
    {"indicators", "dictation", "dictation", {}},
    {"terms", "dictation", "dictation", {}},
    {"pasteLast", "dictation", "dictation", {}},
    {"translatedDictation", "translation", "dictation", "translate"},
    {"languages", "translation", "translation", "translate"},
    {"hover", "translation", "translation", "hover"},
    {"hoverAI", "translation", "translation", "hover"},
    {"keyboardLayout", "keyboard", "autoKeyboard", "layout"},
    {"lastWord", "keyboard", "autoKeyboard", "layout"},
    {"keyboardTypos", "keyboard", "autoKeyboard", "layout"},
    {"keyboardUndo", "keyboard", "autoKeyboard", "layout"},
    {"transformations", "keyboard", "autoKeyboard", "layout"},
    {"abbreviations", "keyboard", "autoKeyboard", "layout"},
    {"exclusions", "keyboard", "autoKeyboard", "layout"},
    {"meeting", "recording", "recording", "meetings"},
    {"liveRecording", "recording", "recording", "meetings"},
    {"subtitles", "recording", "recording", "subtitles"},
    {"subtitleAppearance", "recording", "recording", "subtitles"},
    {"meetingAudio", "recording", "recording", "meetings"},
    {"history", "recording", "", {}},
    {"feedbackIdea", "feedback", "general", {}},
    {"feedbackDictation", "feedback", "general", {}},
    {"feedbackKeyboard", "feedback", "general", {}},
};

using KeyList = std::span<const std::string_view>;

// Gives every id in `ids` the same whole list of `keys`; the two vectors are not matched up by
// position.
struct KeysById {
  std::vector<std::string_view> ids;
  std::vector<std::string_view> keys;
};

// Path keys inside a page's settings tab; pages may share a list.
const KeysById own_path_keys[] = {
    {{"hold", "secretary", "pasteLast"}, {"settings.dictation.tab.plain"}},
    {{"liveDictation", "hud", "indicators"}, {"settings.dictation.appearance.title"}},
    {{"terms"}, {"settings.processing.terms"}},
    {{"translatedDictation"}, {"settings.dictation.tab.withTranslation"}},
    {{"hover", "hoverAI"}, {"settings.hover.section"}},
    {{"keyboardLayout"}, {"autoKeyboard.tab.layout"}},
    {{"lastWord"}, {"autoKeyboard.tab.layout", "autoKeyboard.section.more", "autoKeyboard.convertSelection"}},
    {{"keyboardTypos"}, {"autoKeyboard.tab.spellFixer"}},
    {{"keyboardUndo", "exclusions"}, {"autoKeyboard.tab.general"}},
    {{"transformations"}, {"autoKeyboard.tab.spellFixer", "autoKeyboard.transformations"}},
    {{"abbreviations"}, {"autoKeyboard.tab.spellFixer", "autoKeyboard.abbreviations"}},
    {{"meeting", "liveRecording", "subtitles"}, {"settings.recording.tab.general"}},
    {{"subtitleAppearance"}, {"settings.recording.tab.appearance"}},
    {{"meetingAudio"}, {"settings.recording.tab.advanced"}},
    {{"history"}, {"menu.recentTranscriptions"}},
    {{"feedbackIdea", "feedbackDictation", "feedbackKeyboard"}, {"reportConsent.toggle"}},
};

// Grouped independently of the path keys: hold and pasteLast share a path list above but have
// different search lists here.
const KeysById search_keys[] = {
    {{"hold", "secretary", "translatedDictation"},
     {"demo.example.hold", "demo.example.press", "demo.example.source", "demo.example.translation"}},
    {{"liveDictation"}, {"settings.dictation.appearance.draft.line", "settings.dictation.appearance.draft.chips"}},
    {{"hud"}, {"whatsNew.demo.classic", "whatsNew.demo.compact", "whatsNew.demo.minimal", "whatsNew.demo.drag"}},
    {{"indicators"},
     {"settings.dictation.appearance.levelStyle.bar", "settings.dictation.appearance.levelStyle.wave",
      "settings.dictation.appearance.levelStyle.bars", "settings.dictation.appearance.levelStyle.ribbon",
      "settings.dictation.appearance.levelStyle.dots"}},
    {{"terms"},
     {"settings.terms.columnHeard", "settings.terms.columnText", "settings.terms.preset.general",
      "settings.terms.preset.developers", "settings.terms.builtInHint"}},
    {{"pasteLast"}, {"onboarding.tour.pasteLast.first", "onboarding.tour.pasteLast.second"}},
    {{"languages"},
     {"settings.translation.language.en", "settings.translation.language.bg", "downloads.status.ready"}},
    {{"hover", "hoverAI"},
     {"settings.hover.holdHotkey", "hover.panel.pin", "hover.aiImprove", "demo.example.source",
      "demo.example.translation"}},
    {{"keyboardLayout", "keyboardTypos"},
     {"demo.example.space", "autoKeyboard.fixTyposWithContext.note", "autoKeyboard.pair.enRu"}},
    {{"lastWord"}, {"whatsNew.keyboard.noSelection", "whatsNew.keyboard.notSet"}},
    {{"keyboardUndo"}, {"autoKeyboard.undoCombo"}},
    {{"transformations"},
     {"autoKeyboard.transformations.from", "autoKeyboard.transformations.to", "demo.example.space",
      "whatsNew.keyboard.trigger"}},
    {{"abbreviations"}, {"autoKeyboard.abbreviations.language.en", "autoKeyboard.abbreviations.note"}},
    {{"exclusions"}, {"autoKeyboard.excludedApps", "demo.example.exclusion"}},
    {{"meeting"}, {"menu.applications", "menu.microphones", "settings.meeting.recordMeeting"}},
    {{"liveRecording"}, {"demo.example.source", "demo.example.result"}},
    {{"subtitles", "subtitleAppearance"},
     {"settings.subtitles.onlyCurrentPhrase", "settings.subtitles.sizeLabel", "settings.subtitles.colorLabel",
      "demo.example.previousPhrase", "demo.example.source", "demo.example.translation"}},
    {{"meetingAudio"}, {"settings.meeting.audio.save", "settings.meeting.audio.folder", "settings.meeting.audio.hint"}},
    {{"history"},
     {"history.langOriginalShort", "history.langBothShort", "history.copy", "demo.example.source",
      "demo.example.translation"}},
    {{"feedbackIdea"}, {"featureRequest.placeholder"}},
    {{"feedbackDictation"}, {"bugReport.problem", "bugReport.recognized", "bugReport.recognizedExpected"}},
    {{"feedbackKeyboard"}, {"keyboardReport.placeholder", "bugReport.problem"}},
};

// The tabs for which a path begins with a settings.tab key. A page whose settings text is not
// among them, such as the empty one of history, gets no such first key.
constexpr std::string_view settings_tabs[] = {"general", "dictation", "recording", "translation", "autoKeyboard"};

// The first row that lists the id wins, so a second row with the same id would have no effect for
// it. An unlisted id gives an empty list, not an error. The result is a view of the row's own
// vector and is valid only as long as the table, which is why the tables are kept at namespace
// scope.
template <std::size_t size>
KeyList keys_for(const KeysById (&table)[size], std::string_view id) {
  for (const auto& row : table) {
    for (const auto listed : row.ids) {
      if (listed == id) return row.keys;
    }
  }
  return {};
}

void append(Value& list, KeyList keys) {
  for (const auto key : keys) list.push_back(key);
}

Value page_object(const PageRow& row) {
  const std::string id(row.id);
  Value path = Value::array();
  // The tab names differ from one another, so the path gets one leading key or none: lastWord
  // becomes settings.tab.autoKeyboard followed by its three own keys, while history starts
  // directly with menu.recentTranscriptions.
  for (const auto tab : settings_tabs) {
    if (tab == row.settings) path.push_back("settings.tab." + std::string(tab));
  }
  append(path, keys_for(own_path_keys, row.id));
  Value search = Value::array();
  append(search, keys_for(search_keys, row.id));
  // `requiresSmartKeyboard` covers the whole keyboard section and also feedbackKeyboard, which
  // lies in the feedback section. `visual` repeats the page id except for languages, which gets
  // downloads. Both arms of `feature` are wrapped in Value because a conditional needs one common
  // type for a text and a null.
  return {{"bodyKey", "demo.page." + id + ".body"},
          {"feature", row.feature ? Value(*row.feature) : Value(nullptr)},
          {"id", id},
          {"keywordsKey", "demo.page." + id + ".keywords"},
          {"pathKeys", std::move(path)},
          {"requiresSmartKeyboard", row.section == "keyboard" || row.id == "feedbackKeyboard"},
          {"searchKeys", std::move(search)},
          {"section", row.section},
          {"settings", row.settings},
          {"titleKey", "demo.page." + id + ".title"},
          {"visual", row.id == "languages" ? "downloads" : row.id}};
}

// Sections and pages come out in table order as two flat lists; a page is tied to its section only
// by the section id it carries.
Value composed() {
  Value section_list = Value::array();
  for (const auto id : sections) {
    section_list.push_back({{"id", id}, {"titleKey", "demo.section." + std::string(id)}});
  }
  Value page_list = Value::array();
  for (const auto& row : pages) page_list.push_back(page_object(row));
  return {{"pages", std::move(page_list)}, {"sections", std::move(section_list)}};
}

}  // namespace

const json::Value& catalog() {
  // A local static is built once, on the first call, even when several threads arrive together.
  // The side tables hold vectors that are filled during program start, so this must not be called
  // from another source file's static initializer, which could run before them.
  static const Value value = composed();
  return value;
}

}  // namespace pelko::demo_catalog
