// The speech road over the real speech bridge, its engine and the toy models: the recogniser and
// its parse, the voice-activity detector beside the program, speaker embeddings, and a dictation
// run from capture to the whole pass.
#include <gtest/gtest.h>

#include <QCoro/QCoroTask>

#include "Foundation/ProgramFolder.h"
#include "Foundation/SystemFailureException.h"
#include "Speech/DictationRun.h"
#include "Speech/DictationWholePass.h"
#include "Speech/DisposedError.h"
#include "Speech/SileroSilenceWatcher.h"
#include "Speech/SpeakerEmbedder.h"
#include "Speech/WindowParse.h"
#include "speech_fixtures.h"
#include "test_files.h"

namespace {

using namespace Qt::StringLiterals;

QString Silero() { return ProgramFolder() + u"/silero_vad.onnx"_s; }

// Only the minimum silence varies between callers. Its default of 0.3 is the value the watcher
// test reads back before it retunes.
std::unique_ptr<SpeechSegmenter> OpenDetector(float minSilence = 0.3f) {
  return SpeechSegmenter::Open(Silero(), 0.5f, minSilence, 0.25f, 20.0f, 16000, 60.0f);
}

// A tone loud enough for the toy transducer: one token per 40 ms, cycling " he", "llo", " wor", "ld".
std::vector<float> Tone(double seconds) {
  std::vector<float> samples(static_cast<std::size_t>(seconds * 16000));
  // A 440 Hz sine at half of full scale. Tone(0.10) is 1600 samples and Tone(2.0) is 32000.
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * static_cast<float>(std::sin(2 * M_PI * 440.0 * i / 16000));
  return samples;
}

TEST(SherpaRecognizer, ToyModelGivesWordsAndStarts) {
  const ToyModelFolder model;
  const auto recognizer = SherpaRecognizer::Open(model.Path(), 1, QString());
  const auto tone = Tone(0.10);  // three encoder frames
  const auto [tokens, times] = recognizer->TokensWithTimes(tone.data(), static_cast<std::int32_t>(tone.size()), 16000);
  EXPECT_EQ(tokens, (QStringList{u" he"_s, u"llo"_s, u" wor"_s}));
  ASSERT_EQ(times.size(), 3u);
  const auto heard = WindowParse(*recognizer, tone);
  EXPECT_EQ(heard.Text, u"hello wor"_s);
  // "hello" is made of tokens 0 and 1 and "wor" is token 2, so the second word starts at times[2].
  // The product is taken in single precision because the parse does the same; a double could land
  // one sample lower.
  EXPECT_EQ(heard.WordStarts, (std::vector<std::int64_t>{0, static_cast<std::int64_t>(times[2] * 16000.0f)}));
  // A count of zero is a valid question with an empty answer, while a null pointer with a count of
  // 1 is a caller's mistake and throws.
  EXPECT_EQ(recognizer->Recognize(tone.data(), 0, 16000), u""_s);
  EXPECT_TRUE(recognizer->Recognize(tone.data(), static_cast<std::int32_t>(tone.size()), 16000).contains(u"hello"_s));
  EXPECT_GE(SherpaRecognizer::LastRunMilliseconds(), 0);
  EXPECT_THROW(recognizer->Recognize(nullptr, 1, 16000), std::invalid_argument);
  const std::vector<float> nan(1600, std::nanf(""));
  recognizer->Recognize(nan.data(), 1600, 16000);  // answers something, never crashes
  recognizer->Dispose();
  // Disposing twice must do no harm; only a use after it throws.
  recognizer->Dispose();
  EXPECT_THROW(recognizer->Recognize(tone.data(), 10, 16000), DisposedError);
}

TEST(SherpaRecognizer, ABrokenModelNeverReachesTheEngine) {
  const ToyModelFolder model;
  // At 2048 bytes the file is past the length that counts as cut short, so what gets it refused is
  // its first byte, 0x3C where ONNX has 0x08.
  WriteBytes(model.File("encoder.int8.onnx"), QByteArray(2048, '<'));
  try {
    SherpaRecognizer::Open(model.Path(), 1, QString());
    // Without this line an Open that succeeds would skip the catch and let the test pass.
    ADD_FAILURE() << "opened";
  } catch (const SystemFailureException& failure) {
    EXPECT_EQ(failure.Kind(), SystemFailureKind::Refused);
  }
}

TEST(SpeechSegmenter, TheDetectorBesideTheProgram) {
  EXPECT_THROW(SpeechSegmenter::Open(QString(), 0.5f, 0.3f, 0.25f, 20, 16000, 60), std::invalid_argument);
  QTemporaryDir folder;
  const QString tiny = folder.filePath(u"tiny.onnx"_s);
  // The bytes are all 0x08, a right beginning for ONNX, so the refusal has to come from the
  // length, which the message repeats.
  WriteBytes(tiny, QByteArray(500, 8));
  try {
    SpeechSegmenter::Open(tiny, 0.5f, 0.3f, 0.25f, 20, 16000, 60);
    ADD_FAILURE() << "opened";
  } catch (const SystemFailureException& failure) {
    EXPECT_EQ(failure.Reason(), u"«tiny.onnx» испорчен: всего 500 байт"_s);
  }
  try {
    SpeechSegmenter::Open(folder.filePath(u"none.onnx"_s), 0.5f, 0.3f, 0.25f, 20, 16000, 60);
    ADD_FAILURE() << "opened";
  } catch (const SystemFailureException& failure) {
    // A missing file is told apart from a damaged one by its kind, not by the wording of the
    // reason.
    EXPECT_EQ(failure.Kind(), SystemFailureKind::NotAvailable);
  }

  const auto detector = OpenDetector();
  EXPECT_EQ(detector->Take(), std::nullopt);
  const auto speech = ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO));
  // ReadWav answers an unreadable file with an empty vector, so this has to stop the test before
  // 32000 samples are read through the pointer below.
  ASSERT_GT(speech.size(), 16000u * 19);
  detector->Accept(speech.data(), 16000 * 2);  // in the middle of the first sentence
  // No pause has closed the segment yet, so the flush has to close it before Take can hand it
  // over.
  detector->Flush();
  const auto segment = detector->Take();
  ASSERT_TRUE(segment.has_value()) << "the segment in progress";
  EXPECT_FALSE(segment->Samples.empty());
  // Two seconds were fed, so a start at sample 32000 or later would lie outside the audio.
  EXPECT_LT(segment->StartsAtSample, 32000);
  detector->Dispose();
  detector->Dispose();
  EXPECT_THROW(detector->Speaking(), DisposedError);
}

TEST(SileroSilenceWatcher, BlocksBoundariesAndRetuning) {
  SileroSilenceWatcher watcher(OpenDetector(), Silero(), 16000);
  EXPECT_TRUE(watcher.Boundaries().empty());
  const std::vector<float> quiet(1000, 0.0f);
  watcher.Accept(quiet.data(), 1000);
  // The detector is fed in blocks of 512 samples: 1000 = 512 + 488, and the 488 are kept for the
  // next call. The 24 samples below complete them to a second block that ends at 1024, and 512 is
  // not reported again.
  EXPECT_EQ(watcher.Boundaries(), (std::vector<std::int64_t>{512})) << "one block fed, 488 wait";
  watcher.Accept(quiet.data(), 24);
  EXPECT_EQ(watcher.Boundaries(), (std::vector<std::int64_t>{1024}));

  const auto speech = ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO));
  watcher.Reset();
  EXPECT_TRUE(watcher.Boundaries().empty()) << "right after a reset";
  watcher.Accept(speech.data(), 16000 * 8);
  const auto ends = watcher.SpeechEnds();
  ASSERT_FALSE(ends.empty()) << "the pause after the first sentence";
  EXPECT_GT(ends[0], 16000);
  EXPECT_EQ(watcher.MinSilenceSeconds(), 0.3f);
  // Retuning replaces the detector, which takes the model's path given to the constructor. The
  // watcher named `fixed` below has no path, so it refuses and keeps 0.3.
  EXPECT_TRUE(watcher.Retune(0.5f));
  EXPECT_EQ(watcher.MinSilenceSeconds(), 0.5f);
  EXPECT_TRUE(watcher.SpeechEnds().empty());
  // A retune in the middle of a run keeps the run's count: the next pause lies after what was fed.
  watcher.Accept(speech.data() + 16000 * 8, 16000 * 8);
  const auto later = watcher.SpeechEnds();
  ASSERT_FALSE(later.empty()) << "a pause in the next eight seconds";
  // Only eight seconds were fed since the retune, so a count begun anew could not pass 128000. A
  // larger value shows that positions still run from the last reset.
  EXPECT_GT(later[0], 16000 * 8);

  SileroSilenceWatcher fixed(OpenDetector(), QString(), 16000);
  EXPECT_FALSE(fixed.Retune(0.5f));
  EXPECT_EQ(fixed.MinSilenceSeconds(), 0.3f) << "the detector it could not replace";
  EXPECT_THROW(SileroSilenceWatcher(nullptr, QString(), 16000), std::invalid_argument);
}

TEST(SpeakerEmbedder, ToySpeakerModel) {
  QTemporaryDir folder;
  const QString html = folder.filePath(u"page.onnx"_s);
  WriteBytes(html, "<html>");
  // An unusable or missing speaker model gives a null pointer here, where the recogniser and the
  // detector throw, so callers have to test the result.
  EXPECT_EQ(SpeakerEmbedder::Open(html, 1), nullptr);
  EXPECT_EQ(SpeakerEmbedder::Open(folder.filePath(u"none.onnx"_s), 1), nullptr);
  const auto embedder = SpeakerEmbedder::Open(SherpaFixture("speaker.onnx"), 1);
  ASSERT_NE(embedder, nullptr);
  EXPECT_EQ(embedder->Dimension(), 8);
  EXPECT_EQ(SpeakerEmbedder::ExpectedDimension(), 512);
  EXPECT_FALSE(embedder->MatchesCore()) << "the toy model's vectors are not the core's length";
  EXPECT_TRUE(embedder->Embedding({}, 16000).empty());
  EXPECT_EQ(embedder->Embedding(Tone(2.0), 16000), (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8}));
  embedder->Dispose();
  embedder->Dispose();
  // A disposed embedder answers with an empty vector instead of throwing DisposedError, unlike the
  // recogniser and the detector.
  EXPECT_TRUE(embedder->Embedding(Tone(2.0), 16000).empty());
}

// A dictation from a capture to the whole pass, as the session drives it.
struct Dictation {
  // The Parse callback keeps `this`, so a Dictation has to stay at the address where it was built.
  explicit Dictation(std::vector<float> audio, bool failAtEnd = false)
      : capture(std::make_shared<SteppedCapture>(std::move(audio), failAtEnd)),
        recognizer(SherpaRecognizer::Open(model.Path(), 1, QString())),
        watcher(std::make_shared<SileroSilenceWatcher>(OpenDetector(), Silero(), 16000)),
        run({.Capture = capture,
             .Parse = [this](const std::vector<float>& samples) { return WindowParse(*recognizer, samples); },
             .Substitute = [](const QString& text) { return text; },
             .SilenceWatcher = watcher}) {}

  // Hands the capture's samples over 10 ms at a time, each pumped through before the next, then
  // stops.
  QString Run() {
    // Step calls the callback that the capture receives in its Start, so the run has to be started
    // before the first step.
    run.Start();
    while (capture->Step()) {
      while (run.Pump()) {
      }
    }
    run.DrainForStop();
    return run.Window().Finish();
  }

  QString WholePass() {
    auto [audio, overflowed] = run.TakeSessionAudio();
    // Shared ownership keeps the samples alive for as long as the pass holds them, whichever
    // thread it runs on.
    const auto samples = std::make_shared<const std::vector<float>>(std::move(audio));
    const auto recognize = [this](const std::vector<float>& all) { return WindowParse(*recognizer, all).Text; };
    // The pool's destructor waits for its running tasks. Being declared after the samples and the
    // recognise function, it is destroyed first, so no task outlives what it reads.
    QThreadPool passes;
    std::exception_ptr failure;
    QString text;
    // A failing task is caught inside a task of ours: waiting on a task that throws never returns.
    QCoro::waitFor([&]() -> QCoro::Task<void> {
      try {
        // The coroutine's references stay valid while it is suspended, because the lambda and
        // these locals live until waitFor returns.
        text = (co_await DictationWholePass::StopText(QStringLiteral(""), samples, overflowed, recognize, 0.12, 60.0, &passes, {})).first;
      } catch (...) {
        failure = std::current_exception();
      }
    }());
    // Rethrown in the caller once the wait is over, so that a failed pass shows as its own error
    // and not as an empty text.
    if (failure) std::rethrow_exception(failure);
    return text;
  }

  // The order of the members matters. The folder must exist before the recogniser opens it, and
  // the capture and watcher before the run receives them. Destruction goes backwards, so the run
  // and its callback go before the recogniser.
  ToyModelFolder model;
  std::shared_ptr<SteppedCapture> capture;
  std::unique_ptr<SherpaRecognizer> recognizer;
  std::shared_ptr<SileroSilenceWatcher> watcher;
  DictationRun run;
};

TEST(DictationRunEndToEnd, TwentySecondsOfSpeech) {
  const auto audio = ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO));
  Dictation dictation(audio);
  const QString text = dictation.Run();
  const auto view = dictation.run.Window().Published();
  EXPECT_FALSE(text.isEmpty());
  EXPECT_GT(view.Rolls, 0) << "the window slid on at pauses";
  // The window moved on, but only at pauses. Once it has been cut there is no single parse of the
  // whole dictation, hence no UncutText below.
  EXPECT_EQ(view.ForcedCuts, 0);
  EXPECT_EQ(view.UncutText, std::nullopt);
  EXPECT_GT(view.ConfirmedEndSample, 0);
  EXPECT_EQ(dictation.run.TakeSessionAudio().first.size(), audio.size()) << "nothing lost";
  EXPECT_FALSE(dictation.WholePass().isEmpty());
}

TEST(DictationRunEndToEnd, AnUncutDictationIsTheWholePassText) {
  const auto audio = ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO));
  // Three seconds, 48000 samples, are short enough for the window to stay in one piece, so its
  // text can be compared with a whole pass over the same samples.
  Dictation dictation(std::vector<float>(audio.begin(), audio.begin() + 3 * 16000));
  const QString text = dictation.Run();
  const auto view = dictation.run.Window().Published();
  ASSERT_TRUE(view.UncutText.has_value());
  EXPECT_EQ(*view.UncutText, dictation.WholePass());
  EXPECT_EQ(text, *view.UncutText);
}

TEST(DictationRunEndToEnd, ACaptureThatDiesLeavesWhatWasHeardToFinish) {
  const auto audio = ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO));
  // The failure is reported inside the last Step, right after its 160 samples, so all 32000
  // samples must survive it and still give a text.
  Dictation dictation(std::vector<float>(audio.begin(), audio.begin() + 2 * 16000), true);
  EXPECT_FALSE(dictation.Run().isEmpty());
  EXPECT_TRUE(dictation.run.CaptureGone());
  EXPECT_EQ(dictation.run.TakeSessionAudio().first.size(), 2u * 16000u);
}

}  // namespace
