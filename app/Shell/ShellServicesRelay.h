#pragma once

#include <memory>

#include "Shell/ShellFeatures.h"

// Services that hand every call to the services they wrap; a feature that takes over some of them
// derives from it and overrides those.
class ShellServicesRelay : public ShellServices {
 public:
  explicit ShellServicesRelay(std::shared_ptr<ShellServices> inner) : inner_(std::move(inner)) {}
  void StartUsage() override { inner_->StartUsage(); }
  void StartSmartKeyboard() override { inner_->StartSmartKeyboard(); }
  void WarmTranslator() override { inner_->WarmTranslator(); }
  void StartUpdateWatches() override { inner_->StartUpdateWatches(); }
  void OfferSelfUpdateIfReady() override { inner_->OfferSelfUpdateIfReady(); }
  void CheckModelUpdate() override { inner_->CheckModelUpdate(); }
  void InstallModelUpdate(const QString& revision) override { inner_->InstallModelUpdate(revision); }
  void ReconcileRecognitionTier() override { inner_->ReconcileRecognitionTier(); }
  void StartReports() override { inner_->StartReports(); }
  void CancelBoardWork() override { inner_->CancelBoardWork(); }
  void HuntAccountChanged() override { inner_->HuntAccountChanged(); }
  bool SmartKeyboardOffered() const override { return inner_->SmartKeyboardOffered(); }
  std::optional<bool> SmartKeyboardWatching() const override { return inner_->SmartKeyboardWatching(); }
  std::optional<int> SmartKeyboardUndoModifier() const override { return inner_->SmartKeyboardUndoModifier(); }
  std::optional<CoreBridge::HuntMenuState> HuntState() const override { return inner_->HuntState(); }
  bool HotkeyWarning() const override { return inner_->HotkeyWarning(); }
  bool PermissionsWarning() const override { return inner_->PermissionsWarning(); }
  void ToggleHover() override { inner_->ToggleHover(); }
  void CancelPendingHover() override { inner_->CancelPendingHover(); }
  void RelanguageHover() override { inner_->RelanguageHover(); }
  void TranslateUnderCursor() override { inner_->TranslateUnderCursor(); }
  void StartPromptDictation() override { inner_->StartPromptDictation(); }
  void HoverHeld() override { inner_->HoverHeld(); }
  void HoverReleased() override { inner_->HoverReleased(); }
  void ToggleSmartKeyboard() override { inner_->ToggleSmartKeyboard(); }
  void UndoSmartKeyboard() override { inner_->UndoSmartKeyboard(); }
  void ConvertSmartKeyboardSelection() override { inner_->ConvertSmartKeyboardSelection(); }
  void RefreshSmartKeyboard() override { inner_->RefreshSmartKeyboard(); }
  void RegisterSmartKeyboardHotkeys() override { inner_->RegisterSmartKeyboardHotkeys(); }
  void ExternalInsertHappened() override { inner_->ExternalInsertHappened(); }
  void StopForExit() override { inner_->StopForExit(); }
  void ReleaseLocalModels() override { inner_->ReleaseLocalModels(); }
  void SendUsageFinal(CancellationToken cancellation) override { inner_->SendUsageFinal(std::move(cancellation)); }
  void DisposeTranslatorAndKeyboard() override { inner_->DisposeTranslatorAndKeyboard(); }
  void DisposeReports() override { inner_->DisposeReports(); }

 protected:
  ShellServices& Inner() const { return *inner_; }

 private:
  std::shared_ptr<ShellServices> inner_;
};
