#pragma once

#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

// Every block of a settings page and what it holds: the items of cards, groups and stacks, both
// sides of a split line and a row's control, in page order.
inline QVariantList AllSettingsBlocks(const QVariantList& blocks) {
  QVariantList all;
  for (const QVariant& block : blocks) {
    const QVariantMap map = block.toMap();
    all.append(map);
    for (const char* part : {"items", "left", "right"}) {
      all.append(AllSettingsBlocks(map.value(QString::fromLatin1(part)).toList()));
    }
    if (map.contains(QStringLiteral("control"))) all.append(AllSettingsBlocks({map.value(QStringLiteral("control"))}));
  }
  return all;
}
