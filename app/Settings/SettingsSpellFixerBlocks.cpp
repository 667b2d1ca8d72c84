// The smart keyboard section's spelling tab: typo correction, the user's transformations (typed
// text replaced by another) and the user's abbreviations per layout language, all stored in the
// smart keyboard's own settings.
#include <QtCore/QLocale>

#include "Foundation/AbbreviationEdits.h"
#include "Foundation/KeyboardTransformations.h"
#include "Settings/SettingsBlocks.h"
#include "Settings/SettingsValues.h"
#include "Settings/SettingsWindow.h"
#include "SmartKeyboard/SmartKeyboardCore.h"
#include "SmartKeyboard/SmartKeyboardSettings.h"
#include "Windows/KeyboardLayouts.h"

using nlohmann::json;

// Draws three cards from the JSON text in autoKeyboardCopy_ and writes changes back one settings
// key at a time. A press that edits a pair or an abbreviation parses that text afresh, changes the
// parsed object through KeyboardTransformations or AbbreviationEdits, hands the changed key to
// RememberAutoKeyboard and calls Show for the current section. The text being typed, the picked
// language and the last notes live in spellFixer_, so they outlast the redraw. A draft is cleared
// only once its edit has been accepted.
void SettingsWindow::AddSpellFixerBlocks(bool enabled) {
  using namespace SettingsBlocks;
  const SmartKeyboardSettings settings = SmartKeyboardSettings::FromText(autoKeyboardCopy_);
  const auto flagRow = [this, enabled](const char* labelKey, bool on, const char* key) {
    const QString label = Text(labelKey);
    return Row(label, Switch(on, label, Act([this, key](const QVariant& state) {
                                 RememberAutoKeyboard(key, state.toBool());
                                 Show(current_);
                               }),
                             enabled));
  };
  Add(Heading(Text("autoKeyboard.tab.spellFixer")));
  Add(Card({flagRow("autoKeyboard.fixTypos", settings.FixTypos(), "fixTypos"),
            flagRow("autoKeyboard.fixTyposWithContext", settings.FixTyposWithContext(), "fixTyposWithContext"),
            Hint(Text("autoKeyboard.fixTyposWithContext.note"))}));
  Add(Heading(Text("autoKeyboard.transformations")));
  Add(TransformationsCard(enabled));
  Add(Heading(Text("autoKeyboard.abbreviations")));
  Add(AbbreviationsCard(enabled));
}

QVariantMap SettingsWindow::TransformationsCard(bool enabled) {
  using namespace SettingsBlocks;
  QVariantList items;
  const QString remove = Text("autoKeyboard.transformations.remove");
  for (const KeyboardTransformations::Pair& pair : SmartKeyboardSettings::FromText(autoKeyboardCopy_).Transformations()) {
    // The handler keeps its own copy of From, because pair is gone by the time the button is
    // pressed. From alone tells Remove which pair to take out.
    items << MonoRow(pair.From + QStringLiteral(" → ") + pair.To,
                     Button(QStringLiteral("−"), Act([this, from = pair.From](const QVariant&) {
                              // Parsed at the press and not at the drawing, so the removal applies
                              // to the settings as they stand then. Only the transformations key
                              // is passed on; the rest of this parsed object is dropped.
                              json settings = SettingsValues::ObjectOf(autoKeyboardCopy_);
                              KeyboardTransformations::Remove(settings, from);
                              RememberAutoKeyboard("transformations", settings["transformations"]);
                              Show(current_);
                            }),
                            enabled, remove));
  }
  // Typing only updates the drafts in spellFixer_ and redraws nothing. The save button carries no
  // text of its own: SaveTransformation reads both drafts.
  items << Split({Field(spellFixer_.Source, Text("autoKeyboard.transformations.from"), 160,
                        Act([this](const QVariant& text) { spellFixer_.Source = text.toString(); }), enabled),
                  Shown(QStringLiteral("→")),
                  Field(spellFixer_.Result, Text("autoKeyboard.transformations.to"), 220,
                        Act([this](const QVariant& text) { spellFixer_.Result = text.toString(); }), enabled),
                  Button(Text("autoKeyboard.abbreviations.save"), Act([this](const QVariant&) { SaveTransformation(); }), enabled)},
                 {});
  if (!spellFixer_.TransformationNote.isEmpty()) items << Hint(spellFixer_.TransformationNote);
  return Card(items);
}

void SettingsWindow::SaveTransformation() {
  json settings = SettingsValues::ObjectOf(autoKeyboardCopy_);
  const QString from = spellFixer_.Source.trimmed();
  // Save edits the local object and answers with a verdict, so nothing is remembered unless that
  // verdict is Done. Only the source is trimmed here: " brb " goes in as "brb", while a result of
  // "be right back " is passed with its trailing space.
  const KeyboardTransformations::Saved saved = KeyboardTransformations::Save(settings, from, spellFixer_.Result, from);
  if (saved == KeyboardTransformations::Saved::Done) {
    RememberAutoKeyboard("transformations", settings["transformations"]);
    spellFixer_.Source.clear();
    spellFixer_.Result.clear();
    spellFixer_.TransformationNote.clear();
  } else {
    // After a refusal both drafts stay for the user to correct. WouldDropPairs gets the limit
    // note, every other refusal the invalid one.
    spellFixer_.TransformationNote = Text(saved == KeyboardTransformations::Saved::WouldDropPairs
                                              ? "autoKeyboard.transformations.limit"
                                              : "autoKeyboard.transformations.invalid");
  }
  Show(current_);
}

QVariantMap SettingsWindow::AbbreviationsCard(bool enabled) {
  using namespace SettingsBlocks;
  std::vector<Tab> languages;
  for (const QString& language : AbbreviationEdits::Languages()) {
    languages.push_back({language, AbbreviationEdits::LanguageName(strings_, language),
                         Act([this, language](const QVariant&) {
                           // The note spoke of the previous language, so it goes; the typed
                           // abbreviation stays and can be added to the new language.
                           spellFixer_.Language = language;
                           spellFixer_.AbbreviationNote.clear();
                           Show(current_);
                         })});
  }
  QVariantList items{SettingsBlocks::Segmented(spellFixer_.Language, languages), Hint(Text("autoKeyboard.abbreviations.note"))};
  const QString remove = Text("autoKeyboard.exceptions.remove");
  // The rows show just the forms Added returns for the picked language. A form outside that list
  // can be removed only by typing it into the field below.
  for (const QString& form : AbbreviationEdits::Added(SettingsValues::ObjectOf(autoKeyboardCopy_), spellFixer_.Language)) {
    items << MonoRow(form, Button(QStringLiteral("−"), Act([this, form](const QVariant&) { RemoveAbbreviation(form); }),
                                  enabled, remove));
  }
  items << Split({Field(spellFixer_.Abbreviation, Text("autoKeyboard.abbreviations.placeholder"), 160,
                        Act([this](const QVariant& text) { spellFixer_.Abbreviation = text.toString(); }), enabled),
                  Button(Text("autoKeyboard.abbreviations.add"), Act([this](const QVariant&) { AddAbbreviation(); }), enabled),
                  Button(remove, Act([this](const QVariant&) {
                           // The typed form is trimmed and upper-cased by the default locale's
                           // rules, so " abc " is removed as "ABC". A row's button passes its form
                           // exactly as listed.
                           RemoveAbbreviation(QLocale().toUpper(spellFixer_.Abbreviation.trimmed()));
                         }),
                         enabled)},
                 {});
  if (!spellFixer_.AbbreviationNote.isEmpty()) items << Hint(spellFixer_.AbbreviationNote);
  return Card(items);
}

void SettingsWindow::AddAbbreviation() {
  json settings = SettingsValues::ObjectOf(autoKeyboardCopy_);
  const QString& language = spellFixer_.Language;
  // Check sees the settings before any edit, together with the installed layouts, and yields the
  // form to store. Add takes that accepted form and not the raw draft.
  const AbbreviationEdits::Verdict verdict =
      AbbreviationEdits::Check(settings, language, spellFixer_.Abbreviation.trimmed(), std::nullopt,
                               SmartKeyboardCore::LayoutsJson(KeyboardLayouts::Installed()));
  if (verdict.Accepted) {
    AbbreviationEdits::Add(settings, language, *verdict.Accepted, AbbreviationEdits::BuiltIn()[language]);
    RememberAutoKeyboard("abbreviations", settings["abbreviations"]);
    spellFixer_.Abbreviation.clear();
  }
  // Set after acceptance as well as refusal, so an earlier note cannot outlive a new attempt. It
  // has to precede Show, because the card reads the note while it is drawn.
  spellFixer_.AbbreviationNote = AbbreviationEdits::RefusalText(strings_, verdict);
  Show(current_);
}

void SettingsWindow::RemoveAbbreviation(const QString& form) {
  // The field's remove button sends an empty form when nothing or only spaces were typed; the
  // settings and the note are then left alone.
  if (form.isEmpty()) return;
  json settings = SettingsValues::ObjectOf(autoKeyboardCopy_);
  AbbreviationEdits::Remove(settings, spellFixer_.Language, form, AbbreviationEdits::BuiltIn()[spellFixer_.Language]);
  RememberAutoKeyboard("abbreviations", settings["abbreviations"]);
  spellFixer_.AbbreviationNote.clear();
  Show(current_);
}
