#pragma once

#include <QtCore/QString>

#include "Foundation/Stores/MeetingStore.h"

// At start, mends what an earlier run left of the meetings' sound in `folder`, touching only files
// named by the id of a meeting whose record is there, and none of a meeting another copy of the
// program runs: an M4A whose conversion was cut off goes; of a finished M4A beside its WAV, the
// file the record does not name goes; a WAV that holds no sound
// goes unless the record names it; every other WAV of the program's layout gets the header of its
// length, and the record, when it names no sound, gets that WAV. Nothing that is the only copy of
// a meeting's sound is deleted, and no other program's file is changed, whatever its name.
void TidyMeetingAudio(const MeetingStore& store, const QString& folder);
