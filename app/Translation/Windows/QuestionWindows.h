#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <optional>

#include "Foundation/Strings.h"

class QWindow;

// A modal yes/no question over its owner window: the title as headline, the message line only
// when not empty, the confirm button and a cancel button. Closing the question is a no.
class ConfirmWindow {
 public:
  ConfirmWindow() = delete;
  static QCoro::Task<bool> AskAsync(QWindow* owner, const Strings& strings, QString title, QString message,
                                    QString confirmText);
};

// A modal question for a name over its owner window; the name trimmed, or none when cancelled,
// closed or blank.
class AskNameWindow {
 public:
  AskNameWindow() = delete;
  static QCoro::Task<std::optional<QString>> AskAsync(QWindow* owner, QString title, QString confirmText,
                                                      QString cancelText);
};
