/*
 * Keeps playback as arithmetic on the desk clock: both players store a position and the clock
 * reading it was taken at, and work out the present position when asked. The engine guards its
 * state with its own mutex and learns its duration from the loader thread, so Play is refused
 * until Load has finished decoding. The command strings work on devices kept by alias in the shell
 * state under the desk lock; "open" adds one, "close" removes it, and the other commands need it
 * to exist.
 */
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <cmath>
#include <limits>
#include <mutex>
#include <thread>

#include "Windows/Win32/ComObject.h"
#include "Windows/Win32/Desk/DeskBackend.h"
#include "Windows/Win32/Desk/DeskMediaObjects.h"
#include "Windows/Win32/Desk/Desktop.h"
#include "Windows/Win32/Desk/Driver.h"
#include "Windows/Win32/Win32Constants.h"

// Playback on the desk clock: the media engine decodes its file through FFmpeg on a thread of its
// own and reports through the program's sink; the classic multimedia commands open WAV files only
// and cannot take a path with characters beyond ASCII (its short form works). Neither is heard in
// the render mix.

namespace desk {

namespace {

constexpr MCIERROR MCIERR_INVALID_FILE = 296;

std::string PathOfUrl(const std::u16string& url) {
  return QUrl(QString::fromStdU16String(url)).toLocalFile().toStdString();
}

// While playing, the position is position_ plus the time since from_ times the rate. Methods that
// change the rate or stop playback must first fold the elapsed time into position_.
class MediaEngine final : public ComObject<IMFMediaEngine> {
 public:
  explicit MediaEngine(ComPtr<IMFMediaEngineNotify> notify) : notify_(std::move(notify)) {}
  ~MediaEngine() override { Shutdown(); }

  HRESULT SetSource(LPCWSTR url) override {
    if (url == nullptr) return E_POINTER;
    std::lock_guard lock(mu_);
    url_ = url;
    return S_OK;
  }

  HRESULT Load() override {
    std::lock_guard lock(mu_);
    // A finished thread stays joinable until Shutdown joins it, so an engine loads only once, even
    // after its decoding has ended.
    if (loader_.joinable() || shut_) return MF_E_INVALIDREQUEST;
    // The path is worked out here under the lock, so a later SetSource cannot change what this
    // thread reads. The thread uses this without a reference; the join in Shutdown keeps the
    // engine alive for it.
    loader_ = std::thread([this, path = PathOfUrl(url_)] {
      const auto samples = DecodeMono16k(path);
      {
        std::lock_guard lock(mu_);
        // 24000 samples at 16 kHz last 1.5 seconds. The duration is stored before the event goes
        // out, so a sink that answers CANPLAY with Play finds it set.
        if (samples) duration_ = static_cast<double>(samples->size()) / 16000.0;
      }
      // Sent without mu_, because the sink may call straight back into methods that lock it.
      if (samples) notify_->EventNotify(MF_MEDIA_ENGINE_EVENT_CANPLAY, 0, 0);
      else notify_->EventNotify(MF_MEDIA_ENGINE_EVENT_ERROR, MF_MEDIA_ENGINE_ERR_SRC_NOT_SUPPORTED,
                                static_cast<DWORD>(MF_E_UNSUPPORTED_BYTESTREAM_TYPE));
    });
    return S_OK;
  }

  double GetCurrentTime() override {
    std::lock_guard lock(mu_);
    return NowLocked();
  }
  HRESULT SetCurrentTime(double seconds) override {
    std::lock_guard lock(mu_);
    position_ = seconds;
    // Restarting the count here keeps time played before the jump from being added to the new
    // position.
    from_ = Desktop::Current().clock.Now();
    return S_OK;
  }
  double GetDuration() override {
    std::lock_guard lock(mu_);
    return duration_;
  }
  BOOL IsPaused() override {
    std::lock_guard lock(mu_);
    return playing_ ? 0 : 1;
  }
  BOOL IsEnded() override {
    std::lock_guard lock(mu_);
    // NaN stands for a duration not known yet; such an engine has not ended.
    return !std::isnan(duration_) && NowLocked() >= duration_ ? 1 : 0;
  }
  double GetPlaybackRate() override {
    std::lock_guard lock(mu_);
    return rate_;
  }
  HRESULT SetPlaybackRate(double rate) override {
    std::lock_guard lock(mu_);
    // Time already played is counted at the old rate before the new one takes effect; otherwise
    // the position would jump.
    position_ = NowLocked();
    from_ = Desktop::Current().clock.Now();
    rate_ = rate;
    return S_OK;
  }
  HRESULT Play() override {
    std::lock_guard lock(mu_);
    if (std::isnan(duration_)) return MF_E_INVALIDREQUEST;
    // Play on a running engine must leave from_ alone, or the time since the last start would be
    // lost.
    if (!playing_) from_ = Desktop::Current().clock.Now();
    playing_ = true;
    return S_OK;
  }
  HRESULT Pause() override {
    std::lock_guard lock(mu_);
    // This has to come before playing_ is cleared, because NowLocked ignores elapsed time on a
    // paused engine.
    position_ = NowLocked();
    playing_ = false;
    return S_OK;
  }
  HRESULT Shutdown() override {
    std::thread loader;
    {
      std::lock_guard lock(mu_);
      shut_ = true;
      // The thread is moved out under the lock but joined after it, since the loader needs mu_ to
      // store its duration and would otherwise never finish. A second call finds nothing to join,
      // so the destructor can repeat an explicit Shutdown.
      loader = std::move(loader_);
    }
    if (loader.joinable()) loader.join();
    return S_OK;
  }

 private:
  // The clock counts milliseconds: from position 2.0, 500 ms at rate 1.5 give 2.75. The result
  // stops at the duration. The caller holds mu_.
  double NowLocked() const {
    if (!playing_ || std::isnan(duration_)) return position_;
    const double played = position_ + static_cast<double>(Desktop::Current().clock.Now() - from_) / 1000.0 * rate_;
    return std::min(played, duration_);
  }

  ComPtr<IMFMediaEngineNotify> notify_;
  std::mutex mu_;
  std::u16string url_;
  std::thread loader_;
  bool shut_ = false;
  // NaN until a file has been decoded, and for good if decoding fails.
  double duration_ = std::numeric_limits<double>::quiet_NaN();
  double position_ = 0.0;
  // Clock reading in milliseconds at which position_ was true; it matters only while playing.
  std::int64_t from_ = 0;
  double rate_ = 1.0;
  bool playing_ = false;
};

class MediaEngineFactory final : public ComObject<IMFMediaEngineClassFactory> {
 public:
  HRESULT CreateInstance(DWORD flags, IMFAttributes* attributes, IMFMediaEngine** engine) override {
    if (attributes == nullptr || engine == nullptr) return E_POINTER;
    if ((flags & MF_MEDIA_ENGINE_AUDIOONLY) == 0) return E_INVALIDARG;  // the desk has no video
    void* notify = nullptr;
    const HRESULT result = attributes->GetUnknown(MF_MEDIA_ENGINE_CALLBACK, IMFMediaEngineNotify::Iid, &notify);
    if (result < 0) return result;
    // The engine takes over the reference that GetUnknown returned, so none is added here.
    return GiveOut<IMFMediaEngine>(
        new MediaEngine(ComPtr<IMFMediaEngineNotify>::Adopt(static_cast<IMFMediaEngineNotify*>(notify))), engine);
  }
};

// The words of a command; a double-quoted word keeps its spaces.
std::vector<std::u16string> Words(const std::u16string& command) {
  std::vector<std::u16string> words;
  std::size_t at = 0;
  while (at < command.size()) {
    if (command[at] == u' ') {
      ++at;
    } else if (command[at] == u'"') {
      // A missing closing quote makes the word run to the end of the command. In open "a b.wav"
      // type waveaudio alias x, the quoted path is one word and the command has six.
      const std::size_t end = command.find(u'"', at + 1);
      words.push_back(command.substr(at + 1, end == std::u16string::npos ? end : end - at - 1));
      at = end == std::u16string::npos ? command.size() : end + 1;
    } else {
      const std::size_t end = std::min(command.find(u' ', at), command.size());
      words.push_back(command.substr(at, end - at));
      at = end;
    }
  }
  return words;
}

// Asking for the position also stops a device that has reached its end. With a length of 1500,
// position 1000 and 700 ms played, the sum 1700 is past the end, so the device stops at 1500. The
// caller holds the desk lock.
std::int64_t PositionLocked(MciDevice& device) {
  if (!device.playing) return device.positionMs;
  const std::int64_t now = device.positionMs + (Desktop::Current().clock.Now() - device.playedFrom);
  if (now < device.lengthMs) return now;
  device.playing = false;
  device.positionMs = device.lengthMs;
  return device.lengthMs;
}

MCIERROR Open(const std::vector<std::u16string>& words) {
  if (words.size() != 6 || words[2] != u"type" || words[3] != u"waveaudio" || words[4] != u"alias") {
    return MCIERR_UNRECOGNIZED_COMMAND;
  }
  std::u16string path = words[1];
  {
    std::lock_guard lock(Desktop::Current().mu);
    if (Desktop::Current().shell.mciDevices.count(words[5]) != 0) return MCIERR_DUPLICATE_ALIAS;
    // The short form is looked up before the character test and replaced by the path it stands
    // for, which may itself hold characters beyond ASCII.
    const auto alias = Desktop::Current().shell.shortPaths.find(path);
    if (alias != Desktop::Current().shell.shortPaths.end()) path = alias->second;
    else if (std::any_of(path.begin(), path.end(), [](char16_t c) { return c >= 0x80; })) return MCIERR_FILE_NOT_FOUND;
  }
  const std::string file = QString::fromStdU16String(path).toStdString();
  if (!std::filesystem::is_regular_file(file)) return MCIERR_FILE_NOT_FOUND;
  const auto samples = DecodeMono16k(file);
  if (!samples) return MCIERR_INVALID_FILE;
  // The lock was released while the file was read and decoded, so a long file does not hold up the
  // desk.
  std::lock_guard lock(Desktop::Current().mu);
  // 16 samples make one millisecond at 16 kHz: 24000 samples give a length of 1500.
  Desktop::Current().shell.mciDevices[words[5]] = MciDevice{path, static_cast<std::int64_t>(samples->size()) / 16};
  return 0;
}

}  // namespace

HRESULT CreateMediaEngineFactory(const IID& interfaceId, void** object) {
  {
    std::lock_guard lock(Desktop::Current().mu);
    if (!Desktop::Current().shell.mediaEngineInstalled) return REGDB_E_CLASSNOTREG;
  }
  // QueryInterface adds the caller's reference and Release drops the one from construction, so a
  // failed query leaves no factory behind.
  auto* factory = new MediaEngineFactory;
  const HRESULT result = factory->QueryInterface(interfaceId, object);
  factory->Release();
  return result;
}

MCIERROR DeskWinmm::mciSendStringW(LPCWSTR command, LPWSTR answer, UINT answerSize, HWND) {
  if (command == nullptr) return MCIERR_UNRECOGNIZED_COMMAND;
  const std::vector<std::u16string> words = Words(command);
  if (words.size() < 2) return MCIERR_UNRECOGNIZED_COMMAND;
  // Emptied up front, so commands without a reply and failing ones leave an empty text.
  if (answer != nullptr && answerSize > 0) answer[0] = 0;
  // Handled before the lock is taken, because Open takes the same lock itself.
  if (words[0] == u"open") return Open(words);
  std::lock_guard lock(Desktop::Current().mu);
  auto& devices = Desktop::Current().shell.mciDevices;
  const auto found = devices.find(words[1]);
  if (found == devices.end()) return MCIERR_INVALID_DEVICE_NAME;
  MciDevice& device = found->second;
  std::u16string reply;
  // After the erase device refers to nothing, so no code below the branches may use it. Positions
  // are already kept in milliseconds, so the accepted time format changes nothing.
  if (words[0] == u"close") {
    devices.erase(found);
  } else if (words[0] == u"set" && words.size() == 5 && words[2] == u"time" && words[3] == u"format" &&
             words[4] == u"milliseconds") {
  } else if (words[0] == u"play") {
    if (!device.playing) {
      // A device at its end stays stopped there; it plays again only after a seek back.
      if (PositionLocked(device) >= device.lengthMs) device.positionMs = device.lengthMs;
      device.playedFrom = Desktop::Current().clock.Now();
      device.playing = device.positionMs < device.lengthMs;
    }
    device.paused = false;
  } else if (words[0] == u"pause") {
    // PositionLocked goes first because it may find the end and clear playing; the device then
    // counts as stopped, not paused.
    device.positionMs = PositionLocked(device);
    device.paused = device.playing;
    device.playing = false;
  } else if (words[0] == u"seek" && words.size() == 4 && words[2] == u"to") {
    // Text that is not a number reads as 0. The target is kept within the file, so 9000 in a file
    // of 1500 ms lands at 1500, and the device is left stopped.
    const std::int64_t target = QString::fromStdU16String(words[3]).toLongLong();
    device.positionMs = std::clamp<std::int64_t>(target, 0, device.lengthMs);
    device.playing = device.paused = false;
  } else if (words[0] == u"status" && words.size() == 3) {
    // Worked out before the mode is read, so a device that has just run out reports "stopped".
    const std::int64_t position = PositionLocked(device);
    if (words[2] == u"mode") reply = device.playing ? u"playing" : device.paused ? u"paused" : u"stopped";
    else if (words[2] == u"position") reply = QString::number(position).toStdU16String();
    else if (words[2] == u"length") reply = QString::number(device.lengthMs).toStdU16String();
    else return MCIERR_UNRECOGNIZED_COMMAND;
  } else {
    return MCIERR_UNRECOGNIZED_COMMAND;
  }
  // A reply that does not fit with its terminator is dropped whole: the answer stays empty and the
  // command still succeeds.
  if (answer != nullptr && answerSize > reply.size()) {
    std::copy(reply.begin(), reply.end(), answer);
    answer[reply.size()] = 0;
  }
  return 0;
}

BOOL DeskWinmm::mciGetErrorStringW(MCIERROR error, LPWSTR text, UINT size) {
  const std::u16string message =
      error == MCIERR_FILE_NOT_FOUND ? u"Cannot find the specified file. Make sure the path and filename are correct."
      : error == MCIERR_INVALID_DEVICE_NAME ? u"The specified device is not open or is not recognized by MCI."
      : error == MCIERR_DUPLICATE_ALIAS ? u"The specified alias is already being used in this application. Use a unique alias."
      : error == MCIERR_INVALID_FILE ? u"The specified file cannot be played on the specified MCI device."
      : error == MCIERR_UNRECOGNIZED_COMMAND ? u"The driver cannot recognize the specified command."
                                             : u"";
  // An unknown code and a buffer too small for the text and its terminator both give 0 and leave
  // the buffer untouched.
  if (message.empty() || text == nullptr || size <= message.size()) return 0;
  std::copy(message.begin(), message.end(), text);
  text[message.size()] = 0;
  return 1;
}

void Driver::SetMediaEngineInstalled(bool installed) {
  std::lock_guard lock(Desk().mu);
  Desk().shell.mediaEngineInstalled = installed;
}

std::vector<std::u16string> Driver::MciAliases() {
  std::lock_guard lock(Desk().mu);
  std::vector<std::u16string> aliases;
  for (const auto& [alias, device] : Desk().shell.mciDevices) aliases.push_back(alias);
  return aliases;
}

}  // namespace desk
