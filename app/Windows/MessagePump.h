#pragma once

namespace MessagePump {

// Dispatches every message waiting for the calling thread; answers how many there were.
int PumpOnce();

}  // namespace MessagePump
