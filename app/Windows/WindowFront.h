#pragma once

class QWindow;

// Brings an ordinary window back to the user: restored when minimised, raised and activated. UI
// thread only.
namespace WindowFront {

void Restore(QWindow& window);

}  // namespace WindowFront
