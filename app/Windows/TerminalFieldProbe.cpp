#include "Windows/TerminalFieldProbe.h"

#include <QtCore/QStringList>

bool TerminalFieldProbe::ClassMatches() const {
  if (!ClassName) return false;
  return ClassName->simplified().split(QChar(u' '), Qt::SkipEmptyParts).contains(QStringLiteral("xterm-helper-textarea"));
}

bool TerminalFieldProbe::LabelMatches() const {
  if (!Label) return false;
  const QString label = Label->trimmed().toLower();
  for (const QString& prefix : {QStringLiteral("terminal"), QStringLiteral("terminale"), QStringLiteral("терминал"),
                               QStringLiteral("термінал")}) {
    if (!label.startsWith(prefix)) continue;
    if (label.size() == prefix.size() || !label.at(prefix.size()).isLetter()) return true;
  }
  return false;
}
