#pragma once

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtQuick/QQuickWindow>

#include <memory>
#include <stdexcept>

#include "Dictation/DictationSession.h"
#include "Windows/WindowsTextInserter.h"

// A dictation session that hears nothing: it has no microphone, and no model in `folder`; the
// tests hand its runs their texts themselves.
inline std::unique_ptr<DictationSession> SilentSession(WindowsTextInserter& inserter, const QString& folder) {
  DictationSession::Collaborators with;
  with.OpenCapture = []() -> std::shared_ptr<SampleCapture> { throw std::runtime_error("no microphone"); };
  with.Inserter = &inserter;
  with.ModelFolder = [folder] { return folder + QStringLiteral("/no-model"); };
  return std::make_unique<DictationSession>(std::move(with));
}

// The window's drawing as "subtitle-snapshots/<name>.png" beside the tests.
inline void SubtitleSnapshot(QQuickWindow& window, const QString& name) {
  window.show();
  QCoreApplication::processEvents();
  const QImage image = window.grabWindow();
  ASSERT_FALSE(image.isNull());
  const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/subtitle-snapshots");
  QDir().mkpath(folder);
  EXPECT_TRUE(image.save(folder + QStringLiteral("/") + name + QStringLiteral(".png")));
}
