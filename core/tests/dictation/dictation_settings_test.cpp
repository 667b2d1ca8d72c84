/*
 * Checks the dictation settings through their five entries: the default record, the choices
 * offered, the lenient decoding of stored settings, the clamping of edited ones, and encoding.
 * Decoding and clamping both yield a full record of 33 keys but differ in what they repair, refuse
 * or leave alone, and the case tables mark those differences. Helpers build requests from a valid
 * base object, and a case lists just the keys it is about.
 */
#include <gtest/gtest.h>

#include <string>

#include "entry_call.h"
#include "json/reader.h"
#include "json/writer.h"

namespace pelko::testing {
namespace {

using json::Value;

// Nullopt stands for a refused request. A nullptr passed as the request becomes JSON null, so the
// entry receives the text "null" and not a null pointer.
std::optional<Value> answer_of(Entry entry, const Value& request) {
  const auto answer = call(entry, json::write(request));
  if (!answer) return std::nullopt;
  return *json::parse(*answer);
}

Value combo(std::int64_t key, std::int64_t modifiers) { return {{"keyCode", key}, {"modifiers", modifiers}}; }
// An empty combination has no keyCode key at all. Objects are compared whole, so an answer with a
// null keyCode would not equal it.
const Value empty_combo = {{"modifiers", 0}};

// Taken from the default record, so that tests comparing against the built-in list need no copy of
// its entries.
Value built_in_commands() { return (*answer_of(pelko_dictation_settings_default, nullptr))["voiceCommands"]; }

// The keys that clamp requires, at valid values.
Value editable() {
  // Clamping refuses the request if one of these ten keys is missing, so tests start from this
  // object and change or erase a single part. The four combinations differ from one another, which
  // keeps them from clashing unless a case makes them.
  return {{"comboForPlainDictation", combo(49, 2)},    {"comboForTranslatedDictation", combo(49, 6)},
          {"comboForCopyLastDictation", combo(9, 5)},  {"comboForPromptDictation", combo(35, 3)},
          {"pasteDelayMilliseconds", 60},               {"soundForPlainDictation", "tink"},
          {"stopSoundForPlainDictation", "pop"},        {"playbackAttenuationPercent", 75},
          {"voiceCommands", Value::array()},            {"vadSilenceForSecretarySeconds", 0.25}};
}

// The object is taken by value, so the base stays untouched. A null among the changes is stored as
// null and does not remove the key, which the tests for null values rely on.
Value with(Value object, const Value& changes) {
  object.update(changes);
  return object;
}

TEST(DictationSettings, DefaultRecordAndChoices) {
  const Value defaults = *answer_of(pelko_dictation_settings_default, nullptr);
  EXPECT_EQ(defaults.size(), 33u);
  EXPECT_EQ(defaults["comboForCopyLastDictation"], combo(9, 5));
  EXPECT_EQ(defaults["soundForPlainDictation"], "tink");
  EXPECT_EQ(defaults["playbackAttenuationPercent"], 75);
  EXPECT_EQ(defaults["voiceCommands"].size(), 21u);
  // Fixes the place as well as the content: the order of the commands is part of the record.
  EXPECT_EQ(defaults["voiceCommands"][16], Value({{"enabled", true}, {"insertion", "\n\n---\n\n"}, {"spoken", "разделитель"}}));
  // The text is searched because parsed numbers would hide the format: 1 and 1.0 compare equal as
  // values, but the record must write 1.0.
  const std::string written = *call(pelko_dictation_settings_default, "");
  EXPECT_NE(written.find(R"("hudScale":1.0,"hudWidth":0.0,)"), std::string::npos) << written;

  const std::string choices = *call(pelko_dictation_settings_choices, nullptr);
  // The comma after a number pins its end, so 1000 would not pass if it were written as 1000.0.
  for (const char* part : {R"("maximumPasteDelayMilliseconds":1000,)", R"("maximumVadSilenceSeconds":3.0,)",
                           R"("hudMaximumWidth":900.0,)", R"("minimumHUDRadarGlow":0.0,)",
                           R"("hudLevelStyles":["wave","bars","ribbon","dots","bar"])",
                           R"("sounds":["none","tink","blow","pop","glass","funk","hero","frog","basso","bottle","purr","ping","submarine","sosumi","morse"])"}) {
    EXPECT_NE(choices.find(part), std::string::npos) << part;
  }
}

TEST(DictationSettings, DecodeFallsBackKeyByKey) {
  const Value empty = *answer_of(pelko_dictation_settings_decode, Value::object());
  EXPECT_EQ(empty.size(), 33u);
  // An empty stored object does not decode to the default record: the sound is "none" where the
  // default has "tink", and the attenuation is 0 where the default has 75. The two hold
  // combinations are not stored either and are taken from the plain and translated actions.
  const Value expected_from_empty = {{"pasteDelayMilliseconds", 60}, {"soundForPlainDictation", "none"},
                                     {"stopSoundForPlainDictation", "none"}, {"playbackAttenuationPercent", 0},
                                     {"vadSilenceForSecretarySeconds", 0.25}, {"liveText", true},
                                     {"repairsRecognisedText", nullptr}, {"hudWidth", 0.0},
                                     {"comboForHoldPlainDictation", combo(49, 2)},
                                     {"comboForHoldTranslatedDictation", combo(49, 6)}};
  for (const auto& [key, value] : expected_from_empty.items()) EXPECT_EQ(empty[key], value) << key;
  EXPECT_EQ(empty["voiceCommands"], built_in_commands());

  struct Case {
    const char* name;
    Value stored;
    // Only the keys that matter to the case; the rest of the answer is not compared.
    Value expected;
  };
  // Decoding limits the attenuation (250 becomes 100) and the appearance values (a scale of 7
  // becomes 2.0), but leaves paste delay and secretary silence as stored. Older keys are fallbacks
  // that count only when the newer key is absent: a text under the mute key does no harm beside an
  // attenuation, and a hold combination stored as null still hides the bare key. In the last case
  // both actions are 49 with 2, so either hold would clash with the other action and both become
  // empty.
  const Case cases[] = {
      {"mute gives full attenuation", {{"mutePlaybackDuringDictation", true}}, {{"playbackAttenuationPercent", 100}}},
      {"an attenuation wins over mute",
       {{"mutePlaybackDuringDictation", "not read"}, {"playbackAttenuationPercent", 250}},
       {{"playbackAttenuationPercent", 100}}},
      {"the stop sound follows the start sound", {{"soundForPlainDictation", "glass"}},
       {{"soundForPlainDictation", "glass"}, {"stopSoundForPlainDictation", "glass"}}},
      {"an unknown sound is none", {{"soundForPlainDictation", "chime"}, {"stopSoundForPlainDictation", "pop"}},
       {{"soundForPlainDictation", "none"}, {"stopSoundForPlainDictation", "pop"}}},
      {"paste delay unclamped", {{"pasteDelayMilliseconds", -5}}, {{"pasteDelayMilliseconds", -5}}},
      {"paste delay unclamped above", {{"pasteDelayMilliseconds", 5000}}, {{"pasteDelayMilliseconds", 5000}}},
      {"secretary silence unclamped", {{"vadSilenceForSecretarySeconds", 9}}, {{"vadSilenceForSecretarySeconds", 9.0}}},
      {"the threshold is fixed", {{"vadSilenceThresholdSeconds", 2}}, {{"vadSilenceThresholdSeconds", 0.5}}},
      {"colours", {{"hudRadarColor", "#a0b1c2"}, {"hudChipBackgroundColor", "a0b1c2"}},
       {{"hudRadarColor", "#A0B1C2"}, {"hudChipBackgroundColor", "#000000"}}},
      {"short colour", {{"hudRadarColor", "#abcde"}}, {{"hudRadarColor", "#FFFFFF"}}},
      {"level styles", {{"hudLevelStyle", "ring"}, {"hudDraftPresentation", "Chips"}},
       {{"hudLevelStyle", "wave"}, {"hudDraftPresentation", "hidden"}}},
      {"level style case", {{"hudLevelStyle", "Bars"}}, {{"hudLevelStyle", "bar"}}},
      {"mac level style kept", {{"hudLevelStyle", "spectrum"}}, {{"hudLevelStyle", "spectrum"}}},
      {"appearance never fails",
       {{"hudScale", 7}, {"hudRadarGlow", "x"}, {"hudWidth", -1}, {"hudChipBackgroundOpacity", 0.5}, {"showsHUDModeButton", false}},
       {{"hudScale", 2.0}, {"hudRadarGlow", 0.4}, {"hudWidth", 0.0}, {"hudChipBackgroundOpacity", 0.5},
        {"showsHUDModeName", false}}},
      {"mode name of its own", {{"showsHUDModeButton", false}, {"showsHUDModeName", true}}, {{"showsHUDModeName", true}}},
      {"commands empty stay empty", {{"voiceCommands", Value::array()}}, {{"voiceCommands", Value::array()}}},
      {"refused commands give the built-in list", {{"voiceCommands", 5}}, {{"voiceCommands", built_in_commands()}}},
      {"the bare key stands for hold-plain", {{"bareKeyForPlainDictation", combo(70, 1)}},
       {{"comboForHoldPlainDictation", combo(70, 1)}}},
      {"a null hold ignores the bare key",
       {{"comboForHoldPlainDictation", nullptr}, {"bareKeyForPlainDictation", combo(70, 1)}},
       {{"comboForHoldPlainDictation", combo(49, 2)}}},
      {"decode keeps equal actions",
       {{"comboForTranslatedDictation", combo(49, 2)}},
       {{"comboForTranslatedDictation", combo(49, 2)}, {"comboForHoldPlainDictation", empty_combo},
        {"comboForHoldTranslatedDictation", empty_combo}}},
  };
  for (const auto& c : cases) {
    const auto answer = answer_of(pelko_dictation_settings_decode, c.stored);
    // Ends the test at a refused case, since the loop below dereferences the answer.
    ASSERT_TRUE(answer) << c.name;
    for (const auto& [key, value] : c.expected.items()) EXPECT_EQ((*answer)[key], value) << c.name << ": " << key;
  }
}

TEST(DictationSettings, DecodeCompletesAStoredCommandList) {
  // The outer braces make a list with one command object in it.
  const Value stored = {{{"spoken", "Точка"}, {"insertion", "!"}, {"enabled", false}, {"note", 1}}};
  const Value commands = (*answer_of(pelko_dictation_settings_decode, {{"voiceCommands", stored}}))["voiceCommands"];
  // The total stays at 21, not 22: the stored command replaces a built-in one despite its capital
  // letter, and the other twenty are added after it.
  ASSERT_EQ(commands.size(), 21u);
  // The stored values win over the built-in ones, and the unknown key "note" is dropped.
  EXPECT_EQ(commands[0], Value({{"enabled", false}, {"insertion", "!"}, {"spoken", "Точка"}}));
  EXPECT_EQ(commands[1]["spoken"], "точка с запятой");
  EXPECT_EQ(commands[20]["spoken"], "удалить всё");
}

TEST(DictationSettings, DecodeRefusesValuesOfTheWrongKind) {
  // A value of the right kind but unknown, such as the sound "chime", is replaced, while one of
  // the wrong kind refuses the whole object. A combination may lack its keyCode but not its
  // modifiers, and whole numbers may not have a fraction. The truth value for muting is refused
  // here because no attenuation stands beside it. The last entry is an array where an object is
  // needed.
  for (const Value& stored :
       {Value({{"soundForPlainDictation", 3}}), Value({{"stopSoundForPlainDictation", false}}),
        Value({{"pasteDelayMilliseconds", 60.5}}), Value({{"playbackAttenuationPercent", "75"}}),
        Value({{"mutePlaybackDuringDictation", 1}}), Value({{"comboForPromptDictation", {{"keyCode", 1}}}}),
        Value({{"comboForPlainDictation", {{"modifiers", 1.5}}}}),
        Value({{"comboForHoldTranslatedDictation", {{"modifiers", 1}, {"keyCode", "a"}}}}),
        Value({{"bareKeyForPlainDictation", 5}}), Value({{"vadSilenceForSecretarySeconds", "1"}}),
        Value({{"repairsRecognisedText", 1}}), Value({{"boostsTermsWhileRecognising", "yes"}}), Value::array()}) {
    EXPECT_FALSE(answer_of(pelko_dictation_settings_decode, stored)) << stored.dump();
  }
}

TEST(DictationSettings, ClampMakesActionsDistinctAndSettlesHolds) {
  struct Case {
    const char* name;
    Value changes;
    Value expected;
  };
  // Equal actions are resolved first and the later one is emptied, so when translated equals
  // plain, the hold for plain can keep 49 with 2, unlike in decoding. A hold then loses its
  // combination if it equals a different action or the other hold that was settled before it. Key
  // 54 without modifiers is accepted as a hold given outright, but is not taken over from the
  // plain action. Numbers are brought into 0 to 1000, 0 to 100 and 0.2 to 3.0, while sounds and
  // commands pass through unchecked, and wrong truth values fall back where decoding refuses them.
  const Case cases[] = {
      {"translated equal to plain", {{"comboForTranslatedDictation", combo(49, 2)}},
       {{"comboForTranslatedDictation", empty_combo}, {"comboForHoldPlainDictation", combo(49, 2)},
        {"comboForHoldTranslatedDictation", empty_combo}}},
      {"report equal to copy", {{"comboForReportLastDictation", combo(9, 5)}}, {{"comboForReportLastDictation", empty_combo}}},
      {"empty actions stay", {{"comboForCopyLastDictation", empty_combo}, {"comboForPromptDictation", empty_combo}},
       {{"comboForCopyLastDictation", empty_combo}, {"comboForPromptDictation", empty_combo}}},
      {"bare key 53 cannot be held", {{"comboForHoldPlainDictation", combo(53, 0)}}, {{"comboForHoldPlainDictation", empty_combo}}},
      {"another bare key can", {{"comboForHoldPlainDictation", combo(54, 0)}}, {{"comboForHoldPlainDictation", combo(54, 0)}}},
      {"modifiers alone cannot", {{"comboForHoldPlainDictation", empty_combo}}, {{"comboForHoldPlainDictation", empty_combo}}},
      {"a plain combination without modifiers",
       {{"comboForPlainDictation", combo(54, 0)}}, {{"comboForHoldPlainDictation", empty_combo}}},
      {"hold clashing with copy", {{"comboForHoldPlainDictation", combo(9, 5)}, {"comboForHoldTranslatedDictation", combo(35, 3)}},
       {{"comboForHoldPlainDictation", empty_combo}, {"comboForHoldTranslatedDictation", empty_combo}}},
      {"hold-translated equal to hold-plain",
       {{"comboForHoldPlainDictation", combo(70, 1)}, {"comboForHoldTranslatedDictation", combo(70, 1)}},
       {{"comboForHoldPlainDictation", combo(70, 1)}, {"comboForHoldTranslatedDictation", empty_combo}}},
      {"hold-translated equal to plain", {{"comboForHoldTranslatedDictation", combo(49, 2)}},
       {{"comboForHoldTranslatedDictation", empty_combo}}},
      {"clamped numbers",
       {{"pasteDelayMilliseconds", -5}, {"playbackAttenuationPercent", 101}, {"vadSilenceForSecretarySeconds", 0.1}},
       {{"pasteDelayMilliseconds", 0}, {"playbackAttenuationPercent", 100}, {"vadSilenceForSecretarySeconds", 0.2}}},
      {"clamped above", {{"pasteDelayMilliseconds", 5000}, {"vadSilenceForSecretarySeconds", 4}},
       {{"pasteDelayMilliseconds", 1000}, {"vadSilenceForSecretarySeconds", 3.0}}},
      {"sounds taken unchanged", {{"soundForPlainDictation", "chime"}}, {{"soundForPlainDictation", "chime"}}},
      {"commands copied whatever they are", {{"voiceCommands", "x"}}, {{"voiceCommands", "x"}}},
      {"null commands copied", {{"voiceCommands", nullptr}}, {{"voiceCommands", nullptr}}},
      {"lenient truth values", {{"repairsRecognisedText", 1}, {"boostsTermsWhileRecognising", "yes"}},
       {{"repairsRecognisedText", nullptr}, {"boostsTermsWhileRecognising", false}}},
  };
  for (const auto& c : cases) {
    // A fresh base for each case, so changes do not carry over to the next.
    const auto answer = answer_of(pelko_dictation_settings_clamp, with(editable(), c.changes));
    ASSERT_TRUE(answer) << c.name;
    // The request has far fewer keys than the answer: clamping fills in the rest of the record.
    EXPECT_EQ(answer->size(), 33u) << c.name;
    for (const auto& [key, value] : c.expected.items()) EXPECT_EQ((*answer)[key], value) << c.name << ": " << key;
  }
}

TEST(DictationSettings, ClampRefusesMissingAndWrongValues) {
  // These are the keys of editable(); a key that becomes required has to be added in both places.
  for (const char* key : {"comboForPlainDictation", "comboForTranslatedDictation", "comboForCopyLastDictation",
                          "comboForPromptDictation", "pasteDelayMilliseconds", "soundForPlainDictation",
                          "stopSoundForPlainDictation", "playbackAttenuationPercent", "voiceCommands",
                          "vadSilenceForSecretarySeconds"}) {
    Value object = editable();
    object.erase(key);
    EXPECT_FALSE(answer_of(pelko_dictation_settings_clamp, object)) << key;
    // Voice commands are copied as they are, null included, so for them only a missing key is
    // refused.
    if (std::string(key) != "voiceCommands") {
      EXPECT_FALSE(answer_of(pelko_dictation_settings_clamp, with(editable(), {{key, nullptr}}))) << key;
    }
  }
  EXPECT_FALSE(answer_of(pelko_dictation_settings_clamp, with(editable(), {{"pasteDelayMilliseconds", 60.5}})));
  // The report combination is optional: null counts as not given, but a number is still refused.
  EXPECT_FALSE(answer_of(pelko_dictation_settings_clamp, with(editable(), {{"comboForReportLastDictation", 1}})));
  EXPECT_TRUE(answer_of(pelko_dictation_settings_clamp, with(editable(), {{"comboForReportLastDictation", nullptr}})));
}

TEST(DictationSettings, EncodeKeepsTheObjectAndNormalisesTwoKeys) {
  // Encoding keeps keys it does not know and adds the two display keys when they are missing.
  // Object keys come out sorted at every depth, while the array keeps its order.
  EXPECT_EQ(call(pelko_dictation_settings_encode, R"({"unknown":[1,{"b":2,"a":1}]})"),
            R"({"hudDraftPresentation":"hidden","hudLevelStyle":"bar","unknown":[1,{"a":1,"b":2}]})");
  // The style "layers" is replaced by "wave" and the known presentation "line" stays. The scale of
  // 9 is written unchanged, although decoding would bring it down to 2.0.
  EXPECT_EQ(call(pelko_dictation_settings_encode, R"({"hudLevelStyle":"layers","hudDraftPresentation":"line","hudScale":9})"),
            R"({"hudDraftPresentation":"line","hudLevelStyle":"wave","hudScale":9})");
  EXPECT_FALSE(call(pelko_dictation_settings_encode, "[]"));
}

}  // namespace
}  // namespace pelko::testing
