/*
 * Connects the secretary pipeline, the HUD and the running dictation through callbacks, so that
 * none of them needs to own the others. The pipeline is built first and reaches the HUD through a
 * slot filled later; the HUD's callbacks reach the pipeline through weak pointers. The features
 * object receives the lasting reference to the pipeline, and the caller receives the HUD. The
 * dictation and the shell's pointer variable are captured by address, so both must outlive these
 * callbacks.
 */
#include "Dictation/SecretaryRun.h"
#include "Hud/DictationHudWindow.h"
#include "Shell/AppShell.h"
#include "Shell/Dictation/DictationFeedback.h"
#include "Shell/Dictation/DictationFeedbackHud.h"
#include "Shell/Dictation/DictationTerms.h"
#include "Shell/Dictation/ProgramDictation.h"
#include "Shell/Secretary/ProgramSecretary.h"
#include "Shell/ShellHotkeys.h"
#include "Shell/Dictation/ShellHud.h"
#include "Translation/ChosenTranslationLanguages.h"
#include "Windows/Win32/NativeMethods.h"

std::shared_ptr<DictationFeedbackHud> ProgramSecretary::WireInto(ShellFeatures& features, ProgramDictation& dictation,
                                                        const std::unique_ptr<AppShell>& shell, const SharedStrings& strings,
                                                        const ShellHudChoices& choices, decltype(Wiring::Translate) translate) {
  ProgramDictation* program = &dictation;
  // Breaks the circle of construction: the pipeline's HudView needs a HUD that is made after it.
  // Until the slot is filled, or once the HUD is gone, HudView gives null. It is weak so that the
  // pipeline does not keep the HUD alive.
  auto hudSlot = std::make_shared<std::weak_ptr<DictationFeedbackHud>>();

  Wiring with;
  with.Session = std::make_shared<DictationSessionSecretary>(dictation.Session());
  with.Answers = &dictation.Answers();
  with.SubstituteTerms = [answers = &dictation.Answers()](const QString& text) {
    return DictationTerms::SubstitutedTermsOf(text, *answers);
  };
  with.Choices = choices;
  // Captures the caller's unique_ptr variable, not the shell in it, which may not exist yet. Each
  // call therefore tests it afresh, and a press before the shell is made does nothing.
  with.PressPlainDictation = [&shell] {
    if (shell) {
      shell->HandleDictationPress(QStringLiteral("plainDictation"), QStringLiteral("menu"),
                                  static_cast<std::int64_t>(NativeMethods::GetTickCount64()));
    }
  };
  with.ShowFeedbackState = [program](DictationSession::State state) {
    // The feedback is asked for on each call and may be null, so its pointer is not stored.
    if (DictationFeedback* feedback = program->Feedback()) feedback->ShowState(state);
  };
  with.FlashMessage = [program](const QString& text, std::int64_t milliseconds) {
    if (DictationFeedback* feedback = program->Feedback()) feedback->Flash(text, milliseconds);
  };
  with.SetHistorySource = [program](const QString& source) {
    if (DictationFeedback* feedback = program->Feedback()) feedback->SetHistorySource(source);
  };
  with.HudView = [hudSlot]() -> DictationHudView* {
    const std::shared_ptr<DictationFeedbackHud> hud = hudSlot->lock();
    return hud && hud->Window() ? &hud->Window()->View() : nullptr;
  };
  with.PasteLastLabel = &ShellHotkeys::PasteLastLabel;
  with.SettingsFieldChanged = [&shell](const QString& key, double value) {
    if (shell) shell->DictationFieldChangedOutside(key, value);
  };
  with.ExternalInsertHappened = [&shell] {
    if (shell) shell->ExternalInsertHappened();
  };
  with.Translate = std::move(translate);
  // Without shared counters the pipeline keeps the private ones that Wiring creates by default.
  if (features.Usage) with.Usage = features.Usage;
  auto secretary = std::make_shared<ProgramSecretary>(strings, std::move(with));
  std::weak_ptr<ProgramSecretary> weak = secretary;

  ShellHud::Wiring hudWiring;
  hudWiring.Choices = choices;
  // The chosen languages change on the settings' card, the first run's and the HUD's own menus,
  // and when a download ends: the HUD's chips follow them.
  hudWiring.WatchLanguages = [languages = choices.LanguagesModel](QObject* context, std::function<void()> refresh) {
    // A languages model of another type is simply not watched. The connection is bound to the
    // context object and ends with it.
    if (auto* chosen = dynamic_cast<ChosenTranslationLanguages*>(languages.get())) {
      QObject::connect(chosen, &ChosenTranslationLanguages::Changed, context, std::move(refresh));
    }
  };
  hudWiring.RetunePause = [weak](double seconds) {
    if (auto running = weak.lock()) running->RetunePause(seconds);
  };
  hudWiring.RememberWidth = [program](double width) {
    if (DictationFeedback* feedback = program->Feedback()) feedback->RememberHudWidth(width);
  };
  hudWiring.ShowSecretaryChoices = [weak] {
    if (auto running = weak.lock()) running->ShowSecretaryChoices();
  };
  hudWiring.SecretaryRuns = [weak] {
    const auto running = weak.lock();
    return running && running->Exists();
  };
  hudWiring.StopSecretary = [weak](const QString& reason) {
    if (auto running = weak.lock()) running->StopSecretary(reason);
  };
  hudWiring.OnAction = [&shell](const QString& role) {
    if (shell) shell->OnAction(role);
  };
  hudWiring.DictationRuns = [program] {
    // Warming up already counts as running; the other states do not.
    const DictationSession::State state = program->Session().CurrentState();
    return state == DictationSession::State::WarmingUp || state == DictationSession::State::Recording;
  };
  hudWiring.Dismiss = [program] {
    if (DictationFeedback* feedback = program->Feedback()) feedback->Dismiss();
  };
  hudWiring.OpenSettingsSection = [&shell](const QString& section) {
    if (shell) shell->OpenSettingsSection(section);
  };
  hudWiring.ChooseMode = [switchMode = choices.SwitchMode, program](const QString& mode) {
    // The mode is switched first, so the feedback shows a choice already in force.
    switchMode(mode);
    if (DictationFeedback* feedback = program->Feedback()) feedback->ShowChosenMode(mode);
  };
  hudWiring.TranslatedPress = [program] { return program->Session().Translating; };
  // The factory copies hudWiring, so every callback must be set above this line; one assigned
  // later would not reach the HUD. The texts are read when the HUD is made, not here.
  auto hud = std::make_shared<DictationFeedbackHud>([strings, hudWiring] { return ShellHud::MakeHud(strings.Current(), hudWiring); },
                                                    &ShellHud::PlaceHud);
  *hudSlot = hud;

  // The session's pause and final text follow the run while it exists; both are asked off the
  // UI thread too.
  dictation.Answers().SecretaryRuns = [weak] {
    const auto running = weak.lock();
    return running && running->Exists();
  };
  dictation.FinalText = [weak](const QString& text) {
    const auto running = weak.lock();
    // With no run the text passes unchanged; during one it gets the same voice commands and term
    // substitution as a secretary piece.
    return running && running->Exists() ? running->SecretaryPiece(text) : text;
  };
  features.Secretary = secretary;
  return hud;
}
