#pragma once

#include <memory>

#include "Shell/ShellFeatures.h"

// Windows that hand every call to the windows they wrap; a feature that takes over some of them
// derives from it and overrides those.
class ShellWindowsRelay : public ShellWindows {
 public:
  explicit ShellWindowsRelay(std::shared_ptr<ShellWindows> inner) : inner_(std::move(inner)) {}
  void OpenDemo() override { inner_->OpenDemo(); }
  void OpenSignIn() override { inner_->OpenSignIn(); }
  void OpenMyReports(std::optional<std::int64_t> report) override { inner_->OpenMyReports(report); }
  void NewBugReport() override { inner_->NewBugReport(); }
  void SuggestFeature(bool fromMenu) override { inner_->SuggestFeature(fromMenu); }
  void ReportLastDictation(bool fromMenu) override { inner_->ReportLastDictation(fromMenu); }
  void OpenHistory(const QString& meetingId, const QString& tab) override { inner_->OpenHistory(meetingId, tab); }
  void OpenStartupProblems() override { inner_->OpenStartupProblems(); }
  void OpenKeyboardReport(bool fromMenu) override { inner_->OpenKeyboardReport(fromMenu); }
  void MakeHud() override { inner_->MakeHud(); }
  void CloseHud() override { inner_->CloseHud(); }
  void ShowLevel(double level) override { inner_->ShowLevel(level); }
  void Relanguage() override { inner_->Relanguage(); }
  void ShowFirstRun() override { inner_->ShowFirstRun(); }
  void ReopenFirstRun() override { inner_->ReopenFirstRun(); }
  void CheckStartupProblems() override { inner_->CheckStartupProblems(); }
  void CloseForExit() override { inner_->CloseForExit(); }
  void WireAccountSettings(ShellSettingsWindow& window) override { inner_->WireAccountSettings(window); }
  bool FirstRunOpen() const override { return inner_->FirstRunOpen(); }
  void MarkFirstRunRestarting() override { inner_->MarkFirstRunRestarting(); }
  bool TakesPasteLast(bool fromMenu) override { return inner_->TakesPasteLast(fromMenu); }

 protected:
  ShellWindows& Inner() const { return *inner_; }

 private:
  std::shared_ptr<ShellWindows> inner_;
};
