// The models section's tab strip, the recognition thread count, the local model's keep time and
// the translation tab: the translator mode and the pairs between the user's languages with their
// readiness.
#include <QtCore/QPointer>

#include <algorithm>

#include "Foundation/CoreBridge/TranslationLanguagesAndReadiness.h"
#include "Settings/SettingsBlocks.h"
#include "Speech/ConnectionCost.h"
#include "Settings/SettingsValues.h"
#include "Settings/SettingsWindow.h"
#include "Translation/TranslationAvailability.h"
#include "Translation/TranslationLanguagesModel.h"
#include "Foundation/Unawaited.h"

// Draws the tab strip of the models section with the blocks of the open tab, and runs the checks
// and downloads of translation pairs. The translation tab is drawn from one snapshot of the
// languages model, and what was drawn is remembered in languagesDrawn_. Buttons start coroutines
// that work on that model and then refresh it; its Changed signal leads through OnLanguagesChanged
// to a redraw when the new snapshot differs. The coroutines hold the window by QPointer and the
// model by shared pointer, so they can finish after the window has closed.
void SettingsWindow::AddModelsBlocks() {
  QString tab = SubTab(QStringLiteral("dictionaries"));
  const std::vector<std::pair<QString, QString>> tabs = {
      {QStringLiteral("recognition"), Text("settings.downloads.tab.recognition")},
      {QStringLiteral("translation"), Text("translation.details.title")},
      {QStringLiteral("localAI"), Text("settings.downloads.tab.localAI")}};
  // An id that is not one of the three tabs falls back to recognition, so the strip has a selected
  // tab and the branches below have a match.
  const bool known = std::any_of(tabs.begin(), tabs.end(), [&tab](const auto& entry) { return entry.first == tab; });
  if (!known) tab = QStringLiteral("recognition");
  Add(Segmented(QStringLiteral("dictionaries"), tab, tabs));
  if (tab == QStringLiteral("translation")) {
    // The function returns even when the catalogue is not listed, and the tab then consists of the
    // strip alone.
    if (ResourcesForTab(tab).contains(QStringLiteral("translation/catalog"))) AddTranslationDetailsBlocks();
    return;
  }
  using namespace SettingsBlocks;
  if (tab == QStringLiteral("recognition")) {
    Add(Heading(Text("settings.dictation.recognitionSection")));
    AddRecognitionResources();
    Add(ModelUpdateRow());
    const QString threads = Text("settings.recognition.threads.title");
    Add(Card({HelpRow(threads, Text("settings.recognition.threads.hint"), HelpName(threads), ThreadsPicker())}));
    return;
  }
  Add(Heading(Text("localAI.model.section")));
  // The lists of models and the term judge depend on these resources; the keep time card is drawn
  // regardless.
  const QStringList localResources = ResourcesForTab(QStringLiteral("localAI"));
  if (localResources.contains(QStringLiteral("intelligence/catalog"))) Add(LanguageModelsCard());
  Add(LocalModelRetentionCard());
  if (localResources.contains(QStringLiteral("term-judge"))) Add(TermJudgeCard());
  Add(Explanation(Text("settings.howItWorks"), {Text("downloads.footer.localAI")}));
}

void SettingsWindow::AddTranslationDetailsBlocks() {
  using namespace SettingsBlocks;
  // Translation runs on this computer only: there is nothing to choose.
  Add(Heading(Text("translation.mode.section")));
  Add(Card({Row(Text("translation.mode.section"), Shown(Text("translation.mode.local"))),
            Explanation(Text("settings.howItWorks"), {Text("translation.mode.local.hint")})}));
  Add(Heading(Text("translation.details.pairs")));
  Add(TranslationPairsCard());
  Add(Heading(Text("translation.files.title")));
  Add(TranslationFilesCard());
}

// Both "direct" and "pivot" count as ready and differ in the route named before the dot. A kind
// that is not listed here reads as unknown, the same word TranslationPairsCard uses for a
// direction without a kind.
QString SettingsWindow::PairStatusText(const QString& kind) const {
  const QString dot = QStringLiteral(" · ");
  if (kind == QStringLiteral("direct")) return Text("translation.details.direct") + dot + Text("translation.languages.ready");
  if (kind == QStringLiteral("pivot")) return Text("translation.details.pivot") + dot + Text("translation.languages.ready");
  if (kind == QStringLiteral("needs")) return Text("translation.details.needsFiles");
  if (kind == QStringLiteral("downloading")) return Text("translation.languages.downloading");
  if (kind == QStringLiteral("failed")) return Text("translation.languages.failed");
  if (kind == QStringLiteral("unavailable")) return Text("translation.details.unavailable");
  return Text("translation.languages.unknown");
}

// Turns an exception into a report and a null pointer, so the page can still be built; the caller
// has to test for null.
std::shared_ptr<TranslationLanguagesModel> SettingsWindow::LanguagesOrTrouble() {
  try {
    return Languages();
  } catch (const std::exception& failure) {
    Report(failure);
    return nullptr;
  }
}

QVariantMap SettingsWindow::TranslationPairsCard() {
  using namespace SettingsBlocks;
  QVariantList items;
  const std::shared_ptr<TranslationLanguagesModel> languages = LanguagesOrTrouble();
  if (!languages) return Card(items);
  // Connected before the snapshot is taken, so a change that falls between the two still brings a
  // call to OnLanguagesChanged.
  FollowLanguages(languages);
  items.append(Split({}, {Button(Text("settings.translation.readiness.checkAgain"), Act([this, languages](const QVariant&) {
                                Unawaited::Run(CheckPairsAgainAsync(QPointer<SettingsWindow>(this), languages));
                              }))}));
  const CoreBridge::TranslationLanguagesSummaryRecord snapshot = languages->Snapshot();
  // Taken from the same snapshot as the rows below; otherwise the comparison in OnLanguagesChanged
  // could miss a difference or see a false one.
  languagesDrawn_ = LanguagesDrawn::Of(snapshot);
  // The core lists every direction that touches a chosen language (the languages model plans routes
  // for all of them); a pair joins two chosen languages, so the rest are left out here.
  QList<CoreBridge::LanguageDirection> pairs = CoreBridge::TranslationLanguagesDirections(snapshot.Languages);
  // With English and German chosen, English to German and German to English stay, while German to
  // French goes because French is not chosen.
  pairs.removeIf([&snapshot](const CoreBridge::LanguageDirection& direction) {
    return !snapshot.Languages.contains(direction.From) || !snapshot.Languages.contains(direction.To);
  });
  for (const CoreBridge::LanguageDirection& pair : pairs) {
    const QString label = SettingsValues::LanguageName(strings_, pair.From) + QStringLiteral(" → ") +
                          SettingsValues::LanguageName(strings_, pair.To);
    // A direction the snapshot has no kind for becomes "unknown" and gets a status but no button.
    const QString kind = snapshot.DirectionKinds.value(pair, QStringLiteral("unknown"));
    // The status and the pair's action stand side by side at the right of its row.
    QVariantList line{Status(PairStatusText(kind))};
    if (kind == QStringLiteral("needs") || kind == QStringLiteral("failed")) {
      line.append(Button(Text("translation.languages.downloadPair"), Act([this, languages, pair](const QVariant&) {
                           Unawaited::Run(DownloadPairAsync(QPointer<SettingsWindow>(this), languages, pair));
                         })));
    }
    // A running download of the pair's target language can be stopped from here.
    if (kind == QStringLiteral("downloading")) {
      // Cancel takes the target language, not the direction, hence the capture of pair.To alone.
      line.append(Button(Text("translation.languages.cancel"), Act([this, languages, to = pair.To](const QVariant&) {
                           languages->Cancel(to);
                           Show(QStringLiteral("dictionaries"));
                         })));
    }
    items.append(Row(label, Group(line)));
  }
  // Happens for instance with a single chosen language, as no direction can then join two chosen
  // ones.
  if (pairs.isEmpty()) items.append(Hint(Text("translation.details.noPairs")));
  return Card(items);
}

// The model's type need not be a QObject, so the signal is looked up at run time and connected by
// its text signature. A model without Changed() is left unwatched. The connection is kept, so
// drawing the card again does not add a second one.
void SettingsWindow::FollowLanguages(const std::shared_ptr<TranslationLanguagesModel>& languages) {
  auto* changing = dynamic_cast<QObject*>(languages.get());
  if (languagesWatch_ || changing == nullptr || changing->metaObject()->indexOfSignal("Changed()") < 0) return;
  // The model tells of its changes on the thread that made them.
  languagesWatch_ = connect(changing, SIGNAL(Changed()), this, SLOT(OnLanguagesChanged()), Qt::QueuedConnection);
}

void SettingsWindow::OnLanguagesChanged() {
  // A queued call can arrive after the window has closed. The comparison drops changes that would
  // not alter what is drawn, which saves rebuilding the page under the user's hands.
  if (closed_ || !places_.Languages || LanguagesDrawn::Of(places_.Languages->Snapshot()) == languagesDrawn_) return;
  Show(current_);
}

QCoro::Task<void> SettingsWindow::CheckPairsAgainAsync(QPointer<SettingsWindow> self,
                                                      std::shared_ptr<TranslationLanguagesModel> languages) {
  // Copied into the coroutine's frame: the window that holds the original may close while the
  // refresh is still running.
  std::function<QCoro::Task<void>()> refresh = self->places_.RefreshCatalog;
  if (!refresh) refresh = [] { return TranslationAvailability::RefreshCatalog(); };
  try {
    co_await refresh();
  } catch (const std::exception& failure) {
    if (self) self->Report(failure);
    // Leaves the model unrefreshed, so the rows keep the readiness they had.
    co_return;
  }
  // The languages model tells of the new readiness, and the card draws again.
  languages->Refresh();
}

// Finds the models that serve this direction by walking ModelUsers, which maps a model to the
// directions using it. A direction listed under two models therefore starts two downloads.
QCoro::Task<void> SettingsWindow::DownloadPairAsync(QPointer<SettingsWindow> self,
                                                   std::shared_ptr<TranslationLanguagesModel> languages,
                                                   CoreBridge::LanguageDirection pair) {
  QStringList models;
  const CoreBridge::TranslationLanguagesSummaryRecord snapshot = languages->Snapshot();
  for (auto users = snapshot.ModelUsers.cbegin(); users != snapshot.ModelUsers.cend(); ++users) {
    if (users.value().contains(pair)) models.append(users.key());
  }
  if (models.isEmpty()) co_return;
  try {
    // Every model of the pair downloads at once, each only on a connection that costs nothing.
    const std::function<bool()> admission = [] { return ConnectionCost::AllowsAutomaticDownloads(); };
    std::vector<QCoro::Task<bool>> downloads;
    // A QCoro task starts running when it is created, so this loop sets the downloads going and
    // the next one merely waits for them in turn.
    for (const QString& model : models) downloads.push_back(languages->PrepareModelAsync(model, admission));
    for (QCoro::Task<bool>& download : downloads) co_await download;
  } catch (const std::exception& failure) {
    if (self) self->Report(failure);
    co_return;
  }
  languages->Refresh();
  // The user may have moved to another section during the download, and that one is not redrawn.
  if (self && self->current_ == QStringLiteral("dictionaries")) self->Show(self->current_);
}
