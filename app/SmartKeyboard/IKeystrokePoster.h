#pragma once

#include <QtCore/QString>

// How the smart keyboard types its repairs into the application in front. The call answers the
// number of input records the system took; every keystroke is marked as the program's own.
class IKeystrokePoster {
 public:
  virtual ~IKeystrokePoster() = default;
  // The Backspaces and the text of one repair as a single batch, so that no key of the user's can
  // fall between them: either every record was taken or none was.
  virtual unsigned PostEdit(int backspaces, const QString& text) = 0;
};

// The system's keystrokes.
class SmartKeyboardKeystrokeSender final : public IKeystrokePoster {
 public:
  unsigned PostEdit(int backspaces, const QString& text) override;
};
