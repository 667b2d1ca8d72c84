#include "WhatsNew/WhatsNewVisuals.h"

#include <QtCore/QStringList>

WhatsNewVisualKind WhatsNewVisuals::KindOf(const QString& visual) {
  if (visual == QLatin1String("demoCatalog")) return WhatsNewVisualKind::Catalog;
  static const QStringList hud = {QStringLiteral("hud"), QStringLiteral("preview"), QStringLiteral("hudWidth"),
                                  QStringLiteral("indicators"), QStringLiteral("liveDictation")};
  if (hud.contains(visual, Qt::CaseSensitive)) return WhatsNewVisualKind::Hud;
  if (visual == QLatin1String("lastWord")) return WhatsNewVisualKind::Shortcut;
  return WhatsNewVisualKind::None;
}

LastWordShortcutText WhatsNewVisuals::LastWordShortcut(const QString& label, const Strings& strings) {
  if (!label.isEmpty()) return {label, QStringLiteral(""), true};
  QStringList path;
  for (const char* key : {"settings.tab.autoKeyboard", "autoKeyboard.tab.layout", "autoKeyboard.section.more",
                          "autoKeyboard.convertSelection"}) {
    path.append(strings.get_Item(QString::fromLatin1(key)));
  }
  return {strings.get_Item(QStringLiteral("whatsNew.keyboard.notSet")), path.join(QStringLiteral(" → ")), false};
}
