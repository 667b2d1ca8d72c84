/*
 * Hands the C bridge out-of-range numbers, malformed hot-terms files and unsuitable models, and
 * expects a refusal, meaning a null handle, a null text or a zero count. A case is a label with a
 * predicate that opens what it needs, tries the bad value, closes the handle and returns true on
 * refusal. The shared runner evaluates the predicate in a child process and turns its answer into
 * an exit code, so a crash, a hang and a wrongly accepted value all fail that one case. The last
 * test works the other way: it runs in the test process and checks that values at the edge of the
 * permitted ranges still work.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

#include "fixtures.h"
#include "pelko_sherpa.h"

namespace pelko::sherpa::test {
namespace {

// Used as a rate and as a window size, where 32-bit arithmetic on the value would easily overflow.
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

// Each call runs in a child process: a value the bridge lets through may end the process or
// never return (the alarm ends a child that hangs), and neither may take the test binary down.
struct Case {
  const char* name;
  // True means refused. It runs in the child, so nothing it changes in memory reaches the parent
  // or the next case.
  std::function<bool()> refused;
};

void expect_refused_and_alive(const std::vector<Case>& cases) {
  // In this style the child starts the test binary afresh and runs up to its own case, instead of
  // going on from a fork of a process that may already have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Exit code 0 is a refusal and 1 an accepted value; a crash or the alarm ends the child by a
    // signal, which is no exit code at all and fails too. _Exit skips static destructors and exit
    // handlers, so they cannot change the outcome. EXPECT rather than ASSERT lets the remaining
    // cases run after a failure.
    EXPECT_EXIT((alarm(60), std::_Exit(c.refused() ? 0 : 1)), testing::ExitedWithCode(0), "");
  }
}

void* open_toy(const char* hot_terms = nullptr) {
  return pelko_sherpa_open_with_terms(fixture("encoder.onnx").c_str(), fixture("decoder.onnx").c_str(),
                                      fixture("joiner.onnx").c_str(), fixture("tokens.txt").c_str(), 1,
                                      hot_terms, 1.5f);
}

// Tries one rate on the three recognition calls, each with its own sign of refusal. Handle,
// samples and count are good, which leaves the rate as the reason to refuse.
bool recognizer_refuses_rate(int32_t rate) {
  void* recognizer = open_toy();
  std::vector<float> audio = tone(0.5);
  const auto count = static_cast<int32_t>(audio.size());
  float times[4];
  // Starts at -1 so that the later check for 0 proves the refusing call wrote the count.
  int32_t tokens = -1;
  // A recogniser that fails to open yields false, so a broken fixture is not mistaken for a
  // refused rate.
  const bool refused = recognizer != nullptr &&
                       pelko_sherpa_recognize(recognizer, audio.data(), count, rate) == nullptr &&
                       pelko_sherpa_tokens(recognizer, audio.data(), count, rate, times, 4, &tokens) == nullptr &&
                       tokens == 0 &&
                       pelko_sherpa_timestamps(recognizer, audio.data(), count, rate, times, 4) == 0;
  pelko_sherpa_close(recognizer);
  return refused;
}

bool extractor_refuses_rate(int32_t rate) {
  void* extractor = pelko_speaker_open(fixture("speaker.onnx").c_str(), 1);
  std::vector<float> voice = tone(1.0);
  float embedding[8];
  const bool refused = extractor != nullptr &&
                       pelko_speaker_embedding(extractor, voice.data(), static_cast<int32_t>(voice.size()), rate,
                                               embedding, 8) == 0;
  pelko_speaker_close(extractor);
  return refused;
}

// True only if both detector models refuse the combination; the first one that opens settles the
// answer as false.
bool detector_refuses(int32_t window_size, int32_t sample_rate, float buffer_seconds) {
  for (const char* model : {"silero_vad_legacy.onnx", "silero_vad_v5.onnx"}) {
    void* detector = pelko_vad_open(fixture(model).c_str(), 0.5f, 0.5f, 0.25f, 20.0f, window_size,
                                    sample_rate, buffer_seconds);
    if (detector != nullptr) {
      // The answer is false by now. Feeding a tone puts the accepted value to work, so a crash or
      // hang it causes shows in how the child ends.
      std::vector<float> audio = tone(1.0);
      pelko_vad_accept(detector, audio.data(), static_cast<int32_t>(audio.size()));
      pelko_vad_close(detector);
      return false;
    }
  }
  return true;
}

// Opens the toy recogniser over a hot-terms file holding `lines`. The file is the process's own:
// ctest runs this file's tests side by side, and a shared name let one read another's terms.
bool hot_terms_refused(const std::string& lines) {
  const std::string path = testing::TempDir() + "hot_terms_case_" + std::to_string(getpid()) + ".txt";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // recogniser opens it.
  std::ofstream(path, std::ios::binary) << lines;
  void* recognizer = open_toy(path.c_str());
  std::remove(path.c_str());
  pelko_sherpa_close(recognizer);
  return recognizer == nullptr;
}

// The rates 7999 and 192001 lie one step outside the range whose ends, 8000 and 192000, the last
// test accepts. Detector cases spoil one argument at a time around window 512, kRate and 60 s. NaN
// needs its own case because it compares false with any bound, so a check for "too small or too
// large" would let it pass.
TEST(HostileArguments, AreRefusedBeforeTheEngineSeesThem) {
  // One bad line refuses the whole hot-terms file, even after a good one, as with "hello :)"
  // below. In "l\xc3(lo" the byte C3 opens a two-byte UTF-8 sequence that "(" cannot continue.
  expect_refused_and_alive({
      {"recognition at 0 Hz", [] { return recognizer_refuses_rate(0); }},
      {"recognition at 1 Hz", [] { return recognizer_refuses_rate(1); }},
      {"recognition at -16000 Hz", [] { return recognizer_refuses_rate(-16000); }},
      {"recognition at 7999 Hz", [] { return recognizer_refuses_rate(7999); }},
      {"recognition at 192001 Hz", [] { return recognizer_refuses_rate(192001); }},
      {"recognition at INT32_MAX Hz", [] { return recognizer_refuses_rate(kIntMax); }},
      {"embedding at 0 Hz", [] { return extractor_refuses_rate(0); }},
      {"embedding at -16000 Hz", [] { return extractor_refuses_rate(-16000); }},
      {"embedding at INT32_MAX Hz", [] { return extractor_refuses_rate(kIntMax); }},
      {"detector window -512", [] { return detector_refuses(-512, kRate, 60.0f); }},
      {"detector window 1024", [] { return detector_refuses(1024, kRate, 60.0f); }},
      {"detector window INT32_MAX", [] { return detector_refuses(kIntMax, kRate, 60.0f); }},
      {"detector at -16000 Hz", [] { return detector_refuses(512, -16000, 60.0f); }},
      {"detector at 8000 Hz", [] { return detector_refuses(512, 8000, 60.0f); }},
      {"detector buffer 0 s", [] { return detector_refuses(512, kRate, 0.0f); }},
      {"detector buffer -1 s", [] { return detector_refuses(512, kRate, -1.0f); }},
      {"detector buffer 1e9 s", [] { return detector_refuses(512, kRate, 1e9f); }},
      {"detector buffer NaN", [] { return detector_refuses(512, kRate, std::nanf("")); }},
      {"hot term with a score that is no number", [] { return hot_terms_refused("▁he llo\nhello :)\n"); }},
      {"hot term starting with invalid UTF-8", [] { return hot_terms_refused("\xff\xfe llo\n"); }},
      {"hot term with invalid UTF-8 inside", [] { return hot_terms_refused("▁he l\xc3(lo\n"); }},
      {"hot term with a lone colon", [] { return hot_terms_refused("▁he :\n"); }},
      {"hot term with a colon inside a word", [] { return hot_terms_refused("▁wor ld\n12:30\n"); }},
      {"hot term with a score glued to it", [] { return hot_terms_refused("▁he:3\n"); }},
      {"hot term with words after its score", [] { return hot_terms_refused("▁he :2 llo\n"); }},
  });
}

// The token file is good, so a refusal comes from the three models. Closing is done without a null
// check, as the bridge's close takes null.
bool recognizer_refuses(const std::string& encoder, const std::string& decoder, const std::string& joiner) {
  void* recognizer = pelko_sherpa_open(encoder.c_str(), decoder.c_str(), joiner.c_str(), fixture("tokens.txt").c_str(), 1);
  pelko_sherpa_close(recognizer);
  return recognizer == nullptr;
}

// Whether the recogniser refuses a copy of the toy encoder with its bytes changed by `change`. The
// copy is made, named and removed by the process that tries it: each case runs in a child of its
// own, which ends before the test's body would reach anything after it.
bool recognizer_refuses_changed_encoder(const std::function<void(std::string&)>& change) {
  std::ifstream source(fixture("encoder.onnx"), std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::string bytes((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
  change(bytes);
  const std::string path = testing::TempDir() + "changed_encoder_" + std::to_string(getpid()) + ".onnx";
  std::ofstream(path, std::ios::binary) << bytes;
  const bool refused = recognizer_refuses(path, fixture("decoder.onnx"), fixture("joiner.onnx"));
  std::remove(path.c_str());
  return refused;
}

// Uses the window and rate with which the last test opens a detector, so the model is what gets
// refused.
bool detector_refuses_model(const std::string& model) {
  void* detector = pelko_vad_open(model.c_str(), 0.5f, 0.5f, 0.25f, 20.0f, 512, kRate, 60.0f);
  pelko_vad_close(detector);
  return detector == nullptr;
}

bool extractor_refuses_model(const std::string& model) {
  void* extractor = pelko_speaker_open(model.c_str(), 1);
  pelko_speaker_close(extractor);
  return extractor == nullptr;
}

// Covers models given in the wrong role and encoders with damaged bytes. The speaker and detector
// files do open in their proper roles in other tests here, so it is the role that gets them
// refused.
TEST(HostileArguments, ModelsTheEngineCannotTakeAreRefused) {
  const std::string encoder = fixture("encoder.onnx");
  const std::string decoder = fixture("decoder.onnx");
  const std::string joiner = fixture("joiner.onnx");
  const std::string speaker = fixture("speaker.onnx");
  const std::string detector = fixture("silero_vad_v5.onnx");
  // Integer division: 1001 bytes would leave the first 500.
  const auto cut = [](std::string& bytes) { bytes.resize(bytes.size() / 2); };
  // Overwrites bytes 1 to 64 and leaves byte 0 and the length as they were, so the damage is in
  // the content and not in the size.
  const auto junk = [](std::string& bytes) { bytes.replace(1, 64, 64, '\xff'); };
  // Both words have 10 letters, so the length prefixes in the ONNX file stay right and the model
  // still parses, but without the expected key. If the word were absent, replace would throw and
  // the case would fail instead of trying an unchanged encoder.
  const auto untyped = [](std::string& bytes) { bytes.replace(bytes.find("model_type"), 10, "model_kind"); };
  expect_refused_and_alive({
      {"a speaker model as the encoder", [&] { return recognizer_refuses(speaker, decoder, joiner); }},
      {"an encoder without its model type", [&] { return recognizer_refuses_changed_encoder(untyped); }},
      {"the decoder and the joiner swapped", [&] { return recognizer_refuses(encoder, joiner, decoder); }},
      {"the encoder as the joiner", [&] { return recognizer_refuses(encoder, decoder, encoder); }},
      {"an encoder cut at half", [&] { return recognizer_refuses_changed_encoder(cut); }},
      {"an encoder with junk after its first byte", [&] { return recognizer_refuses_changed_encoder(junk); }},
      {"the encoder as the detector", [&] { return detector_refuses_model(encoder); }},
      {"a speaker model as the detector", [&] { return detector_refuses_model(speaker); }},
      {"the detector as the speaker model", [&] { return extractor_refuses_model(detector); }},
      {"the encoder as the speaker model", [&] { return extractor_refuses_model(encoder); }},
  });
}

// Guards against checks that are too strict. It needs no child process, since these values are
// meant to work.
TEST(HostileArguments, TheBoundsThemselvesAreAccepted) {
  for (int32_t rate : {8000, kRate, 192000}) {
    SCOPED_TRACE(rate);
    void* recognizer = open_toy();
    std::vector<float> audio = tone(0.5);
    char* text = pelko_sherpa_recognize(recognizer, audio.data(), static_cast<int32_t>(audio.size()), rate);
    EXPECT_NE(text, nullptr);
    pelko_sherpa_free_string(text);
    pelko_sherpa_close(recognizer);
  }
  for (float buffer : {0.01f, 600.0f}) {
    void* detector = pelko_vad_open(fixture("silero_vad_v5.onnx").c_str(), 0.5f, 0.5f, 0.25f, 20.0f, 512, kRate, buffer);
    EXPECT_NE(detector, nullptr) << buffer;
    pelko_vad_close(detector);
  }
  // The score is optional. The second text packs in a blank line, leading spaces, a tab before the
  // score, a negative number with an exponent, trailing spaces and a carriage return.
  for (const char* lines : {"▁he llo\n▁wor ld :2.5\n", "\n  ▁he\t:-1e-2  \r\n", ""}) {
    SCOPED_TRACE(lines);
    EXPECT_FALSE(hot_terms_refused(lines));
  }
}

}  // namespace
}  // namespace pelko::sherpa::test
