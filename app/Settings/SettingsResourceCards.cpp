// Small cards other sections place: the recognition thread count, how long the local language
// model stays loaded, and whether meeting audio is kept and where.
#include <QCoro/QCoroSignal>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtWidgets/QFileDialog>

#include "Foundation/AppFolders.h"
#include "Foundation/CoreBridge/LocalLanguageModel.h"
#include "Foundation/Stores/LocalModelKeepStore.h"
#include "Foundation/Stores/RecognitionThreadsStore.h"
#include "Settings/SettingsBlocks.h"
#include "Settings/SettingsWindow.h"
#include "Windows/LaunchAtLogin.h"
#include "Foundation/Unawaited.h"

namespace {

// The system's folder picker; none when the user cancels or picks no local folder.
QCoro::Task<std::optional<QString>> PickFolder(QString title) {
  // The dialog deletes itself on closing, so it is held by a pointer that turns null when that
  // happens rather than one left dangling.
  QPointer<QFileDialog> dialog = new QFileDialog(nullptr, title);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setFileMode(QFileDialog::Directory);
  dialog->setOption(QFileDialog::ShowDirsOnly);
  // `open` returns at once, and the coroutine waits for the signal below without a nested event
  // loop.
  dialog->open();
  const std::optional<int> answer = co_await qCoro(dialog.data(), &QDialog::finished);
  // The null test comes first because the later ones use the dialog, and the test for an empty
  // list makes `front` below valid.
  if (!dialog || answer != QDialog::Accepted || dialog->selectedUrls().isEmpty()) co_return std::nullopt;
  const QUrl picked = dialog->selectedUrls().front();
  // For an address that is not a local file, `toLocalFile` would give an empty path.
  if (!picked.isLocalFile()) co_return std::nullopt;
  co_return picked.toLocalFile();
}

}  // namespace

// Position and thread count differ by one because the list starts at 1: a stored 4 selects
// position 3, and choosing position 3 saves 4.
QVariantMap SettingsWindow::ThreadsPicker() {
  const RecognitionThreadsStore store(places_.DataFolder + QStringLiteral("/recognition-threads.json"));
  QStringList items;
  for (std::int32_t count = 1; count <= store.Maximum(); ++count) items << QString::number(count);
  // A stored count above the maximum is not in the list; the -1 is raised to 0, so the picker
  // shows 1 without changing the stored count.
  const int selected = std::max(0, static_cast<int>(items.indexOf(QString::number(store.Load()))));
  // The store is copied into the callback because the local one ends with this method.
  return SettingsBlocks::Choice(items, selected, 120, Act([this, store](const QVariant& index) {
                                  store.Save(index.toInt() + 1);
                                  Q_EMIT RecognitionThreadsChanged();
                                }));
}

QVariantMap SettingsWindow::LocalModelRetentionCard() {
  using namespace SettingsBlocks;
  const nlohmann::json choices = CoreBridge::LocalModelKeepChoices();
  // The defaults, 2 and 30 minutes, apply when a key is missing; a value there that is not a
  // number makes `value` throw.
  const double minimum = choices.value("minimumMinutes", 2.0);
  const double maximum = choices.value("maximumMinutes", 30.0);
  const LocalModelKeepStore store(places_.DataFolder + QStringLiteral("/local-model-keep.json"));
  const QString moved = Act([store](const QVariant& minutes) { store.Save(minutes.toDouble()); });
  const QString label = Text("localAI.keepTime.section");
  QVariantMap slider = Number(QStringLiteral("localModelKeepMinutes"), minimum, maximum, 1,
                              Text("settings.secretary.minutesUnit"), 0, store.Load(), moved);
  // Set on the finished block, as `Number` is not given this option as an argument.
  slider.insert(QStringLiteral("valueBelow"), true);
  return Card({HelpRow(label, Text("localAI.keepTime.hint"), HelpName(label), slider)});
}

// The folder rows appear only while audio is being saved, so both ways of moving the switch end in
// a rebuild of the current section.
QVariantMap SettingsWindow::AudioCard() {
  using namespace SettingsBlocks;
  const QString label = Text("settings.meeting.audio.save");
  const bool saves = meetings_.SavesAudio();
  QVariantList items{HelpRow(label, Text("settings.meeting.audio.hint"), HelpName(label),
                             Switch(saves, label, Act([this](const QVariant& on) {
                               // Turning on is not stored here. It first asks for a folder, and
                               // the setting changes only once one has been picked.
                               if (on.toBool()) AskAudioFolder(true);
                               else {
                                 meetings_.SetSavesAudio(false);
                                 Show(current_);
                               }
                             })))};
  if (saves) {
    const QString folder = meetings_.ChosenFolder();
    QVariantMap shown = Shown(folder.isEmpty() ? Text("settings.meeting.audio.folderMissing") : folder);
    shown.insert(QStringLiteral("size"), 12);
    shown.insert(QStringLiteral("brush"), QStringLiteral("VersionBrush"));
    shown.insert(QStringLiteral("maximumWidth"), 320);
    items.append(Row(Text("settings.meeting.audio.folder"), shown));
    // Passing false changes the folder alone and leaves the saving setting as it is.
    items.append(Split({}, {ActionButton("settings.meeting.audio.changeFolder", [this] { AskAudioFolder(false); })}));
  }
  return Card(items, QStringLiteral("meetingAudio"));
}

void SettingsWindow::AskAudioFolder(bool turningOn) {
  // A picker supplied through `places_` takes precedence over the system dialog.
  const FolderQuestion ask = places_.AskFolder ? places_.AskFolder : FolderQuestion(PickFolder);
  const QPointer<SettingsWindow> self(this);
  // The lambda captures nothing and takes what it needs as parameters. Those are copied into the
  // coroutine's frame, whereas captures would vanish with the temporary lambda at the first
  // suspension.
  Unawaited::Run([](QPointer<SettingsWindow> self, FolderQuestion ask, QString title, bool turningOn) -> QCoro::Task<void> {
    const std::optional<QString> folder = co_await ask(title);
    // The window may have been closed while the question was open.
    if (!self) co_return;
    self->Guarded([&] {
      if (folder && !folder->isEmpty()) {
        // The folder is stored before saving is turned on, so an exception here leaves the switch
        // setting untouched.
        self->meetings_.SetChosenFolder(*folder);
        if (turningOn) self->meetings_.SetSavesAudio(true);
      }
    });
    // A cancelled question turns the switch back off.
    self->Show(self->current_);
  }(self, ask, Text("settings.meeting.audio.chooseMessage"), turningOn));
}

QString SettingsWindow::DataRootForExplorer() const {
  // A packaged application can have its local data redirected to a private place, so the real root
  // is asked for, and only when packaged.
  const std::optional<QString> packaged = PackageIdentity::IsPackaged() ? PackageIdentity::RealLocalAppDataRoot() : std::nullopt;
  // With no real root, whether unpackaged or not found, the ordinary data folder is used.
  return packaged ? *packaged + QStringLiteral("/Pelkovox") : places_.DataFolder;
}
