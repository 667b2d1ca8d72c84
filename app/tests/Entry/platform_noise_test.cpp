// The message filter: the platform's notes that it passes no size hints, raise or keyboard grab
// on are dropped; every other message, the same text as another kind included, reaches the handler that
// was in place.
#include <gtest/gtest.h>

#include <QtCore/QStringList>
#include <QtCore/QtGlobal>

#include "Entry/PlatformNoise.h"

namespace {

QStringList heard;

void Recorder(QtMsgType, const QMessageLogContext&, const QString& message) { heard.append(message); }

TEST(PlatformNoise, DropsThePlatformsNotesAndPassesTheRest) {
  const QtMessageHandler before = qInstallMessageHandler(&Recorder);
  PlatformNoise::Install();
  qWarning("This plugin does not support propagateSizeHints()");
  qWarning("This plugin does not support raise()");
  qWarning("This plugin does not support grabbing the keyboard");
  qWarning("QML Text: Binding loop detected");
  qCritical("This plugin does not support raise()");
  qInstallMessageHandler(before);
  EXPECT_EQ(heard, (QStringList{QStringLiteral("QML Text: Binding loop detected"), QStringLiteral("This plugin does not support raise()")}));
}

}  // namespace
