/*
 * Stores an audio source as a small JSON object and later finds it among the present sources. The
 * kind of object decides how the search compares and whether an unmatched memory may be dropped,
 * and an application takes precedence in both. The stored name plays no part in matching.
 */
#include "Foundation/RememberedSource.h"

namespace RememberedSource {

namespace {

// The text under `key` of the object under `kind`, when both are there.
std::optional<QString> Remembered(const nlohmann::json& memory, const char* kind, const char* key) {
  const auto object = memory.find(kind);
  if (object == memory.end() || !object->is_object()) return std::nullopt;
  const auto value = object->find(key);
  if (value == object->end() || !value->is_string()) return std::nullopt;
  return QString::fromStdString(value->get<std::string>());
}

// The memory names an application: that kind is read first wherever both are present.
bool NamesApplication(const nlohmann::json& memory) {
  return memory.is_object() && memory.contains("application") && memory["application"].is_object();
}

}  // namespace

nlohmann::json Encode(const AudioSource& source) {
  if (const auto* application = source.AsApplication()) {
    // The key says "bundlePath", but the value is the executable's path, which Match compares;
    // renaming the key would lose memories already saved.
    return {{"application",
             {{"bundlePath", application->ExecutablePath.toStdString()}, {"name", source.Name().toStdString()}}}};
  }
  const auto* device = source.AsInputDevice();
  return {{"inputDevice", {{"uid", device->Id.toStdString()}, {"name", source.Name().toStdString()}}}};
}

std::optional<AudioSource> Match(const nlohmann::json& memory, const std::vector<AudioSource>& present) {
  if (!memory.is_object()) return std::nullopt;
  if (NamesApplication(memory)) {
    const auto bundlePath = Remembered(memory, "application", "bundlePath");
    // An application entry without a usable path matches nothing; the search does not fall back to
    // an "inputDevice" entry beside it.
    if (!bundlePath) return std::nullopt;
    for (const auto& source : present) {
      const auto* application = source.AsApplication();
      if (application != nullptr && application->ExecutablePath.compare(*bundlePath, Qt::CaseInsensitive) == 0) {
        return source;
      }
    }
    return std::nullopt;
  }
  const auto uid = Remembered(memory, "inputDevice", "uid");
  if (!uid) return std::nullopt;
  for (const auto& source : present) {
    // AsInputDevice gives null for sources of the other kind, so those are passed over.
    const auto* device = source.AsInputDevice();
    if (device != nullptr && device->Id == *uid) return source;
  }
  return std::nullopt;
}

bool ForgetWhenAbsent(const nlohmann::json& memory) {
  // A memory that is no object, or has neither kind, also gives false, so only a device entry is
  // ever reported for dropping.
  if (!memory.is_object() || NamesApplication(memory)) return false;
  const auto device = memory.find("inputDevice");
  return device != memory.end() && device->is_object();
}

}  // namespace RememberedSource
