#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

#include "Foundation/Strings.h"

class QQuickItem;
class QQuickWindow;

// The question after a meeting whether to write its summary: a ten-second countdown to a start by
// itself, the preset, language and detail prefilled with the last choices, a stop for the
// countdown and a block for naming the speakers. The shell ticks it once a second and hears its
// answers. UI thread only.
class SummaryConfirmationWindow : public QObject {
  Q_OBJECT

 public:
  static constexpr int Width = 320;

  explicit SummaryConfirmationWindow(const Strings& strings, QObject* parent = nullptr);
  // The surface test runs' form: the Russian texts and the title "Pelkovox <title>".
  explicit SummaryConfirmationWindow(const QString& title, QObject* parent = nullptr);
  ~SummaryConfirmationWindow() override;

  // A named element ("Headline", "Countdown", "StopCountdown", "SpeakersBlock", "Presets",
  // "DetailLevels", "Decline", "Start", …); none for an unknown name.
  QQuickItem* Element(const QString& name) const;
  QQuickWindow& Window() { return *window_; }

  // The three choices from the core's lists and the prefilled values, then the countdown.
  void Fill();
  // The preset and the language as the core lists them, and the detail level; empty when none.
  QString ChosenPreset() const;
  QString ChosenLanguage() const;
  QString ChosenDetail() const;
  // One second less while not stopped, shown.
  void Tick();
  void ShowCountdown();
  void StopCountdownForTools();
  // Whether the stop button (or the shell) stopped the countdown: then nothing starts by itself.
  bool CountdownStopped() const { return stopped_; }
  void StartForTools();
  // "found" (with the count), "notFound", "detecting", "single", "failed" or "unavailable".
  void ShowSpeakers(const QString& state, int count);

  // Written by the shell before `Fill`.
  QString PrefilledPreset;
  QString PrefilledLanguage;
  QString PrefilledDetail;
  int Seconds = 10;

 Q_SIGNALS:
  void Declined();
  void Started();
  void SpeakersAsked();

 private Q_SLOTS:
  void OnDecline();
  void OnStart();
  void OnStop();

 private:
  QString Text(const char* key) const;

  Strings strings_;
  std::unique_ptr<QQuickWindow> window_;
  QQuickItem* root_ = nullptr;
  QStringList presets_;
  QStringList languages_;
  bool stopped_ = false;
};
