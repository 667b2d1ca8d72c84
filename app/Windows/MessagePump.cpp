/*
 * Empties the calling thread's message queue without waiting: PeekMessageW returns at once when
 * nothing is left, where GetMessageW would block.
 */
#include "Windows/MessagePump.h"

#include "Windows/Win32/NativeMethods.h"

namespace MessagePump {

int PumpOnce() {
  int count = 0;
  MSG message{};
  while (NativeMethods::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    NativeMethods::TranslateMessage(&message);
    NativeMethods::DispatchMessageW(&message);
    ++count;
  }
  return count;
}

}  // namespace MessagePump
