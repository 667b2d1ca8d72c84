#pragma once

#include <QtCore/QStringList>

#include <nlohmann/json.hpp>

// Whether speaker data is shown at all: the speaker model among the offered downloads, and the
// speaker numbers of lines that are copied or exported. Both values must be true to show them.
class MeetingSpeakersVisibility {
 public:
  MeetingSpeakersVisibility() = delete;

  // Every download id when both values are true; otherwise all but "speaker", in their order.
  static QStringList ShownDownloads(const QStringList& downloads, bool first, bool second);
  // A copy of the lines; unless both values are true every object in it has lost its "speaker".
  static nlohmann::json WithoutSpeakers(const nlohmann::json& lines, bool first, bool second);
};
