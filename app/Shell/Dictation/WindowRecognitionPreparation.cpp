/*
 * Adapts the recognition model's preparation window to the dictation's preparation interface:
 * calls are forwarded to the window, and its signals come back through the Trouble and Closed
 * callbacks.
 */
#include "Shell/Dictation/WindowRecognitionPreparation.h"

#include <QtQuick/QQuickWindow>

#include "Foundation/AppLog.h"
#include "Shell/AppShell.h"
#include "Speech/RecognitionModelInstaller.h"
#include "Speech/RecognitionPreparationWindow.h"

WindowRecognitionPreparation::WindowRecognitionPreparation(Strings strings)
    : window_(std::make_unique<RecognitionPreparationWindow>(std::move(strings), RecognitionModelInstaller::Shared())) {
  // The callbacks are looked up when the signal arrives, so they may be set after construction,
  // and an unset one is skipped. The window is the context object and belongs to this one.
  QObject::connect(window_.get(), &RecognitionPreparationWindow::Trouble, window_.get(),
                   [this](const std::exception_ptr& failure) {
                     if (Trouble) Trouble(AppLog::Loggable(failure));
                   });
  QObject::connect(&window_->Window(), &QWindow::visibleChanged, window_.get(), [this](bool visible) {
    if (!visible && Closed) Closed();
  });
}

// Defined here because destroying the unique_ptr needs the window's complete type, which the
// header only declares.
WindowRecognitionPreparation::~WindowRecognitionPreparation() = default;

void WindowRecognitionPreparation::Show() {
  window_->Open();
  window_->Window().raise();
  window_->Window().requestActivate();
}

QCoro::Task<bool> WindowRecognitionPreparation::PrepareAsync() { return window_->PrepareAsync(); }

void WindowRecognitionPreparation::Close() { window_->Window().close(); }

RecognitionPreparationFactory WindowRecognitionPreparation::Factory() {
  return [] { return std::make_shared<WindowRecognitionPreparation>(AppShell::InterfaceStrings()); };
}
