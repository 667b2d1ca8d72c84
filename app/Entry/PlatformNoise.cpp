#include "Entry/PlatformNoise.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QtGlobal>

namespace PlatformNoise {

namespace {

// Never empty once installed: Qt answers its own default handler when none was set.
QtMessageHandler previous = nullptr;

void Filter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  static const QStringList notes{QStringLiteral("This plugin does not support propagateSizeHints()"),
                                 QStringLiteral("This plugin does not support raise()"),
                                 QStringLiteral("This plugin does not support grabbing the keyboard")};
  if (type == QtWarningMsg && notes.contains(message)) return;
  previous(type, context, message);
}

}  // namespace

void Install() { previous = qInstallMessageHandler(&Filter); }

}  // namespace PlatformNoise
