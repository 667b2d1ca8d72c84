/*
 * Puts the capture tail and quiet-microphone questions to the core and reads back timings and
 * verdicts. Both checks turn their frames into JSON through Loudness, and the thresholds behind
 * the verdicts are not applied here. Nothing is remembered between calls except the entry cells,
 * so the caller passes the full run of frames each time.
 */
#include "Foundation/CoreBridge/DictationAudio.h"

namespace CoreBridge {

namespace {

// Each frame keeps its place, with null for one without a value: -30.5, none, -42 becomes
// [-30.5,null,-42]. Dropping the empty frames would shift the later ones in time. No frames give
// an empty array.
Json Loudness(const FrameLoudness& frames) {
  Json array = Json::array();
  for (const auto& frame : frames) array.push_back(frame ? Json(*frame) : Json());
  return array;
}

}  // namespace

char* pelko_capture_tail_constants() {
  static EntryCell cell("pelko_capture_tail_constants");
  return cell.Call();
}

char* pelko_capture_tail_is_speaking(const std::string& request) {
  static EntryCell cell("pelko_capture_tail_is_speaking");
  return cell.Call(request);
}

char* pelko_quiet_mic_constants() {
  static EntryCell cell("pelko_quiet_mic_constants");
  return cell.Call();
}

char* pelko_quiet_mic_check(const std::string& request) {
  static EntryCell cell("pelko_quiet_mic_check");
  return cell.Call(request);
}

CaptureTailConstantsRecord CaptureTailConstants() {
  const QString entry = QStringLiteral("pelko_capture_tail_constants");
  const Json answer = Answer(pelko_capture_tail_constants(), entry, {});
  CaptureTailConstantsRecord record;
  record.GraceSeconds = Required<double>(answer, "graceSeconds", entry, {});
  record.ExtraMaxSeconds = Required<double>(answer, "extraMaxSeconds", entry, {});
  record.SilenceSeconds = Required<double>(answer, "silenceSeconds", entry, {});
  record.FrameSeconds = Required<double>(answer, "frameSeconds", entry, {});
  return record;
}

bool CaptureTailIsSpeaking(const FrameLoudness& frames) {
  const QString entry = QStringLiteral("pelko_capture_tail_is_speaking");
  // The member is called "frames" here but "frameDecibels" in the quiet-microphone request, though
  // both hold the same kind of array.
  const std::string request = Written(Request{{"frames", Loudness(frames)}});
  return Required<bool>(Answer(pelko_capture_tail_is_speaking(request), entry, request), "speaking", entry, request);
}

QuietMicConstantsRecord QuietMicConstants() {
  const QString entry = QStringLiteral("pelko_quiet_mic_constants");
  const Json answer = Answer(pelko_quiet_mic_constants(), entry, {});
  QuietMicConstantsRecord record;
  record.WindowSeconds = Required<double>(answer, "windowSeconds", entry, {});
  record.FrameSeconds = Required<double>(answer, "frameSeconds", entry, {});
  return record;
}

QuietMicVerdict QuietMicCheck(const FrameLoudness& frameDecibels) {
  const QString entry = QStringLiteral("pelko_quiet_mic_check");
  const std::string request = Written(Request{{"frameDecibels", Loudness(frameDecibels)}});
  const Json answer = Answer(pelko_quiet_mic_check(request), entry, request);
  QuietMicVerdict verdict;
  verdict.Quiet = Required<bool>(answer, "quiet", entry, request);
  // Stays optional because 0 is a real decibel level and could not stand for a missing
  // measurement.
  verdict.LoudnessDecibels = detail::Field<double>(answer, "loudnessDecibels", entry, request);
  return verdict;
}

}  // namespace CoreBridge
