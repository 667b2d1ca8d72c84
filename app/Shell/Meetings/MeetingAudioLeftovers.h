#pragma once

#include <QtCore/QString>

#include "Foundation/Stores/MeetingStore.h"

// At start, mends what an earlier run left of the meetings' sound in `folder`, touching only files
// named by meeting ids: an M4A whose conversion was cut off goes; of a finished M4A beside its WAV,
// the file the record does not name goes (without any record, the M4A goes when the WAV holds the
// sound; both stay when a record names neither); a WAV of the program's own that holds no sound
// goes unless a record names it; every other WAV of the program's own gets the header of its
// length. Nothing that is the only copy of a meeting's sound is deleted, and no other program's
// file is changed.
void TidyMeetingAudio(const MeetingStore& store, const QString& folder);
