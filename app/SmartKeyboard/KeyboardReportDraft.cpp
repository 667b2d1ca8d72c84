#include "Windows/KeyboardReportDraft.h"

#include <QtCore/QStringList>

namespace KeyboardReportDraft {

QString Text(const QString& context, const std::optional<Fix>& fix) {
  QString described = context;
  if (fix) described.append(QStringLiteral(" => ")).append(fix->Typed).append(QStringLiteral(" → ")).append(fix->Became);
  return QStringList{QStringLiteral("Bug of the Smart Keyboard"), QString(), described, QStringLiteral("Should be ")}.join(
      QLatin1Char('\n'));
}

}  // namespace KeyboardReportDraft
