/*
 * Strips "speaker" entries and fields unless both flags are true, working on copies so the
 * caller's data stays unchanged.
 */
#include "Meetings/MeetingSpeakersVisibility.h"

QStringList MeetingSpeakersVisibility::ShownDownloads(const QStringList& downloads, bool first, bool second) {
  if (first && second) return downloads;
  QStringList shown;
  for (const QString& id : downloads) {
    if (id != QLatin1String("speaker")) shown.append(id);
  }
  return shown;
}

nlohmann::json MeetingSpeakersVisibility::WithoutSpeakers(const nlohmann::json& lines, bool first, bool second) {
  nlohmann::json copy = lines;
  if ((first && second) || !copy.is_array()) return copy;
  for (nlohmann::json& line : copy) {
    // Erasing by key throws on a non-object and does nothing where the key is absent.
    if (line.is_object()) line.erase("speaker");
  }
  return copy;
}
