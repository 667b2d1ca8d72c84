// The dictation section's microphone card and sound pickers: which microphone dictation listens
// to, whether the text goes back to the field where it started, and the start and stop sounds.
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <algorithm>

#include "Foundation/Stores/DictationMicrophoneStore.h"
#include "Settings/SettingsBlocks.h"
#include "Settings/SettingsWindow.h"
#include "Windows/DictationSounds.h"
#include "Windows/MicrophoneDevices.h"
#include "Windows/WasapiSourceListing.h"

using nlohmann::json;

DictationMicrophoneStore SettingsWindow::MicrophoneStore() const {
  return DictationMicrophoneStore(places_.DataFolder + QStringLiteral("/dictation-microphone.json"));
}

QVariantMap SettingsWindow::MicrophoneCard() {
  using namespace SettingsBlocks;
  const QStringList labels = RefreshMicrophones();
  // The entry is looked up when it is chosen: a refresh may have changed the list since it was drawn.
  const QString chose = Act([this](const QVariant& index) {
    const int at = index.toInt();
    if (at < 0 || at >= static_cast<int>(microphones_.size())) return;
    DictationMicrophoneStore::Choice choice = microphones_[static_cast<std::size_t>(at)];
    choice.RememberTarget = MicrophoneStore().Current().RememberTarget;
    MicrophoneStore().Save(choice);
  });
  const QString remember = Text("settings.dictation.rememberTarget");
  const DictationMicrophoneStore::Choice stored = MicrophoneStore().Load();
  const QString ticked = Act([this](const QVariant& on) {
    DictationMicrophoneStore::Choice choice = MicrophoneStore().Current();
    choice.RememberTarget = on.toBool();
    MicrophoneStore().Save(choice);
  });
  QVariantMap list = Choice(labels, microphoneSelected_, 240, chose);
  list.insert(QStringLiteral("tag"), QStringLiteral("microphone"));
  return Card({Row(Text("settings.dictation.microphone"), list),
               Explanation(Text("settings.howItWorks"), {Text("settings.dictation.microphone.hint")}),
               HelpRow(remember, Text("settings.dictation.rememberTarget.hint"), HelpName(remember),
                       Check(QString(), stored.RememberTarget, ticked))});
}

QStringList SettingsWindow::RefreshMicrophones() {
  const DictationMicrophoneStore::Choice stored = MicrophoneStore().Load();
  // The first entry follows the system's microphone: no id, no name.
  microphones_ = {{}};
  QStringList labels;
  std::optional<AudioSource> system;
  try {
    system = WasapiSourceListing::DefaultMicrophone();
  } catch (const std::exception&) {
    // A listing that fails names no microphone.
  }
  labels << Text("settings.dictation.microphone.system").arg(system ? system->Name() : Text("hud.quietMicrophoneUnknown"));
  try {
    for (const AudioSource& source : WasapiSourceListing::InputDevices()) {
      const AudioSource::InputDevice* device = source.AsInputDevice();
      if (device == nullptr || device->Id == WasapiSourceListing::kSystemOutputId) continue;
      microphones_.push_back({device->Id, device->DeviceName, stored.RememberTarget});
      labels << device->DeviceName;
    }
  } catch (const std::exception&) {
    // The list keeps the entries gathered so far.
  }
  const auto listed = [this](const std::optional<QString>& id) {
    return std::find_if(microphones_.begin(), microphones_.end(), [&id](const auto& entry) { return entry.Id == id; });
  };
  if (stored.Id && listed(stored.Id) == microphones_.end()) {
    microphones_.push_back({stored.Id, stored.Name, stored.RememberTarget});
    labels << Text("settings.dictation.microphone.disconnected");
  }
  const auto found = listed(stored.Id);
  microphoneSelected_ = found != microphones_.end() ? static_cast<int>(found - microphones_.begin()) : 0;
  // Only the list follows: the rest of the page, a recording combination included, stays as it is.
  // Setting the list's items and selection is no choice of the user's, so nothing is stored.
  QQuickItem* shown = ItemIn(view_, [](const QQuickItem& item) {
    return item.objectName() == QStringLiteral("Choice") && item.property("tag").toString() == QStringLiteral("microphone");
  });
  if (shown != nullptr) {
    shown->setProperty("model", labels);
    shown->setProperty("currentIndex", microphoneSelected_);
  }
  return labels;
}

void SettingsWindow::FollowMicrophoneList() {
  QQuickItem* shown = ItemIn(view_, [](const QQuickItem& item) {
    return item.objectName() == QStringLiteral("Choice") && item.property("tag").toString() == QStringLiteral("microphone");
  });
  if (shown == nullptr) return;
  // The devices are watched only while the list is in the window, and the list is filled anew each
  // time it enters it.
  const auto entered = [this](QQuickWindow* window) {
    if (window != window_.get()) {
      microphoneWatch_.reset();
      return;
    }
    Guarded([this] { RefreshMicrophones(); });
    WatchMicrophones();
  };
  microphoneListWatch_ = connect(shown, &QQuickItem::windowChanged, this, entered);
  if (shown->window() != nullptr) entered(shown->window());
}

void SettingsWindow::WatchMicrophones() {
  try {
    // Called on the system's thread; the watch goes before the window does.
    microphoneWatch_ = std::make_unique<MicrophoneDeviceWatch>([this] {
      QMetaObject::invokeMethod(
          this,
          [this] {
            if (microphoneWatch_) Guarded([this] { RefreshMicrophones(); });
          },
          Qt::QueuedConnection);
    });
  } catch (const std::exception&) {
    // Without the watch the list is drawn anew only with the section.
  }
}

QVariantMap SettingsWindow::SoundPicker(const QString& key) {
  using namespace SettingsBlocks;
  QStringList sounds;
  QStringList captions;
  for (const QString& sound : CoreBridge::DictationSettingsChoices().Sounds) {
    const bool none = sound == QStringLiteral("none");
    if (!none && !DictationSounds::PathFor(sound)) continue;
    sounds << sound;
    captions << (none ? Text("sound.none") : DictationSounds::DisplayName(sound));
  }
  const std::optional<json> value = DictationValue(key);
  const QString stored = value && value->is_string() ? QString::fromStdString(value->get<std::string>()) : QStringLiteral("none");
  const int selected = std::max(0, static_cast<int>(sounds.indexOf(stored)));
  // The sound the list shows; a choice changes it and the preview button's state in place, so the
  // rest of the page (a combination being recorded among it) stays as it is.
  const auto shown = std::make_shared<QString>(sounds.value(selected));
  const QString previewable = QStringLiteral("soundPreview_") + key;
  SetFlag(previewable, stored != QStringLiteral("none"));
  const QString chose = Act([this, key, sounds, shown, previewable](const QVariant& index) {
    const int at = index.toInt();
    if (at < 0 || at >= sounds.size()) return;
    *shown = sounds[at];
    SetFlag(previewable, *shown != QStringLiteral("none"));
    RememberText(key, *shown);
    if (*shown != QStringLiteral("none")) DictationSounds::Play(*shown);
  });
  QVariantMap preview = IconButton(QStringLiteral("speak"), Text("settings.sound.preview"),
                                   Act([shown](const QVariant&) { DictationSounds::Play(*shown); }), stored != QStringLiteral("none"));
  preview.insert(QStringLiteral("enabledBy"), previewable);
  return Group({Choice(captions, selected, 200, chose), preview});
}
