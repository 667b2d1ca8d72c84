// The models section's recognition tab: the resources it lists, the recognition model's row with
// its live status and remove button, the offer of a newer recognition model, and the credits of
// the models in use with the manifests they are built from.
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtQuick/QQuickItem>

#include <cmath>
#include <limits>

#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/Credits.h"
#include "Foundation/CoreBridge/ModelUpdateAndDownloads.h"
#include "Meetings/MeetingSpeakersVisibility.h"
#include "Settings/SettingsBlocks.h"
#include "Settings/SettingsValues.h"
#include "Settings/SettingsWindow.h"
#include "Speech/ParakeetRegistry.h"
#include "Speech/PinnedModelLegal.h"
#include "Speech/RecognitionModelInstaller.h"
#include "Speech/SherpaModelFiles.h"
#include "Translation/IntelligenceModelStore.h"
#include "Windows/DisplayFacts.h"
#include "Foundation/JsonReader.h"
#include "Foundation/Unawaited.h"

using nlohmann::json;

namespace {

// A missing key or a value that is not a boolean counts as false. Without the type check get<bool>
// would throw on such a value.
bool ResourceKindFlag(const json& kind, const char* key) {
  const auto found = kind.find(key);
  return found != kind.end() && found->is_boolean() && found->get<bool>();
}

// The whole percent of a fraction: truncated, NaN as 0, held in the signed 32-bit range.
QString RecognitionPercent(double fraction) {
  // A fraction of 0.456 gives 45.6 and is shown as 45%; 0.999 stays at 99% because the value is
  // truncated, not rounded.
  const double percent = fraction * 100.0;
  std::int64_t whole = 0;
  // NaN is tested first, since comparisons with it are false and it would fall through to the
  // cast. Converting NaN or a number out of range to an integer is undefined, so the limits are
  // tested before the cast too; an infinite fraction ends as 2147483647%.
  if (std::isnan(percent)) whole = 0;
  else if (percent >= 2147483648.0) whole = std::numeric_limits<std::int32_t>::max();
  else if (percent <= -2147483648.0) whole = std::numeric_limits<std::int32_t>::min();
  else whole = static_cast<std::int64_t>(std::trunc(percent));
  return QString::number(whole) + u'%';
}

}  // namespace

// A reference to an installer this window does not own: the one given in places_, or else the
// shared one.
RecognitionModelInstaller& SettingsWindow::Recognition() const {
  return places_.Recognition != nullptr ? *places_.Recognition : RecognitionModelInstaller::Shared();
}

// The tests run from the particular to the general, and an id with none of these flags lands on
// the recognition tab. The term judge is matched by its id as well as the flag test beside it.
QString SettingsWindow::ResourceTab(const QString& id) {
  const json kind = CoreBridge::DownloadResourceKind(id);
  if (ResourceKindFlag(kind, "isIntelligenceModel") || id == QStringLiteral("term-judge")) return QStringLiteral("localAI");
  if (ResourceKindFlag(kind, "isLocalModel") || ResourceKindFlag(kind, "isAppleDictionary")) return QStringLiteral("translation");
  return QStringLiteral("recognition");
}

// Narrows a fixed list of candidates in three steps: what may be shown, what the core finds worth
// checking, and what belongs to the tab asked for. The core's order is kept.
QStringList SettingsWindow::ResourcesForTab(const QString& tab) {
  const QStringList candidates{QStringLiteral("parakeet"), QStringLiteral("speaker"), QStringLiteral("term-judge"),
                               QStringLiteral("intelligence/catalog"), QStringLiteral("translation/catalog")};
  // The window always asks with speakers hidden: the speaker model is never listed here.
  const QStringList shown = MeetingSpeakersVisibility::ShownDownloads(candidates, false, false);
  QStringList listed;
  for (const QString& id : CoreBridge::DownloadsWorthChecking(shown, {})) {
    // The core's answer is held against the list passed in, so an id it adds by itself does not
    // reach the page.
    if (shown.contains(id) && ResourceTab(id) == tab) listed.append(id);
  }
  return listed;
}

void SettingsWindow::AddRecognitionResources() {
  using namespace SettingsBlocks;
  for (const QString& id : ResourcesForTab(QStringLiteral("recognition"))) {
    const json kind = CoreBridge::DownloadResourceKind(id);
    if (ResourceKindFlag(kind, "isIntelligenceModel") || ResourceKindFlag(kind, "isAppleDictionary")) continue;
    // The row below is made for the recognition model alone; another id on this tab is passed
    // over.
    if (id != QStringLiteral("parakeet")) continue;
    RecognitionModelInstaller& installer = Recognition();
    // Without a folder for the selected model the models folder stands in, and the installed test
    // is made on whichever of the two it is.
    const QString folder = installer.SelectedModel().Folder.value_or(installer.ModelsFolder());
    QVariantList items{Row(SettingsValues::ResourceLabel(strings_, id, QStringLiteral(".title")),
                           RecognitionRow(folder, SherpaModelFiles::IsInstalled(folder))),
                       Hint(SettingsValues::ResourceLabel(strings_, id, QStringLiteral(".detail")))};
    // The hint about the tier appears when the installer names one; its text key is the prefix
    // followed by the tier.
    if (const std::optional<QString> tier = installer.WantedTier()) {
      const QString tierPrefix = QStringLiteral("downloads.parakeet.tier.");
      items.append(Hint(strings_.get_Item(tierPrefix + *tier)));
    }
    Add(Card(items));
  }
}

// Gives one of two shapes. An installed model with no installation running gets fixed text with
// its size; otherwise the row is a live one, painted through the view's recognitionRow property.
// An installed model that is being replaced therefore shows progress too.
QVariantMap SettingsWindow::RecognitionRow(const QString& folder, bool installed) {
  using namespace SettingsBlocks;
  RecognitionModelInstaller& installer = Recognition();
  if (installed && !installer.IsRunning()) {
    // Has a value when the folder is that of the model shipped with the program. It then supplies
    // the size and also keeps the remove button away.
    const std::optional<std::int64_t> shipped = installer.BundledBytesFor(folder);
    QVariantList parts{Shown(Text("downloads.status.ready")),
                       Shown(ByteSize::Spell(shipped.value_or(SettingsValues::FolderBytes(folder))))};
    // The model shipped with the program cannot be removed.
    if (!shipped) {
      parts.append(RemoveDownloadButton(Text("downloads.resource.parakeet.title"), [this] { RemoveRecognitionModel(); }));
    }
    return Group(parts);
  }
  // The watch comes before the first paint, so a change after the current snapshot is read still
  // arrives as a queued signal.
  WatchRecognition();
  PaintRecognitionRow(installer.Current());
  return QVariantMap{{QStringLiteral("kind"), QStringLiteral("recognitionRow")},
                     {QStringLiteral("action"), Act([this](const QVariant&) {
                        // Not awaited: the row follows the installer's snapshots.
                        Unawaited::Run([](QPointer<RecognitionModelInstaller> installer) -> QCoro::Task<void> {
                          // The installer is a parameter because parameters are copied into the
                          // coroutine's frame. A capture would belong to the temporary lambda,
                          // which is gone once the coroutine has suspended.
                          try {
                            co_await installer->EnsureTierAsync(std::nullopt);
                          } catch (const std::exception& failure) {
                            // The installer's snapshot tells the user; the log keeps the cause.
                            AppLog::NoteFailure(QStringLiteral("модель распознавания из настроек"), failure);
                          }
                        }(&Recognition()));
                      })}};
}

// One connection serves both the recognition row and the update offer, and the kept handle makes
// repeated calls harmless to it. The delivery is queued, so the painting happens in the window's
// thread.
void SettingsWindow::WatchRecognition() {
  if (recognitionWatch_) return;
  recognitionWatch_ = connect(&Recognition(), &RecognitionModelInstaller::Changed, this,
                              [this](const RecognitionModelInstaller::Snapshot& snapshot) {
                                // Each flag is raised by the method that paints its part, so a
                                // part that has not been painted yet is left alone.
                                if (recognitionRowShown_) PaintRecognitionRow(snapshot);
                                if (modelUpdateShown_) RefreshModelUpdate();
                              },
                              Qt::QueuedConnection);
}

// Turns a snapshot into the texts of the live row. It is called directly when the row is built and
// from the watch afterwards, so both paths show a state in the same way.
void SettingsWindow::PaintRecognitionRow(const RecognitionModelInstaller::Snapshot& snapshot) {
  recognitionRowShown_ = true;
  QString status;
  if (CoreBridge::DownloadStateActive(snapshot.State)) {
    // While the files are unpacked the plain word is shown in place of a percentage; during the
    // download itself a fraction of 0.5 reads 50%.
    status = snapshot.Extracting ? Text("downloads.status.downloading") : RecognitionPercent(snapshot.Fraction());
  } else if (snapshot.State == QStringLiteral("failed")) {
    // The installer's own failure text is preferred, with the general one for a failure that
    // carries no key.
    status = snapshot.FailureKey.isEmpty() ? Text("downloads.status.failed") : strings_.get_Item(snapshot.FailureKey);
  } else if (snapshot.State == QStringLiteral("notDownloaded")) {
    status = Text("downloads.status.notStarted");
  } else {
    // Other states are used as the end of the text key: "ready" looks up downloads.status.ready. A
    // new state in the core therefore needs a text under that prefix.
    const QString statePrefix = QStringLiteral("downloads.status.");
    status = strings_.get_Item(statePrefix + snapshot.State);
  }
  // The core decides whether the button is shown. The caption is set in either case and differs
  // just for a model that was not downloaded before.
  const bool retry = CoreBridge::DownloadStateOffersRetry(snapshot.State);
  view_->setProperty("recognitionRow",
                     QVariantMap{{QStringLiteral("status"), status},
                                 {QStringLiteral("buttonShown"), retry},
                                 {QStringLiteral("caption"), Text(snapshot.State == QStringLiteral("notDownloaded")
                                                                      ? "downloads.action.download"
                                                                      : "downloads.action.retry")}});
}

// Describes a button that asks first and removes afterwards. The removal is handed in by the
// caller, and the title goes into the question's text.
QVariantMap SettingsWindow::RemoveDownloadButton(const QString& title, std::function<void()> removal) {
  const QString remove = Text("downloads.action.remove");
  const QString message = Text("downloads.remove.confirm").arg(title);
  return QVariantMap{{QStringLiteral("kind"), QStringLiteral("removeButton")},
                     {QStringLiteral("name"), remove},
                     {QStringLiteral("action"), Act([this, remove, message, removal](const QVariant&) {
                        // The dialog function, the texts and the removal all go to the coroutine
                        // as parameters, so they live in its frame while the question is open,
                        // even if the page and this handler are replaced meanwhile.
                        const AskConfirm ask = Confirmation();
                        const QPointer<SettingsWindow> self(this);
                        Unawaited::Run([](QPointer<SettingsWindow> self, AskConfirm ask, QString title, QString message,
                           std::function<void()> removal) -> QCoro::Task<void> {
                          // Inside this coroutine title is the caption of the remove button, used
                          // for two of the arguments; the name of the resource is already part of
                          // the message.
                          const bool yes = co_await ask(title, message, title);
                          // The window may have closed while the question was open, and the
                          // removal is then dropped even after a yes.
                          if (yes && self) self->Guarded(removal);
                        }(self, ask, remove, message, removal));
                      })}};
}

// After a failure the method reports and stops, so the signal and the redraw follow a removal that
// went through. Listeners hear of it before the page is built again.
void SettingsWindow::RemoveRecognitionModel() {
  try {
    Recognition().RemoveInstalled();
  } catch (const std::exception& failure) {
    Report(failure);
    return;
  }
  Q_EMIT RecognitionRemoved();
  Show(QStringLiteral("dictionaries"));
}

// The title, the caption and the action are fixed here; whatever changes with the installer goes
// through RefreshModelUpdate into the view's modelUpdate property.
QVariantMap SettingsWindow::ModelUpdateRow() {
  WatchRecognition();
  RefreshModelUpdate();
  return QVariantMap{{QStringLiteral("kind"), QStringLiteral("modelUpdate")},
                     {QStringLiteral("label"), Text("modelUpdate.row.title")},
                     {QStringLiteral("caption"), Text("modelUpdate.row.action")},
                     {QStringLiteral("action"), Act([this](const QVariant&) {
                        const std::shared_ptr<ParakeetRegistry>& registry = Recognition().Registry();
                        // The registry is asked at the moment of the press, so the revision sent
                        // is the one known now and not the one known when the row was drawn.
                        // Without an offer the press does nothing.
                        const std::optional<PinnedModelManifest> offer = registry ? registry->Known() : std::nullopt;
                        if (!offer) return;
                        Q_EMIT ModelUpdateAsked(offer->Revision);
                      })}};
}

// Paints the whole update row anew from the installer's current state, both on building the page
// and on each change the watch passes on.
void SettingsWindow::RefreshModelUpdate() {
  modelUpdateShown_ = true;
  RecognitionModelInstaller& installer = Recognition();
  // Starts from hidden, so a row painted earlier disappears when there is no update left to offer.
  QVariantMap paint{{QStringLiteral("visible"), false}, {QStringLiteral("offer"), false}};
  // Shown while the offered model is not the one installed, also once the user has accepted it:
  // an accepted update that failed is told here and can be asked for again.
  const bool available = installer.UpdateDecision().UpdateAvailable;
  paint.insert(QStringLiteral("visible"), available);
  const std::shared_ptr<ParakeetRegistry>& registry = installer.Registry();
  // The condition covers both parts: a manifest is read when an update is available and there is a
  // registry. The row can thus be visible with offer still false, and the details are then left
  // out.
  const std::optional<PinnedModelManifest> offer = available && registry ? registry->Known() : std::nullopt;
  if (offer) {
    const RecognitionModelInstaller::Snapshot snapshot = installer.Current();
    const bool running = installer.IsRunning();
    paint.insert(QStringLiteral("offer"), true);
    // A failed installation can be asked for again.
    paint.insert(QStringLiteral("enabled"), !running);
    // Decimal megabytes, cut off and not rounded: 487,900,000 bytes are shown as 487.
    paint.insert(QStringLiteral("detail"), Text("modelUpdate.row.detail").arg(offer->TotalBytes() / 1000000));
    paint.insert(QStringLiteral("running"), running);
    paint.insert(QStringLiteral("fraction"), snapshot.Fraction());
    paint.insert(QStringLiteral("extracting"), snapshot.Extracting);
    paint.insert(QStringLiteral("failure"), snapshot.FailureKey.isEmpty() ? QString() : strings_.get_Item(snapshot.FailureKey));
  }
  view_->setProperty("modelUpdate", paint);
}

// Reads manifest.json from each direct subfolder of the translation models. A missing folder gives
// an empty array, which the credits accept as no models.
json SettingsWindow::DownloadedManifests() {
  json manifests = json::array();
  const QDir folder(AppFolders::get_TranslationModels());
  if (!folder.exists()) return manifests;
  // Sorted by name, so the order of the manifests does not depend on the file system.
  for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    QFile file(folder.filePath(name) + QStringLiteral("/manifest.json"));
    // A manifest that cannot be read or parsed is left out.
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) continue;
    const json parsed = JsonReader::Parse(file.readAll().toStdString());
    // Valid JSON that is not an object, such as an array or null, is skipped as well.
    if (parsed.is_object()) manifests.push_back(parsed);
  }
  return manifests;
}

// An installed model whose manifest the store cannot give is skipped, and the others are still
// credited.
json SettingsWindow::InstalledIntelligenceManifests() {
  json manifests = json::array();
  const IntelligenceModelStore store(AppFolders::get_IntelligenceModels());
  for (const QString& id : store.Installed()) {
    if (const std::optional<json> manifest = store.RawManifest(id)) manifests.push_back(*manifest);
  }
  return manifests;
}

// Collects the credits of the models in use, with the recognition model's first. An exception
// anywhere on the way is reported and gives an empty list, on which AddCreditsBlocks draws
// nothing.
QStringList SettingsWindow::Credits() {
  try {
    RecognitionModelInstaller& installer = Recognition();
    const QString language = strings_.get_Language();
    const std::optional<BundledRecognitionModel> shipped = installer.AvailableBundle();
    const std::optional<PinnedModelManifest> inUse = installer.SelectedModel().Manifest;
    std::optional<PinnedModelManifest> manifest = inUse;
    // With no shipped model and none in use, the credit goes to the model the registry knows of.
    // With a shipped one the manifest stays empty here and the shipped model is credited below.
    if (!shipped && !inUse && installer.Registry()) manifest = installer.Registry()->Known();
    const auto creditsOf = [&language](const std::optional<PinnedModelManifest>& model, const json& manifests,
                                       const json& intelligence) {
      QStringList credits = CoreBridge::AllCredits(QStringLiteral("onnx"), PinnedModelLegal::AttributionLinks(model, language),
                                                   manifests, intelligence, language);
      credits.removeAll(QString());
      // An empty list is treated as a failure, because the code below takes the first element
      // without asking.
      if (credits.isEmpty()) throw std::out_of_range("the core gave no credits");
      return credits;
    };
    QStringList credits = creditsOf(manifest, DownloadedManifests(), InstalledIntelligenceManifests());
    credits[0] = PinnedModelLegal::WithOriginalLink(credits[0], manifest);
    // The shipped model gets its own credit when it is not the one in use: shipped revision A with
    // B in use gives both, while A with A gives one.
    if (shipped && (!inUse || shipped->Manifest.Revision != inUse->Revision)) {
      // The other manifests are left empty since just the first credit, the recognition model's,
      // is taken from this list. Inserting at 1 is valid because creditsOf returned at least one
      // entry.
      const QStringList shippedCredits = creditsOf(shipped->Manifest, json::array(), json::array());
      credits.insert(1, PinnedModelLegal::WithOriginalLink(shippedCredits.front(), shipped->Manifest));
    }
    return credits;
  } catch (const std::exception& failure) {
    Report(failure);
    return {};
  }
}

// Lays each credit out as a stack: title, lines, footnote. Neighbouring labelled lines are
// gathered into one table, and a line without a label closes it, so the order of the text is kept.
QVariantList SettingsWindow::CreditBlocks(const QStringList& credits) {
  using namespace SettingsBlocks;
  QVariantList blocks;
  for (const QString& credit : credits) {
    const CoreBridge::CreditLayoutRecord layout = CoreBridge::CreditLayout(credit);
    QVariantList parts;
    if (!layout.Title.isEmpty()) parts.append(Title(layout.Title));
    std::vector<std::pair<QString, QString>> group;
    for (const CoreBridge::CreditLine& line : layout.Lines) {
      if (!line.Label.isEmpty()) {
        group.emplace_back(line.Label, line.Value);
        continue;
      }
      // The exchange hands over the gathered rows and leaves the group empty for the next run. Two
      // labelled lines, a plain one and a third labelled line give a table of two rows, a text and
      // a table of one.
      if (!group.empty()) parts.append(LabeledRows(std::exchange(group, {})));
      parts.append(Marked(line.Value));
    }
    // A credit that ends with labelled lines has no plain line to close its last table, so it is
    // added here.
    if (!group.empty()) parts.append(LabeledRows(group));
    if (!layout.Footnote.isEmpty()) parts.append(Marked(layout.Footnote, 11));
    blocks.append(Stack(parts));
  }
  return blocks;
}

void SettingsWindow::AddCreditsBlocks() {
  using namespace SettingsBlocks;
  const QStringList credits = Credits();
  // Leaves before the heading, so a failure to collect the credits does not leave an empty section
  // behind.
  if (credits.isEmpty()) return;
  Add(Heading(Text("settings.about.creditsSection")));
  QVariantList items = CreditBlocks(credits);
  items.append(Hint(Text("onboarding.tour.meeting.credit")));
  // A folder given in places_ takes precedence over the one the program runs from.
  const QString folder = places_.ProgramFolder.isEmpty() ? QCoreApplication::applicationDirPath() : places_.ProgramFolder;
  const QString licences = folder + QStringLiteral("/ThirdPartyLicenses.txt");
  // The button is left out when the licence file is not there, so it does not offer a file that
  // cannot be opened.
  if (QFile::exists(licences)) {
    const QString caption = Text("settings.about.licensesButton");
    items.append(Row(caption, Button(caption, Act([this, licences](const QVariant&) { OpenFile(licences); }))));
  }
  Add(Card(items));
}
