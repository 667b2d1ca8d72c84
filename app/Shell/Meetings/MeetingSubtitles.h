#pragma once

#include <memory>

#include "Shell/Meetings/MeetingControl.h"

class SubtitleControl;

// A meeting and the subtitles share one window and one translation: a starting meeting takes the
// subtitles over in meeting mode, its lines and status reach their window, their stop and close end
// it, their translation target is the one its lines are translated into, and their status line
// tells when a line's translation failed.
namespace MeetingSubtitles {

// Before the meeting control is made: its lines are translated with the subtitles' function into
// the target the subtitles show, and its view is drawn again when the subtitles' look changes.
void ShareTranslation(MeetingControl::Wiring& wiring, const std::shared_ptr<SubtitleControl>& subtitles);
// Both live for the program; the connections end with either.
void Join(MeetingControl& meetings, SubtitleControl& subtitles);

}  // namespace MeetingSubtitles
