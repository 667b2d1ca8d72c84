// Speaker labelling of a recording: what it says and answers when it cannot label.
#include <gtest/gtest.h>

#include <QtCore/QFile>

#include "Foundation/Stores/MeetingStore.h"
#include "Meetings/MeetingRecordedSpeakers.h"
#include "test_files.h"

namespace {

using namespace Qt::StringLiterals;
using SpeakersOutcome = MeetingRecordedSpeakers::Outcome;

// The three calls lift one obstacle at a time: no sound was ever attached, then the attached file
// is gone, then the sound is back but the model file does not exist. Each refusal adds one note.
TEST(MeetingRecordedSpeakersTest, WithoutSoundOrModelNothingIsLabelledAndTheNoteSaysWhy) {
  QTemporaryDir folder;
  const MeetingStore store(folder.filePath(u"recordings"_s));
  const QString id = store.Begin(u"t"_s, u"a"_s);
  store.AddLine(id, u"participants"_s, u"Добрый день"_s, 3, {}, {}, {}, std::nullopt);
  QStringList notes;
  const auto note = [&](const QString& line) { notes.append(line); };
  const QString model = folder.filePath(u"speaker.onnx"_s);

  // Sound and model are both missing here, yet the note speaks of the sound alone, so the sound is
  // looked at first.
  EXPECT_EQ(MeetingRecordedSpeakers::Label(id, &store, model, note), std::make_pair(SpeakersOutcome::Unavailable, 0));
  const QString wav = folder.filePath(u"audio/meeting.wav"_s);
  WriteBytes(wav, "RIFF");
  store.AttachAudio(id, wav, u"managed"_s);
  QFile::remove(wav);
  EXPECT_EQ(MeetingRecordedSpeakers::Label(id, &store, model, note).first, SpeakersOutcome::Unavailable) << "the audio was deleted";
  // The record still holds this path, so putting the file back is enough to move the refusal on to
  // the model.
  WriteBytes(wav, "RIFF");
  EXPECT_EQ(MeetingRecordedSpeakers::Label(id, &store, model, note).first, SpeakersOutcome::Unavailable);
  EXPECT_EQ(notes, (QStringList{u"разметка по записи: звука нет"_s, u"разметка по записи: звука нет"_s,
                                u"разметка по записи: модели отпечатков нет"_s}));

  // A missing store or note callback is the caller's mistake, so it throws instead of answering
  // Unavailable.
  EXPECT_THROW(MeetingRecordedSpeakers::Label(id, nullptr, model, note), std::invalid_argument);
  EXPECT_THROW(MeetingRecordedSpeakers::Label(id, &store, model, nullptr), std::invalid_argument);
}

}  // namespace
