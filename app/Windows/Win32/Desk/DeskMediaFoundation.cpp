/*
 * Implements Media Foundation's audio reading and writing on top of FFmpeg. MFStartup loads FFmpeg
 * and raises a counter, which the calls that create media types, readers and writers check first.
 * A reader is opened, given a mono 16-bit PCM output type, and then pulls packets through decoder
 * and resampler each time a sample is asked for. A writer needs AddStream, SetInputMediaType,
 * BeginWriting, WriteSample and Finalize in that order, and pushes samples through a resampler and
 * a FIFO into an AAC encoder and the container. DecodeMono16k drives the same reader directly and
 * returns floats.
 */
#include "Windows/Win32/Desk/DeskMediaFoundation.h"

#include <QtCore/QUrl>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Windows/Win32/ComObject.h"
#include "Windows/Win32/Desk/FfmpegLibraries.h"

namespace desk {

namespace {

// Successful MFStartup calls not yet matched by MFShutdown.
std::atomic<int> startups{0};

bool Started() { return startups.load() > 0; }

// FFmpeg, which a successful start has loaded: nothing reaches it before that.
const Ffmpeg& Av() { return *LoadFfmpeg(); }

// The FFmpeg failure as the code Windows gives for it.
HRESULT ResultOf(int error) {
  // Only a missing file and a refused one keep their own code. Every other failure is reported as
  // an unsupported format.
  if (error == AVERROR(ENOENT)) return HRESULT_FILE_NOT_FOUND;
  if (error == AVERROR(EACCES)) return HRESULT_ACCESS_DENIED;
  return MF_E_UNSUPPORTED_BYTESTREAM_TYPE;
}

std::string PathOf(LPCWSTR url) {
  std::string path = QString::fromStdU16String(url).toStdString();
  const std::string scheme = "file://";
  if (path.rfind(scheme, 0) == 0) path = QUrl(QString::fromStdString(path)).toLocalFile().toStdString();
  return path;
}

// A list of typed values under GUID keys. It serves both as a media type and as the plain
// attribute store that MFCreateAttributes hands out.
class MediaType final : public ComObject<IMFMediaType, IMFAttributes> {
 public:
  HRESULT SetGUID(const GUID& key, const GUID& value) override { return Set(key, value); }
  HRESULT SetUINT32(const GUID& key, UINT value) override { return Set(key, value); }
  HRESULT SetUnknown(const GUID& key, IUnknown* value) override {
    // Adopt takes over a reference without adding one, so the store needs its own first. It is
    // released when the value is replaced or the list is destroyed.
    if (value != nullptr) value->AddRef();
    return Set(key, ComPtr<IUnknown>::Adopt(value));
  }
  HRESULT GetGUID(const GUID& key, GUID* value) override { return Get(key, value); }
  HRESULT GetUINT32(const GUID& key, UINT* value) override { return Get(key, value); }
  HRESULT GetUnknown(const GUID& key, const IID& interfaceId, void** value) override {
    if (value == nullptr) return E_POINTER;
    *value = nullptr;
    ComPtr<IUnknown> stored;
    const HRESULT result = Get(key, &stored);
    if (result < 0) return result;
    // A null stored under the key is found but has no interface to give. Otherwise QueryInterface
    // gives the caller a separate reference.
    return stored ? stored->QueryInterface(interfaceId, value) : E_NOINTERFACE;
  }

 private:
  using Value = std::variant<GUID, UINT, ComPtr<IUnknown>>;
  static constexpr HRESULT MF_E_ATTRIBUTENOTFOUND = static_cast<HRESULT>(0xC00D36E6);
  static constexpr HRESULT MF_E_INVALIDTYPE = static_cast<HRESULT>(0xC00D36BD);

  // Replaces the value of a key already present, even with one of another type, so each key occurs
  // once and Get can stop at the first match.
  HRESULT Set(const GUID& key, Value value) {
    for (auto& [existing, stored] : items_) {
      if (existing == key) {
        stored = std::move(value);
        return S_OK;
      }
    }
    items_.emplace_back(key, std::move(value));
    return S_OK;
  }
  // The type must match exactly, with no conversion: a UINT asked for as a GUID gives
  // MF_E_INVALIDTYPE, while an absent key gives MF_E_ATTRIBUTENOTFOUND. The caller's value is
  // written only on success.
  template <class T>
  HRESULT Get(const GUID& key, T* value) {
    if (value == nullptr) return E_POINTER;
    for (const auto& [existing, stored] : items_) {
      if (!(existing == key)) continue;
      if (const T* typed = std::get_if<T>(&stored)) {
        *value = *typed;
        return S_OK;
      }
      return MF_E_INVALIDTYPE;
    }
    return MF_E_ATTRIBUTENOTFOUND;
  }
  std::vector<std::pair<GUID, Value>> items_;
};

// A null type, a missing key and a value of another type all read as 0, so callers treat 0 as "not
// given".
UINT Number(IMFMediaType* type, const GUID& key) {
  UINT value = 0;
  return type != nullptr && type->GetUINT32(key, &value) >= 0 ? value : 0;
}

bool IsAudioOf(IMFMediaType* type, const GUID& subtype) {
  GUID major{}, sub{};
  return type != nullptr && type->GetGUID(MF_MT_MAJOR_TYPE, &major) >= 0 && major == MFMediaType_Audio &&
         type->GetGUID(MF_MT_SUBTYPE, &sub) >= 0 && sub == subtype;
}

// 16-bit mono PCM of one rate, the only kind these readers give and these writers take.
bool IsMonoPcm16(IMFMediaType* type) {
  return IsAudioOf(type, MFAudioFormat_PCM) && Number(type, MF_MT_AUDIO_NUM_CHANNELS) == 1 &&
         Number(type, MF_MT_AUDIO_BITS_PER_SAMPLE) == 16 && Number(type, MF_MT_AUDIO_SAMPLES_PER_SECOND) > 0;
}

// Owns its bytes at a fixed size, which is why the maximum and current lengths are equal. The
// pointer from Lock points straight into the vector and lasts only as long as the buffer object.
class MediaBuffer final : public ComObject<IMFMediaBuffer> {
 public:
  explicit MediaBuffer(std::vector<BYTE> bytes) : bytes_(std::move(bytes)) {}
  HRESULT Lock(BYTE** data, DWORD* maxLength, DWORD* currentLength) override {
    if (data == nullptr) return E_POINTER;
    *data = bytes_.data();
    if (maxLength != nullptr) *maxLength = static_cast<DWORD>(bytes_.size());
    if (currentLength != nullptr) *currentLength = static_cast<DWORD>(bytes_.size());
    return S_OK;
  }
  HRESULT Unlock() override { return S_OK; }

 private:
  std::vector<BYTE> bytes_;
};

class MediaSample final : public ComObject<IMFSample> {
 public:
  explicit MediaSample(std::vector<BYTE> bytes) : buffer_(ComPtr<IMFMediaBuffer>::Adopt(new MediaBuffer(std::move(bytes)))) {}
  // The sample has a single buffer that is already contiguous, so nothing is copied. The caller
  // gets the same buffer with a reference added and must release it.
  HRESULT ConvertToContiguousBuffer(IMFMediaBuffer** buffer) override {
    if (buffer == nullptr) return E_POINTER;
    buffer_->AddRef();
    *buffer = buffer_.get();
    return S_OK;
  }
  // The sample's bytes, as a writer reads them.
  std::vector<BYTE> Bytes() const {
    BYTE* data = nullptr;
    DWORD length = 0;
    buffer_->Lock(&data, nullptr, &length);
    std::vector<BYTE> bytes(data, data + length);
    buffer_->Unlock();
    return bytes;
  }

 private:
  ComPtr<IMFMediaBuffer> buffer_;
};

// Decodes one audio stream on demand. Open must succeed before SetCurrentMediaType, which reads
// the decoder's format, and ReadSample refuses to work until a resampler exists.
class SourceReader final : public ComObject<IMFSourceReader> {
 public:
  // Also runs after an Open that failed halfway. These FFmpeg functions accept pointers that are
  // still null, so no record of how far it got is needed.
  ~SourceReader() override {
    Av().swr_free(&resampler_);
    Av().avcodec_free_context(&decoder_);
    Av().avformat_close_input(&format_);
    Av().av_frame_free(&frame_);
    Av().av_packet_free(&packet_);
  }

  // Opens the file and its first audio stream; answers the failure's code.
  HRESULT Open(const std::string& path) {
    int error = Av().avformat_open_input(&format_, path.c_str(), nullptr, nullptr);
    if (error < 0) return ResultOf(error);
    if (Av().avformat_find_stream_info(format_, nullptr) < 0) return MF_E_UNSUPPORTED_BYTESTREAM_TYPE;
    const AVCodec* codec = nullptr;
    // The stream's index is kept because it need not be 0, for instance when a video stream comes
    // first. Feed uses it to pick out the packets that belong to the decoder.
    stream_ = Av().av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream_ < 0 || codec == nullptr) return MF_E_UNSUPPORTED_BYTESTREAM_TYPE;
    decoder_ = Av().avcodec_alloc_context3(codec);
    if (decoder_ == nullptr ||
        Av().avcodec_parameters_to_context(decoder_, format_->streams[stream_]->codecpar) < 0 ||
        Av().avcodec_open2(decoder_, codec, nullptr) < 0) {
      return MF_E_UNSUPPORTED_BYTESTREAM_TYPE;
    }
    frame_ = Av().av_frame_alloc();
    packet_ = Av().av_packet_alloc();
    return S_OK;
  }

  HRESULT SetCurrentMediaType(DWORD streamIndex, DWORD*, IMFMediaType* mediaType) override {
    if (streamIndex != MF_SOURCE_READER_FIRST_AUDIO_STREAM) return E_INVALIDARG;
    if (!IsMonoPcm16(mediaType)) return MF_E_INVALIDMEDIATYPE;
    rate_ = static_cast<int>(Number(mediaType, MF_MT_AUDIO_SAMPLES_PER_SECOND));
    // Drops the resampler of an earlier call, so the type can be set again. The new one does the
    // whole conversion, such as 44100 Hz stereo float to 16000 Hz mono 16-bit.
    Av().swr_free(&resampler_);
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    if (Av().swr_alloc_set_opts2(&resampler_, &mono, AV_SAMPLE_FMT_S16, rate_, &decoder_->ch_layout,
                            decoder_->sample_fmt, decoder_->sample_rate, 0, nullptr) < 0 ||
        Av().swr_init(resampler_) < 0) {
      return MF_E_INVALIDMEDIATYPE;
    }
    return S_OK;
  }

  HRESULT ReadSample(DWORD streamIndex, DWORD, DWORD* actualStreamIndex, DWORD* streamFlags, std::int64_t* timestamp,
                     IMFSample** sample) override {
    if (streamIndex != MF_SOURCE_READER_FIRST_AUDIO_STREAM) return E_INVALIDARG;
    if (sample == nullptr || streamFlags == nullptr) return E_POINTER;
    // Without a resampler no output type has been set, and rate_ would still be 0 in the division
    // below.
    if (resampler_ == nullptr) return MF_E_INVALIDREQUEST;
    *sample = nullptr;
    *streamFlags = 0;
    if (actualStreamIndex != nullptr) *actualStreamIndex = 0;
    // The time is in units of 100 nanoseconds and is taken before decoding, so it marks where this
    // sample begins. After 8000 samples at 16000 Hz it is 5,000,000, half a second.
    if (timestamp != nullptr) *timestamp = produced_ * 10'000'000 / rate_;
    std::vector<BYTE> bytes;
    const HRESULT result = NextBytes(bytes);
    if (result < 0) return result;
    // NextBytes leaves the vector empty only at the end. That is a success with a null sample and
    // the flag set, and further calls give the same answer.
    if (bytes.empty()) {
      *streamFlags = MF_SOURCE_READERF_ENDOFSTREAM;
      return S_OK;
    }
    produced_ += static_cast<std::int64_t>(bytes.size() / 2);
    return GiveOut<IMFSample>(new MediaSample(std::move(bytes)), sample);
  }

 private:
  // Decodes until some converted audio is there; empty at the end of the stream.
  HRESULT NextBytes(std::vector<BYTE>& bytes) {
    // Asks the decoder for a frame first and feeds it only when it wants more input. The loop is
    // needed because a packet may yield no frame yet, and the resampler may hold back a short
    // frame without giving output.
    while (bytes.empty() && !finished_) {
      const int received = Av().avcodec_receive_frame(decoder_, frame_);
      if (received == 0) {
        Convert(frame_->extended_data, frame_->nb_samples, bytes);
        Av().av_frame_unref(frame_);
      } else if (received == AVERROR_EOF) {
        Convert(nullptr, 0, bytes);  // what the resampler still holds
        // Keeps later calls from draining the decoder and the resampler again.
        finished_ = true;
      } else if (received == AVERROR(EAGAIN)) {
        const HRESULT fed = Feed();
        if (fed < 0) return fed;
      } else {
        return MF_E_UNSUPPORTED_BYTESTREAM_TYPE;
      }
    }
    return S_OK;
  }

  // Hands the decoder the next packet of the stream, or the end.
  HRESULT Feed() {
    for (;;) {
      const int read = Av().av_read_frame(format_, packet_);
      if (read < 0) {
        // A null packet tells the decoder to give out the frames it still holds and then report
        // AVERROR_EOF, which ends the loop in NextBytes. Any failed read is taken as the end of
        // the stream.
        Av().avcodec_send_packet(decoder_, nullptr);
        return S_OK;
      }
      // Packets of other streams are dropped and the loop reads on.
      const bool ours = packet_->stream_index == stream_;
      const int sent = ours ? Av().avcodec_send_packet(decoder_, packet_) : 0;
      // The decoder keeps what it needs of the packet, so it can be cleared at once. It must be,
      // as the next read reuses it.
      Av().av_packet_unref(packet_);
      // A damaged packet is skipped, as a player would.
      if (ours && (sent == 0 || sent == AVERROR_INVALIDDATA)) return S_OK;
    }
  }

  // Appends the converted audio to the bytes. A null input with a count of 0 flushes the
  // resampler.
  void Convert(uint8_t** input, int count, std::vector<BYTE>& bytes) {
    // This is an upper bound that includes samples the resampler has held back. The real count
    // comes from swr_convert, and only that many 2-byte samples are kept.
    const int room = Av().swr_get_out_samples(resampler_, count);
    if (room <= 0) return;
    std::vector<BYTE> out(static_cast<std::size_t>(room) * 2);
    uint8_t* planes[] = {out.data()};
    const int made = Av().swr_convert(resampler_, planes, room, const_cast<const uint8_t**>(input), count);
    if (made > 0) bytes.insert(bytes.end(), out.begin(), out.begin() + made * 2);
  }

  AVFormatContext* format_ = nullptr;
  AVCodecContext* decoder_ = nullptr;
  SwrContext* resampler_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  int stream_ = -1;
  int rate_ = 0;
  // Output samples given so far, counted at rate_, from which the timestamps are worked out.
  std::int64_t produced_ = 0;
  bool finished_ = false;
};

// Encodes mono PCM to one AAC stream in a file. The added_, inRate_ and writing_ members record
// how far the setup has come, and each method refuses to run before its turn.
class SinkWriter final : public ComObject<IMFSinkWriter> {
 public:
  explicit SinkWriter(std::string path) : path_(std::move(path)) {}
  ~SinkWriter() override {
    // The file is still open here only if Finalize did not close it, since avio_closep also clears
    // the pointer. This must come before the context is freed, because freeing it does not close
    // the file.
    if (format_ != nullptr && format_->pb != nullptr) Av().avio_closep(&format_->pb);
    Av().avformat_free_context(format_);
    Av().avcodec_free_context(&encoder_);
    Av().swr_free(&resampler_);
    if (fifo_ != nullptr) Av().av_audio_fifo_free(fifo_);
  }

  HRESULT AddStream(IMFMediaType* targetType, DWORD* streamIndex) override {
    if (streamIndex == nullptr) return E_POINTER;
    // A second stream is refused, and so is anything but mono AAC.
    if (added_ || !IsAudioOf(targetType, MFAudioFormat_AAC) || Number(targetType, MF_MT_AUDIO_NUM_CHANNELS) != 1) {
      return MF_E_INVALIDMEDIATYPE;
    }
    outRate_ = static_cast<int>(Number(targetType, MF_MT_AUDIO_SAMPLES_PER_SECOND));
    // The type gives bytes per second and the encoder wants bits: 12000 becomes 96000. Widening
    // before the multiplication keeps large values from wrapping.
    bitRate_ = static_cast<std::int64_t>(Number(targetType, MF_MT_AUDIO_AVG_BYTES_PER_SECOND)) * 8;
    if (outRate_ <= 0 || bitRate_ <= 0) return MF_E_INVALIDMEDIATYPE;
    added_ = true;
    *streamIndex = 0;
    return S_OK;
  }

  HRESULT SetInputMediaType(DWORD streamIndex, IMFMediaType* inputType, IMFAttributes*) override {
    if (!added_ || streamIndex != 0) return E_INVALIDARG;
    if (!IsMonoPcm16(inputType)) return MF_E_INVALIDMEDIATYPE;
    // The check above guarantees a rate above 0, so BeginWriting can take 0 to mean that no input
    // type was set.
    inRate_ = static_cast<int>(Number(inputType, MF_MT_AUDIO_SAMPLES_PER_SECOND));
    return S_OK;
  }

  HRESULT BeginWriting() override {
    if (inRate_ == 0 || format_ != nullptr) return MF_E_INVALIDREQUEST;
    const AVCodec* codec = Av().avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (codec == nullptr) return MF_E_INVALIDMEDIATYPE;
    // FFmpeg chooses the container from the file name's extension.
    if (Av().avformat_alloc_output_context2(&format_, nullptr, nullptr, path_.c_str()) < 0) return E_INVALIDARG;
    encoder_ = Av().avcodec_alloc_context3(codec);
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    Av().av_channel_layout_copy(&encoder_->ch_layout, &mono);
    encoder_->sample_rate = outRate_;
    encoder_->sample_fmt = AV_SAMPLE_FMT_FLTP;
    encoder_->bit_rate = bitRate_;
    // One tick is one output sample, so timestamps are plain sample counts.
    encoder_->time_base = AVRational{1, outRate_};
    // Containers such as MP4 keep the codec's setup in their header rather than in the stream. The
    // encoder has to know this before it is opened.
    if (format_->oformat->flags & AVFMT_GLOBALHEADER) encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (Av().avcodec_open2(encoder_, codec, nullptr) < 0) return MF_E_INVALIDMEDIATYPE;
    AVStream* stream = Av().avformat_new_stream(format_, nullptr);
    if (stream == nullptr || Av().avcodec_parameters_from_context(stream->codecpar, encoder_) < 0) return E_INVALIDARG;
    stream->time_base = encoder_->time_base;
    if (Av().swr_alloc_set_opts2(&resampler_, &mono, AV_SAMPLE_FMT_FLTP, outRate_, &mono, AV_SAMPLE_FMT_S16, inRate_, 0,
                            nullptr) < 0 ||
        Av().swr_init(resampler_) < 0) {
      return MF_E_INVALIDMEDIATYPE;
    }
    // The encoder sets frame_size when it opens, so the FIFO cannot be allocated earlier. This is
    // only its starting size, as writing to it makes it grow.
    fifo_ = Av().av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, 1, encoder_->frame_size);
    // The file is opened only after encoder and resampler are ready, so a refused setup leaves an
    // existing file untouched.
    const int opened = Av().avio_open(&format_->pb, path_.c_str(), AVIO_FLAG_WRITE);
    if (opened < 0) return ResultOf(opened);
    if (Av().avformat_write_header(format_, nullptr) < 0) return E_INVALIDARG;
    writing_ = true;
    return S_OK;
  }

  HRESULT WriteSample(DWORD streamIndex, IMFSample* sample) override {
    if (!writing_) return MF_E_INVALIDREQUEST;
    if (streamIndex != 0 || sample == nullptr) return E_INVALIDARG;
    IMFMediaBuffer* buffer = nullptr;
    if (sample->ConvertToContiguousBuffer(&buffer) < 0) return E_INVALIDARG;
    BYTE* data = nullptr;
    DWORD length = 0;
    buffer->Lock(&data, nullptr, &length);
    const uint8_t* input[] = {data};
    // The length is in bytes and a mono 16-bit sample takes two, so 3200 bytes are 1600 samples.
    const HRESULT result = Resample(input, static_cast<int>(length / 2));
    buffer->Unlock();
    buffer->Release();
    // Only whole frames are encoded now. The rest waits in the FIFO for the next sample or for
    // Finalize.
    return result < 0 ? result : EncodeFull(false);
  }

  HRESULT Finalize() override {
    if (!writing_) return MF_E_INVALIDREQUEST;
    // Cleared before the work starts, so a second Finalize or a late WriteSample is refused even
    // if this one fails.
    writing_ = false;
    // The stages are emptied in the order the audio passes through them: resampler, FIFO, encoder,
    // and then the container's trailer. Another order would lose the tail that an earlier stage
    // still holds.
    HRESULT result = Resample(nullptr, 0);
    if (result >= 0) result = EncodeFull(true);
    if (result >= 0) result = Encode(nullptr);
    if (result >= 0 && Av().av_write_trailer(format_) < 0) result = E_INVALIDARG;
    // The file is closed even when a step above failed, and the first failure is the one returned.
    if (Av().avio_closep(&format_->pb) < 0 && result >= 0) result = E_INVALIDARG;
    return result;
  }

 private:
  // Converts to float at the output rate and queues the result in the FIFO. With one channel, a
  // float per sample is enough room. A null input flushes what the resampler holds.
  HRESULT Resample(const uint8_t** input, int count) {
    const int room = Av().swr_get_out_samples(resampler_, count);
    if (room <= 0) return S_OK;
    std::vector<float> out(static_cast<std::size_t>(room));
    uint8_t* planes[] = {reinterpret_cast<uint8_t*>(out.data())};
    const int made = Av().swr_convert(resampler_, planes, room, input, count);
    if (made < 0) return E_INVALIDARG;
    void* written[] = {out.data()};
    if (made > 0 && Av().av_audio_fifo_write(fifo_, written, made) < made) return E_INVALIDARG;
    return S_OK;
  }

  // Encodes every whole frame waiting; at the end, the last partial frame too.
  HRESULT EncodeFull(bool last) {
    const int frameSize = encoder_->frame_size;
    // With frames of 1024 samples and 2500 waiting, two frames are encoded and 452 samples stay
    // behind. Only the last call sends those as a short frame.
    while (Av().av_audio_fifo_size(fifo_) >= frameSize || (last && Av().av_audio_fifo_size(fifo_) > 0)) {
      AVFrame* frame = Av().av_frame_alloc();
      frame->nb_samples = std::min(frameSize, Av().av_audio_fifo_size(fifo_));
      frame->format = AV_SAMPLE_FMT_FLTP;
      frame->sample_rate = outRate_;
      Av().av_channel_layout_copy(&frame->ch_layout, &encoder_->ch_layout);
      if (Av().av_frame_get_buffer(frame, 0) < 0) {
        Av().av_frame_free(&frame);
        return E_INVALIDARG;
      }
      Av().av_audio_fifo_read(fifo_, reinterpret_cast<void**>(frame->data), frame->nb_samples);
      // Each frame's timestamp is the number of samples before it: 0, 1024, 2048 for full frames
      // of 1024.
      frame->pts = nextPts_;
      nextPts_ += frame->nb_samples;
      const HRESULT result = Encode(frame);
      Av().av_frame_free(&frame);
      if (result < 0) return result;
    }
    return S_OK;
  }

  // Sends one frame and writes out every packet that is ready, which may be none. A null frame
  // makes the encoder give up its remaining packets.
  HRESULT Encode(AVFrame* frame) {
    if (Av().avcodec_send_frame(encoder_, frame) < 0) return E_INVALIDARG;
    AVPacket* packet = Av().av_packet_alloc();
    int received = 0;
    while ((received = Av().avcodec_receive_packet(encoder_, packet)) == 0) {
      // Writing the header may have changed the stream's time base, so the encoder's ticks are
      // converted for each packet.
      Av().av_packet_rescale_ts(packet, encoder_->time_base, format_->streams[0]->time_base);
      packet->stream_index = 0;
      if (Av().av_interleaved_write_frame(format_, packet) < 0) {
        Av().av_packet_free(&packet);
        return E_INVALIDARG;
      }
    }
    Av().av_packet_free(&packet);
    // AVERROR(EAGAIN) means the encoder wants another frame and AVERROR_EOF that it is drained.
    // Both are the normal ways out of the loop.
    return received == AVERROR(EAGAIN) || received == AVERROR_EOF ? S_OK : E_INVALIDARG;
  }

  std::string path_;
  bool added_ = false, writing_ = false;
  int inRate_ = 0, outRate_ = 0;
  std::int64_t bitRate_ = 0, nextPts_ = 0;
  AVFormatContext* format_ = nullptr;
  AVCodecContext* encoder_ = nullptr;
  SwrContext* resampler_ = nullptr;
  AVAudioFifo* fifo_ = nullptr;
};

}  // namespace

HRESULT DeskMfplat::MFStartup(ULONG version, DWORD) {
  if (version != MF_VERSION) return static_cast<HRESULT>(0xC00D36E3);  // MF_E_BAD_STARTUP_VERSION
  if (LoadFfmpeg() == nullptr) return E_FAIL;  // FFmpeg's libraries are not installed
  // The codecs' own chatter is no failure; failures come back as result codes.
  Av().av_log_set_level(AV_LOG_ERROR);
  // Counted only after FFmpeg has loaded, so a failed start needs no matching shutdown.
  ++startups;
  return S_OK;
}

HRESULT DeskMfplat::MFShutdown() {
  // A shutdown without a matching start changes nothing and still succeeds.
  if (startups.load() > 0) --startups;
  return S_OK;
}

HRESULT DeskMfplat::MFCreateMediaType(IMFMediaType** mediaType) {
  if (!Started()) return MF_E_NOT_INITIALIZED;
  return GiveOut<IMFMediaType>(new MediaType, mediaType);
}

// The size argument is ignored because the list grows as needed. The caller owns the one reference
// the new object starts with.
HRESULT DeskMfplat::MFCreateAttributes(IMFAttributes** attributes, UINT) {
  if (attributes == nullptr) return E_POINTER;
  *attributes = new MediaType;
  return S_OK;
}

HRESULT DeskMfplat::MFCreateSourceReaderFromURL(LPCWSTR url, IMFAttributes*, IMFSourceReader** reader) {
  if (!Started()) return MF_E_NOT_INITIALIZED;
  if (url == nullptr || reader == nullptr) return E_POINTER;
  auto* created = new SourceReader;
  const HRESULT result = created->Open(PathOf(url));
  if (result < 0) {
    // Drops the only reference, which destroys the reader and frees whatever Open had set up.
    created->Release();
    return result;
  }
  return GiveOut<IMFSourceReader>(created, reader);
}

HRESULT DeskMfplat::MFCreateSinkWriterFromURL(LPCWSTR url, void*, IMFAttributes*, IMFSinkWriter** writer) {
  if (!Started()) return MF_E_NOT_INITIALIZED;
  if (url == nullptr || writer == nullptr) return E_POINTER;
  // The writer only stores the path here. The file is opened in BeginWriting, so a path that
  // cannot be written fails there.
  return GiveOut<IMFSinkWriter>(new SinkWriter(PathOf(url)), writer);
}

// Takes a path, not a URL, and gives 16000 samples per second. A failure partway returns nothing
// at all rather than the part decoded so far, while a stream without samples gives an empty
// vector.
std::optional<std::vector<float>> DecodeMono16k(const std::string& path) {
  SourceReader reader;
  if (reader.Open(path) < 0) return std::nullopt;
  MediaType type;
  type.SetGUID(MF_MT_MAJOR_TYPE, MFMediaType_Audio);
  type.SetGUID(MF_MT_SUBTYPE, MFAudioFormat_PCM);
  type.SetUINT32(MF_MT_AUDIO_NUM_CHANNELS, 1);
  type.SetUINT32(MF_MT_AUDIO_BITS_PER_SAMPLE, 16);
  type.SetUINT32(MF_MT_AUDIO_SAMPLES_PER_SECOND, 16000);
  if (reader.SetCurrentMediaType(MF_SOURCE_READER_FIRST_AUDIO_STREAM, nullptr, &type) < 0) return std::nullopt;
  std::vector<float> samples;
  for (;;) {
    DWORD flags = 0;
    IMFSample* raw = nullptr;
    if (reader.ReadSample(MF_SOURCE_READER_FIRST_AUDIO_STREAM, 0, nullptr, &flags, nullptr, &raw) < 0) {
      return std::nullopt;
    }
    if ((flags & MF_SOURCE_READERF_ENDOFSTREAM) != 0 || raw == nullptr) break;
    // Takes over the reference from ReadSample, so each sample is released at the end of its
    // round.
    const auto sample = ComPtr<IMFSample>::Adopt(raw);
    IMFMediaBuffer* rawBuffer = nullptr;
    if (sample->ConvertToContiguousBuffer(&rawBuffer) < 0) return std::nullopt;
    const auto buffer = ComPtr<IMFMediaBuffer>::Adopt(rawBuffer);
    BYTE* data = nullptr;
    DWORD length = 0;
    buffer->Lock(&data, nullptr, &length);
    // Joins two bytes, low one first, into a signed sample and scales it to the range from -1 to
    // just under 1. The bytes 0x00 0xC0 make 0xC000, which is -16384, or -0.5. The bound leaves
    // out an odd last byte.
    for (DWORD at = 0; at + 1 < length; at += 2) {
      samples.push_back(static_cast<float>(static_cast<std::int16_t>(data[at] | (data[at + 1] << 8))) / 32768.0f);
    }
    buffer->Unlock();
  }
  return samples;
}

}  // namespace desk
