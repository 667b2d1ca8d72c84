/*
 * Keeps one process-wide factory of network managers behind a lock, and makes plain Qt managers
 * while none is set.
 */
#include "Foundation/Network/NetworkTransport.h"

#include <mutex>
#include <utility>

namespace NetworkTransport {
namespace {

std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}

Factory& Current() {
  static Factory factory;
  return factory;
}

}  // namespace

std::unique_ptr<QNetworkAccessManager> NewManager() {
  Factory factory;
  {
    // Copied under the lock but called outside it, since a factory that calls Route would
    // otherwise deadlock.
    std::lock_guard guard(Lock());
    factory = Current();
  }
  return factory ? factory() : std::make_unique<QNetworkAccessManager>();
}

Factory Route(Factory factory) {
  std::lock_guard guard(Lock());
  return std::exchange(Current(), std::move(factory));
}

}  // namespace NetworkTransport
