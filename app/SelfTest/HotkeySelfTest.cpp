// The "hotkey" self-test: two combinations recorded into the plain dictation's hold key (the modes
// table's push-to-talk cell) through the settings window, with key presses sent as the user's
// keyboard would, then the press-action store put back as it was.
#include <QtQuick/QQuickItem>

#include <optional>

#include "Foundation/AppFolders.h"
#include "Foundation/Stores/StoreFile.h"
#include "Foundation/Stores/StoreLock.h"
#include "SelfTest/KeySend.h"
#include "SelfTest/SelfTest.h"
#include "Settings/SettingsWindow.h"
#include "Shell/AppShell.h"

namespace {

// Pump durations in 100-nanosecond units.
constexpr std::int64_t HotkeySettle = 9'000'000;
constexpr std::int64_t HotkeyListen = 3'000'000;

constexpr BYTE VkControl = 0x11;
constexpr BYTE VkAlt = 0x12;

struct HotkeySent {
  QString Name;
  BYTE Key;
};

// The store's whole text, empty when there is no file.
QString Stored(const QString& path) { return StoreFile::Exists(path) ? StoreFile::ReadText(path) : QString(); }

}  // namespace

int SelfTest::RunHotkey(AppShell& shell) {
  // The live plain-dictation key: what "comboForPlainDictation" held once seeded this store.
  const QString role = QStringLiteral("pushToTalk");
  const QString path = AppFolders::InRoot(QStringLiteral("press-actions.json"));
  Write(QStringLiteral("=== Самопроверка записи сочетания ==="));
  // Held for the whole run: a second copy's test would otherwise take this one's recorded key for
  // the user's own and put that back.
  std::optional<StoreLock> claim;
  try {
    claim.emplace(path + QStringLiteral(".self-test"));
  } catch (const StoreException& failure) {
    Write(QStringLiteral("сочетание записывает другая самопроверка: ") + QString::fromUtf8(failure.what()));
    return Show({{QStringLiteral("другой самопроверки записи нет"), false}});
  }
  const bool existed = StoreFile::Exists(path);
  const QString before = Stored(path);
  Fact(QStringLiteral("было"), Combo(before, role));

  shell.OpenSettings();
  auto* window = dynamic_cast<SettingsWindow*>(shell.SettingsWindow());
  if (window == nullptr) {
    Write(QStringLiteral("окна настроек нет"));
    return Show({{QStringLiteral("окно настроек открылось"), false}});
  }
  window->Show(QStringLiteral("dictation"));
  window->BringToForeground();
  Pump(HotkeySettle);

  QQuickItem* button = window->RecorderFor(role);
  Fact(QStringLiteral("кнопка записи"), button != nullptr ? QStringLiteral("найдена") : QStringLiteral("НЕ НАЙДЕНА"));
  if (button == nullptr) return Show({{QStringLiteral("кнопка записи найдена"), false}});

  std::vector<Check> checks{{QStringLiteral("кнопка записи найдена"), true}};
  for (const HotkeySent& sent : {HotkeySent{QStringLiteral("Ctrl+Alt+E"), 0x45}, HotkeySent{QStringLiteral("Ctrl+Alt+Space"), 0x20}}) {
    // The page is drawn anew after every save: the button is looked up each time.
    button = window->RecorderFor(role);
    if (button == nullptr) {
      checks.emplace_back(sent.Name + QStringLiteral(" записался"), false);
      continue;
    }
    button->forceActiveFocus();
    QMetaObject::invokeMethod(button, "clicked");
    Pump(HotkeyListen);
    Write(QStringLiteral("  кнопка говорит    «") + button->property("text").toString() + QStringLiteral("»"));
    KeySend::Combo(VkControl, VkAlt, sent.Key);
    Pump(HotkeySettle);
    const int code = Code(Stored(path), role);
    QQuickItem* after = window->RecorderFor(role);
    const QVariant content = after != nullptr ? after->property("text") : QVariant();
    const QString text = content.typeId() == QMetaType::QString ? content.toString() : QString();
    Write(QStringLiteral("  ") + sent.Name.leftJustified(16) + QStringLiteral(" код стал ") + QString::number(code) +
          QStringLiteral(", подпись «") + text + QStringLiteral("»"));
    checks.emplace_back(sent.Name + QStringLiteral(" записался"), code == sent.Key && text == sent.Name);
  }

  if (existed) {
    StoreFile::Write(path, before);
  } else {
    StoreFile::Delete(path);
  }
  const QString back = Stored(path);
  Fact(QStringLiteral("вернули на место"), Combo(back, role));
  Write(QString());
  checks.emplace_back(QStringLiteral("настройки вернулись на место"), back == before);
  return Show(checks);
}
