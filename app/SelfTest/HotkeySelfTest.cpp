// The "hotkey" self-test: two combinations recorded into the plain dictation's shortcut through the
// settings window, with key presses sent as the user's keyboard would, then the settings put back.
#include <QtQuick/QQuickItem>

#include "Foundation/Stores/DictationSettingsStore.h"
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

}  // namespace

int SelfTest::RunHotkey(AppShell& shell) {
  const QString plain = QStringLiteral("plainDictation");
  const QString field = QStringLiteral("comboForPlainDictation");
  Write(QStringLiteral("=== Самопроверка записи сочетания ==="));
  DictationSettingsStore store;
  const QString before = store.Load();
  Fact(QStringLiteral("было"), Combo(before, field));

  shell.OpenSettings();
  auto* window = dynamic_cast<SettingsWindow*>(shell.SettingsWindow());
  if (window == nullptr) {
    Write(QStringLiteral("окна настроек нет"));
    return Show({{QStringLiteral("окно настроек открылось"), false}});
  }
  window->Show(QStringLiteral("dictation"));
  window->BringToForeground();
  Pump(HotkeySettle);

  QQuickItem* button = window->RecorderFor(plain);
  Fact(QStringLiteral("кнопка записи"), button != nullptr ? QStringLiteral("найдена") : QStringLiteral("НЕ НАЙДЕНА"));
  if (button == nullptr) return Show({{QStringLiteral("кнопка записи найдена"), false}});

  std::vector<Check> checks{{QStringLiteral("кнопка записи найдена"), true}};
  for (const HotkeySent& sent : {HotkeySent{QStringLiteral("Ctrl+Alt+E"), 0x45}, HotkeySent{QStringLiteral("Ctrl+Alt+Space"), 0x20}}) {
    // The page is drawn anew after every save: the button is looked up each time.
    button = window->RecorderFor(plain);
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
    const int code = Code(store.Load(), field);
    QQuickItem* after = window->RecorderFor(plain);
    const QVariant content = after != nullptr ? after->property("text") : QVariant();
    const QString text = content.typeId() == QMetaType::QString ? content.toString() : QString();
    Write(QStringLiteral("  ") + sent.Name.leftJustified(16) + QStringLiteral(" код стал ") + QString::number(code) +
          QStringLiteral(", подпись «") + text + QStringLiteral("»"));
    checks.emplace_back(sent.Name + QStringLiteral(" записался"), code == sent.Key && text == sent.Name);
  }

  store.Save(before);
  const QString back = store.Load();
  Fact(QStringLiteral("вернули на место"), Combo(back, field));
  Write(QString());
  checks.emplace_back(QStringLiteral("настройки вернулись на место"), Code(back, field) == Code(before, field));
  return Show(checks);
}
