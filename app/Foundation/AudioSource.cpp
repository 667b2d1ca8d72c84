/*
 * Reads a source's display name from whichever kind it holds.
 */
#include "Foundation/AudioSource.h"

const QString& AudioSource::Name() const {
  if (const auto* device = AsInputDevice()) return device->DeviceName;
  return std::get<Application>(value_).ApplicationName;
}
