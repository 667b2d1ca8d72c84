/*
 * Checks audio capture and source listing against a simulated desk whose clock moves only when a
 * test advances it. A test adds devices or applications through the driver, opens a source, starts
 * it with a callback, moves the clock, and waits until the expected number of samples has arrived.
 * Callbacks run on the capture's own thread, so what they deliver is gathered under a mutex, and a
 * condition variable wakes the test thread. Expected lengths follow from 16 samples per
 * millisecond. Sound has to be queued or started before the clock passes the time in which it
 * should be heard.
 */
#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "Windows/MediaFoundation.h"
#include "Windows/ProcessLoopback.h"
#include "Windows/WasapiSourceListing.h"
#include "Windows/desk_fixture.h"

namespace {

using namespace std::chrono_literals;

// What a capture delivered, as its reader sees it.
struct Received {
  // Guards the chunks and the failure while a capture runs, since its callbacks write them from
  // another thread.
  std::mutex mu;
  std::condition_variable changed;
  std::vector<std::vector<float>> chunks;
  // Empty until a test's own failure handler fills it; the callback below stores samples only.
  std::optional<SystemFailureException> failure;

  // The callback keeps a plain pointer to this object, so the object must stay where it is until
  // the capture has ended.
  SampleCapture::OnSamples Callback() {
    return [this](std::vector<float> samples) {
      std::lock_guard lock(mu);
      chunks.push_back(std::move(samples));
      changed.notify_all();
    };
  }
  // mu held.
  std::size_t TotalLocked() const {
    // Counts samples, not chunks, so a wait on it doesn't depend on how the source cuts its
    // packets.
    std::size_t total = 0;
    for (const auto& chunk : chunks) total += chunk.size();
    return total;
  }
  // Takes mu itself, so calling it with mu already held would deadlock: the mutex is not
  // recursive.
  std::vector<float> All() {
    std::lock_guard lock(mu);
    std::vector<float> all;
    for (const auto& chunk : chunks) all.insert(all.end(), chunk.begin(), chunk.end());
    return all;
  }
  // Waits for the condition, checked with mu held; the minute is only a net for one that never comes.
  template <class F>
  bool WaitFor(F&& done) {
    // The wait lets go of mu while it sleeps and holds it again for each check, so the condition
    // must use TotalLocked and not All. The result is false only if the condition is still unmet
    // when the time runs out.
    std::unique_lock lock(mu);
    return changed.wait_for(lock, 60s, [&] { return done(); });
  }
};

// Makes real speech to play into a microphone. The recording is held in memory on return, so the
// temporary folder can go with the function.
std::vector<float> SpokenWords() {
  QTemporaryDir folder;
  const QString wav = folder.filePath(QStringLiteral("speech.wav"));
  // This blocks until the program ends, so the file is finished before it is read.
  QProcess::execute(QStringLiteral("espeak-ng"), {QStringLiteral("-w"), wav, QStringLiteral("Start the meeting notes.")});
  // Media Foundation must be started before it can read a file; this object lives to the end of
  // the function and so covers the read.
  const MediaFoundation::Started started;
  return MediaFoundation::ReadAll(wav);
}

class AudioCapture : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    // Comes after the base SetUp, which puts a fresh desk in place.
    driver.UseManualClock();
  }
  QString Text(const std::u16string& text) { return QString::fromStdU16String(text); }
  // Moves the desk clock on in steps of 150 ms, waiting after each for the 2,400 samples it makes:
  // packets of what the source plays, or zeros where it is quiet.
  void Play(Received& received, int steps) {
    // The target is taken before the clock moves, because samples may arrive as soon as it does.
    // With 2,400 already received, the step waits for 4,800.
    for (int step = 0; step < steps; ++step) {
      std::size_t wanted = 0;
      {
        // The lock ends with this block, as WaitFor takes mu itself and the callback needs it to
        // deliver.
        std::lock_guard lock(received.mu);
        wanted = received.TotalLocked() + kStepSamples;
      }
      driver.Advance(150);
      // A failed assertion leaves only this method; the test that called it runs on.
      ASSERT_TRUE(received.WaitFor([&] { return received.TotalLocked() >= wanted; })) << "step " << step;
    }
  }
  // 150 ms at 16 samples per millisecond.
  static constexpr std::size_t kStepSamples = 2400;
};

// The computer's sound is offered as one more input device, but only while there are speakers to
// listen to.
TEST_F(AudioCapture, ListsTheComputersSoundOnlyWithAnOutputDevice) {
  const auto usb = driver.AddMicrophone(u"USB Mic");
  const auto headset = driver.AddMicrophone(u"Headset", u"BTHHFENUM");
  driver.SetDefault(headset);
  auto listed = WasapiSourceListing::InputDevices();
  ASSERT_EQ(listed.size(), 2u);
  // No speakers exist yet, so neither entry may carry the system output's id.
  EXPECT_TRUE(std::all_of(listed.begin(), listed.end(), [](const AudioSource& s) { return s.AsInputDevice()->Id != WasapiSourceListing::kSystemOutputId; }));
  EXPECT_EQ(WasapiSourceListing::DefaultMicrophone(), AudioSource(AudioSource::InputDevice{Text(headset), QStringLiteral("Headset")}));

  driver.AddSpeakers(u"Speakers");
  listed = WasapiSourceListing::InputDevices();
  // The speakers add exactly one entry, the computer's sound with their name in brackets, and both
  // microphones stay.
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_NE(std::find(listed.begin(), listed.end(),
                      AudioSource(AudioSource::InputDevice{WasapiSourceListing::kSystemOutputId,
                                                           QStringLiteral("Звук этого компьютера (Speakers)")})),
            listed.end());
  EXPECT_NE(std::find(listed.begin(), listed.end(), AudioSource(AudioSource::InputDevice{Text(usb), QStringLiteral("USB Mic")})),
            listed.end());
}

TEST_F(AudioCapture, AMicrophoneDeliversWhatItHearsInPacketsSilentOnesAsZeros) {
  const auto mic = driver.AddMicrophone(u"USB Mic");
  const auto speech = SpokenWords();
  // Half a second at least, so that an empty recording can't make the comparisons below pass for
  // nothing.
  ASSERT_GT(speech.size(), 8000u);
  // 0.02 s is 320 samples, queued ahead of the speech; they account for the zeros expected at the
  // front.
  driver.EmitSilentPackets(mic, 0.02);
  driver.Speak(mic, speech);
  QStringList log;
  // The log refers to a local list and is taken off again right after Open, so the four lines
  // counted are those written while opening.
  WasapiSourceListing::SetLog([&](const QString& line) { log.append(line); });
  auto capture = WasapiSourceListing::Open(AudioSource::InputDevice{Text(mic), QStringLiteral("USB Mic")});
  WasapiSourceListing::SetLog(nullptr);
  ASSERT_EQ(log.size(), 4);
  EXPECT_TRUE(log[3].startsWith(QStringLiteral("wasapi: Initialize за ")));

  Received received;
  capture->Start(received.Callback(), {});
  try {
    // A second Start on a running capture must be refused as busy and leave the first one
    // delivering, which the samples checked below prove.
    capture->Start(received.Callback(), {});
    ADD_FAILURE();
  } catch (const SystemFailureException& failure) {
    EXPECT_EQ(failure.Kind(), SystemFailureKind::Busy);
    EXPECT_EQ(failure.Reason(), QStringLiteral("захват «USB Mic» уже идёт"));
  }
  const std::size_t wanted = 320 + speech.size();
  // Rounds up to whole steps: 10,000 wanted samples would need (10,000 + 2,399) / 2,400 = 5 steps,
  // which make 12,000.
  Play(received, static_cast<int>((wanted + kStepSamples - 1) / kStepSamples));
  capture->Stop();
  // Stopping a stopped capture does nothing.
  capture->Stop();
  EXPECT_FALSE(capture->IsRunning());
  const auto all = received.All();
  // The last step usually runs past the speech, so there may be more samples than wanted.
  ASSERT_GE(all.size(), wanted);
  EXPECT_EQ(std::vector<float>(all.begin(), all.begin() + 320), std::vector<float>(320, 0.0f));
  // Compared exactly: the samples must come through without scaling, loss or shift.
  EXPECT_EQ(std::vector<float>(all.begin() + 320, all.begin() + wanted), speech);
  // 160 samples are 10 ms, one packet; silent packets keep the same size as sounding ones.
  for (const auto& chunk : received.chunks) EXPECT_EQ(chunk.size(), 160u);
}

// Dispose ends a run but does not use up the object: the same capture can be started again without
// another Open.
TEST_F(AudioCapture, ADisposedCaptureStartsAgainAsAStoppedOneDoes) {
  const auto mic = driver.AddMicrophone(u"USB Mic");
  driver.EmitSilentPackets(mic, 0.02);
  auto capture = WasapiSourceListing::Open(AudioSource::InputDevice{Text(mic), QStringLiteral("USB Mic")});
  Received first;
  capture->Start(first.Callback(), {});
  Play(first, 1);
  capture->Dispose();
  EXPECT_FALSE(capture->IsRunning());
  // A repeated Dispose must be harmless too.
  capture->Dispose();

  // A fresh receiver, so the samples awaited below can only come from the second run.
  Received again;
  capture->Start(again.Callback(), {});
  Play(again, 1);
  capture->Stop();
}

// Two captures open on one microphone must not share out its packets between them; each gets a
// full copy.
TEST_F(AudioCapture, EveryCaptureOfOneMicrophoneHearsTheWholeStream) {
  const auto mic = driver.AddMicrophone(u"USB Mic");
  const AudioSource::InputDevice device{Text(mic), QStringLiteral("USB Mic")};
  std::vector<float> phrase(4000);
  // Neighbouring samples of the sine differ, so a lost or swapped packet would show in the
  // comparison.
  for (std::size_t i = 0; i < phrase.size(); ++i) phrase[i] = static_cast<float>(std::sin(0.01 * static_cast<double>(i)));
  auto kept = WasapiSourceListing::Open(device);  // a stream kept open all along, as the dictation's
  Received keptReceived;
  kept->Start(keptReceived.Callback(), {});
  auto later = WasapiSourceListing::Open(device);
  Received laterReceived;
  later->Start(laterReceived.Callback(), {});
  // Spoken only once both captures run, so both hear it from its first sample.
  driver.Speak(mic, phrase);
  // Play would move the clock for one receiver only; here one move serves both, and both must
  // catch up before the next. Three steps make 7,200 samples, more than the phrase's 4,000.
  for (int step = 0; step < 3; ++step) {
    driver.Advance(150);
    for (Received* received : {&keptReceived, &laterReceived}) {
      // Worked out from the step number and not from the running total, because samples may
      // already have come in since the clock moved.
      const std::size_t wanted = kStepSamples * static_cast<std::size_t>(step + 1);
      ASSERT_TRUE(received->WaitFor([&] { return received->TotalLocked() >= wanted; })) << "step " << step;
    }
  }
  kept->Stop();
  later->Stop();
  for (Received* received : {&keptReceived, &laterReceived}) {
    const auto all = received->All();
    ASSERT_GE(all.size(), phrase.size());
    EXPECT_EQ(std::vector<float>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(phrase.size())), phrase);
  }
}

// A client held up in its callback finds what came meanwhile waiting in its one-second buffer, as
// on Windows: every packet the microphone was given, none lost, none invented.
TEST_F(AudioCapture, AClientReadingLateGetsEveryPacketWithinItsBuffer) {
  const auto mic = driver.AddMicrophone(u"USB Mic");
  // 12,000 samples last 750 ms, so the 900 ms played below end with 150 ms of zeros.
  std::vector<float> phrase(12000);
  for (std::size_t i = 0; i < phrase.size(); ++i) phrase[i] = static_cast<float>(std::sin(0.02 * static_cast<double>(i)));
  driver.Speak(mic, phrase);
  auto capture = WasapiSourceListing::Open(AudioSource::InputDevice{Text(mic), QStringLiteral("USB Mic")});
  Received received;
  std::promise<void> release;
  // A shared future can be copied into the callback, and once released its wait returns at once
  // for every later chunk.
  std::shared_future<void> released = release.get_future().share();
  const SampleCapture::OnSamples record = received.Callback();
  capture->Start([&, released](std::vector<float> samples) {
    released.wait();
    record(std::move(samples));
  }, {});
  driver.Advance(10);  // the first packet: its callback holds the client up
  // Together with the first 10 ms this makes 900 ms, which still fits the one-second buffer; a
  // longer hold would overrun it.
  driver.Advance(890);
  // Must come before the wait below, as no chunk is recorded while the callback is held.
  release.set_value();
  // 14,400 samples: the 12,000 of the phrase and 2,400 zeros.
  constexpr std::size_t kHeld = 900 * 16;
  ASSERT_TRUE(received.WaitFor([&] { return received.TotalLocked() >= kHeld; }));
  std::this_thread::sleep_for(50ms);  // nothing more comes until the clock moves on
  capture->Stop();
  const auto all = received.All();
  // Equality and not a lower bound, so a packet delivered twice fails as well as a lost one.
  ASSERT_EQ(all.size(), kHeld);
  EXPECT_EQ(std::vector<float>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(phrase.size())), phrase);
  EXPECT_EQ(std::vector<float>(all.begin() + static_cast<std::ptrdiff_t>(phrase.size()), all.end()),
            std::vector<float>(kHeld - phrase.size(), 0.0f));
}

// Whether this system lets a thread raise its own priority; it refuses an unprivileged user.
bool ThreadsMayRaiseTheirPriority() {
  bool allowed = false;
  // Tried on a thread of its own, so the caller's priority stays as it was. On Linux setpriority
  // with a thread id changes that one thread.
  std::thread([&allowed] {
    const auto self = static_cast<id_t>(::gettid());
    // A lower nice value means a higher priority, so raising it by one step subtracts 1.
    allowed = ::setpriority(PRIO_PROCESS, self, ::getpriority(PRIO_PROCESS, self) - 1) == 0;
  }).join();
  return allowed;
}

TEST_F(AudioCapture, TheCaptureThreadIsNamedAfterItsSourceAndRunsAboveNormalWhereAllowed) {
  const auto mic = driver.AddMicrophone(u"USB Mic");
  auto capture = WasapiSourceListing::Open(AudioSource::InputDevice{Text(mic), QStringLiteral("USB Mic")});
  std::mutex mu;
  std::condition_variable heard;
  // Filled by the first chunk only; later chunks leave it alone.
  std::optional<std::pair<std::string, int>> thread;
  capture->Start(
      [&](std::vector<float>) {
        // Room for 15 bytes and the closing zero. The expected name below uses all 15, so the rest
        // of the microphone's name is cut off.
        char name[16] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        std::lock_guard lock(mu);
        // Both values are read inside the callback because they belong to the thread that runs it.
        if (!thread) thread.emplace(name, ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid())));
        heard.notify_all();
      },
      {});
  driver.EmitSilentPackets(mic, 0.02);
  driver.Advance(150);
  {
    std::unique_lock lock(mu);
    ASSERT_TRUE(heard.wait_for(lock, 60s, [&] { return thread.has_value(); }));
  }
  capture->Stop();
  // Linux keeps 15 bytes of a thread's name.
  EXPECT_EQ(thread->first, "pelko-audio-USB");
  const int normal = ::getpriority(PRIO_PROCESS, 0);
  // With a normal value of 0 the capture thread must show -1 where raising is allowed, and 0 where
  // the system refuses; a refusal must not stop the capture.
  EXPECT_EQ(thread->second, ThreadsMayRaiseTheirPriority() ? normal - 1 : normal);
}

TEST_F(AudioCapture, TheComputersSoundKeepsPaceWithZerosWhileNothingPlays) {
  driver.AddSpeakers(u"Speakers");
  // WASAPI loopback yields no packets while nothing is rendered, so the capture has to make up the
  // missing time itself.
  auto capture = WasapiSourceListing::Open(AudioSource::InputDevice{WasapiSourceListing::kSystemOutputId, QStringLiteral("Звук")});
  Received received;
  capture->Start(received.Callback(), {});
  Play(received, 3);
  capture->Stop();
  // Each quiet stretch of 150 ms comes as its own zeros, no more and no fewer than its time.
  std::lock_guard lock(received.mu);
  // Compares the cuts as well as the values: each step comes as one chunk of 2,400, unlike a
  // microphone's packets of 160.
  EXPECT_EQ(received.chunks, std::vector<std::vector<float>>(3, std::vector<float>(kStepSamples, 0.0f)));
}

TEST_F(AudioCapture, ARemovedMicrophoneEndsTheCaptureWithAFailureItsReaderSees) {
  const auto mic = driver.AddMicrophone(u"USB Mic");
  auto capture = WasapiSourceListing::Open(AudioSource::InputDevice{Text(mic), QStringLiteral("USB Mic")});
  Received received;
  // The failure arrives as an exception pointer on the capture's side, and has to be rethrown to
  // read its kind and code.
  capture->Start(received.Callback(), [&](std::exception_ptr failure) {
    std::lock_guard lock(received.mu);
    try {
      std::rethrow_exception(failure);
    } catch (const SystemFailureException& systemFailure) {
      received.failure = systemFailure;
    }
    received.changed.notify_all();
  });
  // One step of normal delivery first, so the failure is known to strike a running capture.
  Play(received, 1);
  driver.RemoveEndpoint(mic);
  EXPECT_TRUE(received.WaitFor([&] { return received.failure.has_value(); }));
  EXPECT_EQ(received.failure->Kind(), SystemFailureKind::Refused);
  EXPECT_EQ(received.failure->WindowsCode(), AUDCLNT_E_DEVICE_INVALIDATED);
  // The capture counts as ended without anyone calling Stop.
  EXPECT_FALSE(capture->IsRunning());
}

// Each refusal must be told apart: no consent, a device that is gone, no output device, and a
// caller without a callback.
TEST_F(AudioCapture, OpeningFailsWithTheReasonTheUserNeeds) {
  const auto mic = driver.AddMicrophone(u"USB Mic");
  driver.SetMicrophoneConsent(false);
  try {
    WasapiSourceListing::Open(AudioSource::InputDevice{Text(mic), QStringLiteral("USB Mic")});
    ADD_FAILURE();
  } catch (const SystemFailureException& failure) {
    EXPECT_EQ(failure.Kind(), SystemFailureKind::NotPermitted);
    EXPECT_EQ(failure.Permission(), SystemPermission::Microphone);
  }
  try {
    // Consent is still off here, yet the missing device is what gets reported. The code in the
    // text is the Windows one for an element not found.
    WasapiSourceListing::Open(AudioSource::InputDevice{QStringLiteral("{gone}"), QStringLiteral("Old Mic")});
    ADD_FAILURE();
  } catch (const SystemFailureException& failure) {
    EXPECT_EQ(failure.Reason(), QStringLiteral("устройства «Old Mic» больше нет: 0x80070490"));
  }
  try {
    // This test adds no speakers, so the system's sound has nothing to be taken from.
    WasapiSourceListing::Open(AudioSource::InputDevice{WasapiSourceListing::kSystemOutputId, QStringLiteral("Звук")});
    ADD_FAILURE();
  } catch (const SystemFailureException& failure) {
    EXPECT_EQ(failure.Reason(), QStringLiteral("устройства вывода звука нет: 0x80070490"));
  }
  driver.SetMicrophoneConsent(true);
  auto capture = WasapiSourceListing::Open(AudioSource::InputDevice{Text(mic), QStringLiteral("USB Mic")});
  // The samples callback is required, while the failure handler may be left empty, as most tests
  // here do.
  EXPECT_THROW(capture->Start(nullptr, {}), std::invalid_argument);
}

// Two processes of one program, the tab being a child of the browser, and a separate player. None
// of them plays until a test makes it.
class ApplicationSound : public AudioCapture {
 protected:
  void SetUp() override {
    AudioCapture::SetUp();
    speakers = driver.AddSpeakers(u"Speakers");
    browser = driver.LaunchApp({.image = u"C:\\Program Files\\Browser\\browser.exe", .title = u"Browser"});
    // Launched after the browser, whose process id it needs as its parent.
    tab = driver.LaunchApp({.image = u"C:\\Program Files\\Browser\\browser.exe", .title = u"Tab", .parentPid = browser.pid});
    // The upper-case extension checks that names are handled without regard to case.
    player = driver.LaunchApp({.image = u"D:\\Player.EXE", .title = u"Player"});
  }
  std::u16string speakers;
  desk::App browser, tab, player;
};

TEST_F(ApplicationSound, OneSourcePerFamilyThatPlaysNow) {
  const auto quiet = driver.LaunchApp({.image = u"C:\\quiet.exe", .title = u"Quiet"});
  driver.PlayFromApp(browser.pid, speakers);
  driver.PlayFromApp(tab.pid, speakers);
  driver.PlayFromApp(player.pid, speakers);
  driver.PlayFromApp(quiet.pid, speakers);
  // This one has played but has stopped, so it must be missing from the list.
  driver.StopApp(quiet.pid);
  driver.PlayFromApp(static_cast<desk::u32>(getpid()), speakers);  // the program's own cue

  auto listed = WasapiSourceListing::Applications();
  // The browser and its tab make one entry. The file name keeps its own case, and the label loses
  // the extension in either case.
  const std::vector<AudioSource> expected{AudioSource::Application{QStringLiteral("Player.EXE"), QStringLiteral("Player")},
                                          AudioSource::Application{QStringLiteral("browser.exe"), QStringLiteral("browser")}};
  // In any order; compared without sorting, which this compiler's warnings mistake.
  EXPECT_TRUE(std::is_permutation(listed.begin(), listed.end(), expected.begin(), expected.end()));
  const auto families = WasapiSourceListing::ActiveProcesses();
  // The family is represented by its parent process, not by the tab that also plays.
  EXPECT_NE(std::find(families.begin(), families.end(), std::pair<QString, DWORD>{QStringLiteral("browser.exe"), browser.pid}),
            families.end());
  // Nothing stands before the extension, so the name comes out empty; in the next case the
  // extension is not at the end and stays.
  EXPECT_EQ(WasapiSourceListing::PrettyName(QStringLiteral(".exe")), QString());
  EXPECT_EQ(WasapiSourceListing::PrettyName(QStringLiteral("notes.exe.txt")), QStringLiteral("notes.exe.txt"));
}

TEST_F(ApplicationSound, ACaptureHearsOnlyTheFamilyAndZerosWhenItIsQuiet) {
  // 4,800 samples last 300 ms, two of the four steps played below.
  std::vector<float> tone(4800);
  for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * static_cast<float>(std::sin(2 * M_PI * 440 * i / 16000.0));
  // The sound comes from the child process, while the capture is asked for the whole program.
  driver.PlayFromApp(tab.pid, speakers, tone);
  // A full second, longer than the 600 ms captured, so the player sounds all through the test.
  driver.PlayFromApp(player.pid, speakers, std::vector<float>(16000, 0.9f));
  // The file name is matched without regard to case.
  auto capture = WasapiSourceListing::Open(AudioSource::Application{QStringLiteral("BROWSER.EXE"), QStringLiteral("browser")});
  Received received;
  capture->Start(received.Callback(), {});
  Play(received, 4);  // the tone, then zeros once it has ended
  capture->Stop();
  const auto heard = received.All();
  // Compared by magnitude, as the largest swing may be a negative one.
  const float loudest = std::abs(*std::max_element(heard.begin(), heard.end(), [](float a, float b) { return std::abs(a) < std::abs(b); }));
  // The tone peaks at 0.5: more than 0.4 shows it was heard, and less than 0.51 that nothing
  // louder was mixed in.
  EXPECT_GT(loudest, 0.4f);
  EXPECT_LT(loudest, 0.51f);  // never the player's 0.9
}

TEST_F(ApplicationSound, FailuresNameTheReason) {
  try {
    // The browser is running but has played nothing, which is enough to refuse it.
    WasapiSourceListing::Open(AudioSource::Application{QStringLiteral("browser.exe"), QStringLiteral("browser")});
    ADD_FAILURE();
  } catch (const SystemFailureException& failure) {
    EXPECT_EQ(failure.Reason(), QStringLiteral("приложение «browser» больше не играет"));
  }
  driver.SetMicrophoneConsent(false);
  try {
    ProcessLoopback::Activate(browser.pid);
    ADD_FAILURE();
  } catch (const SystemFailureException& failure) {
    EXPECT_EQ(failure.Kind(), SystemFailureKind::NotPermitted);
    // Application sound names a permission other than the microphone's, though the same consent
    // switch is off.
    EXPECT_EQ(failure.Permission(), SystemPermission::AudioCapture);
  }
  // Consent is given back first, so the next refusal can come only from the older Windows build.
  driver.SetMicrophoneConsent(true);
  driver.SetWindowsBuild(19045);
  try {
    ProcessLoopback::Activate(browser.pid);
    ADD_FAILURE();
  } catch (const SystemFailureException& failure) {
    // The code is put in as a signed 32-bit number, so 0x80070490 reads as -2147023728.
    EXPECT_EQ(failure.Reason(), QStringLiteral("звук процесса %1 не запросился: код Windows %2")
                                    .arg(browser.pid)
                                    .arg(static_cast<std::int32_t>(E_NOTFOUND)));
  }
}

}  // namespace
