#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace desk {

// The FFmpeg functions the desk's media foundation calls, by library.
#define PELKO_AVUTIL_FUNCTIONS(F)                                                                                  \
  F(av_audio_fifo_alloc) F(av_audio_fifo_free) F(av_audio_fifo_read) F(av_audio_fifo_size) F(av_audio_fifo_write) \
  F(av_channel_layout_copy) F(av_frame_alloc) F(av_frame_free) F(av_frame_get_buffer) F(av_frame_unref)            \
  F(av_log_set_level)
#define PELKO_AVCODEC_FUNCTIONS(F)                                                                           \
  F(av_packet_alloc) F(av_packet_free) F(av_packet_rescale_ts) F(av_packet_unref) F(avcodec_alloc_context3) \
  F(avcodec_find_encoder) F(avcodec_free_context) F(avcodec_open2) F(avcodec_parameters_from_context)      \
  F(avcodec_parameters_to_context) F(avcodec_receive_frame) F(avcodec_receive_packet) F(avcodec_send_frame) \
  F(avcodec_send_packet)
#define PELKO_AVFORMAT_FUNCTIONS(F)                                                                        \
  F(av_find_best_stream) F(av_interleaved_write_frame) F(av_read_frame) F(av_write_trailer)               \
  F(avformat_alloc_output_context2) F(avformat_close_input) F(avformat_find_stream_info)                  \
  F(avformat_free_context) F(avformat_new_stream) F(avformat_open_input) F(avformat_write_header) F(avio_closep) \
  F(avio_open)
#define PELKO_SWRESAMPLE_FUNCTIONS(F) \
  F(swr_alloc_set_opts2) F(swr_convert) F(swr_free) F(swr_get_out_samples) F(swr_init)

// FFmpeg's functions, loaded on first use: the program starts without FFmpeg's chain of codec
// libraries (over a hundred), which only the recording of meetings needs.
struct Ffmpeg {
#define PELKO_FFMPEG_FIELD(name) decltype(&::name) name = nullptr;
  PELKO_AVUTIL_FUNCTIONS(PELKO_FFMPEG_FIELD)
  PELKO_AVCODEC_FUNCTIONS(PELKO_FFMPEG_FIELD)
  PELKO_AVFORMAT_FUNCTIONS(PELKO_FFMPEG_FIELD)
  PELKO_SWRESAMPLE_FUNCTIONS(PELKO_FFMPEG_FIELD)
#undef PELKO_FFMPEG_FIELD
};

// The functions, loaded once on any thread; null when a library or one of its functions is missing.
const Ffmpeg* LoadFfmpeg();

}  // namespace desk
