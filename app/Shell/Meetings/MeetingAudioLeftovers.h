#pragma once

#include <QtCore/QString>

#include "Foundation/Stores/MeetingStore.h"

// At start, mends what an earlier run left of the meetings' sound in `folder`: an M4A whose
// conversion was cut off goes; of a finished M4A beside its WAV, the file the record does not name
// goes (both stay when no record names either); every WAV left gets the header of its length.
// Nothing that is the only copy of a meeting's sound is deleted.
void TidyMeetingAudio(const MeetingStore& store, const QString& folder);
