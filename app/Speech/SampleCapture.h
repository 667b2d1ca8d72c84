#pragma once

#include <exception>
#include <functional>
#include <vector>

// What every capture of sound offers: mono 32-bit float samples at 16 kHz, one new array per call
// on the capture's own thread, and the failure that ends a capture which can no longer deliver
// (a device that went away).
class SampleCapture {
 public:
  using OnSamples = std::function<void(std::vector<float>)>;
  using OnFailed = std::function<void(std::exception_ptr)>;

  virtual ~SampleCapture() = default;
  virtual void Start(OnSamples onSamples, OnFailed onFailed) = 0;
  // Stops the device capture underneath; the object stays usable for reading what it kept.
  virtual void Stop() = 0;
};
