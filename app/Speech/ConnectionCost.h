#pragma once

// Whether the current network connection costs nothing extra, so that the program may start a
// download on its own.
class ConnectionCost {
 public:
  // True only when the system reports the connection as unrestricted and nothing more (not
  // roaming, congested or near its data limit); false when it is metered or cannot be read.
  static bool Unrestricted();
  // The default permission for automatic downloads: Unrestricted().
  static bool AllowsAutomaticDownloads();
};
