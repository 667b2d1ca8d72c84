#pragma once

#include <memory>

#include "Foundation/Strings.h"
#include "Shell/Dictation/RecognitionPreparation.h"

class RecognitionPreparationWindow;

// The program's preparation of a missing recognition model: the preparation window over the
// shared model installer, brought to the front when shown.
class WindowRecognitionPreparation final : public RecognitionPreparation {
 public:
  explicit WindowRecognitionPreparation(Strings strings);
  ~WindowRecognitionPreparation() override;

  void Show() override;
  QCoro::Task<bool> PrepareAsync() override;
  void Close() override;

  // A factory for the program's dictation, with the interface strings of the moment.
  static RecognitionPreparationFactory Factory();

 private:
  std::unique_ptr<RecognitionPreparationWindow> window_;
};
