#pragma once

#include <QCoro/QCoroTask>

#include "Foundation/Strings.h"
#include "Look/YesNoQuestion.h"
#include "Web/AppUpdater.h"

// The question whether to install an offered build now: true for "install", false for "later" or
// for closing the window.
class SelfUpdateWindow : public YesNoQuestion {
  Q_OBJECT
 public:
  SelfUpdateWindow(const Strings& strings, const UpdateOffer& offer);

  // Shows the question so that it is seen and answers once the window has closed.
  static QCoro::Task<bool> Ask(Strings strings, UpdateOffer offer);
};
