/*
 * Fills a table of FFmpeg function pointers from four shared libraries at run time. The result is
 * all or nothing: one missing library or function and LoadFfmpeg answers null, so a caller that
 * gets a table can use every entry.
 */
#include "Windows/Win32/Desk/FfmpegLibraries.h"

#include <dlfcn.h>

#include <optional>

namespace desk {

namespace {

// The library of the major version the program was built against.
void* Open(const char* soname) { return dlopen(soname, RTLD_NOW | RTLD_LOCAL); }

// A library that did not open leaves the pointer null and counts as a missing function.
template <class Function>
bool Bind(void* library, const char* name, Function& function) {
  function = library != nullptr ? reinterpret_cast<Function>(dlsym(library, name)) : nullptr;
  return function != nullptr;
}

std::optional<Ffmpeg> Load() {
  // Kept open for the rest of the process: the decoders and encoders live on in the media objects.
  void* avutil = Open("libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR));
  void* avcodec = Open("libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR));
  void* avformat = Open("libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR));
  void* swresample = Open("libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR));
  Ffmpeg loaded;
  bool complete = true;
  const auto from = [&complete](void* library) {
    // Bind stands before the && so that it still runs after an earlier failure.
    return [&complete, library](auto& function, const char* name) { complete = Bind(library, name, function) && complete; };
  };
// The `bind` of the enclosing block picks the library, and the field's name doubles as the
// symbol's name.
#define PELKO_FFMPEG_LOAD(name) bind(loaded.name, #name);
  {
    const auto bind = from(avutil);
    PELKO_AVUTIL_FUNCTIONS(PELKO_FFMPEG_LOAD)
  }
  {
    const auto bind = from(avcodec);
    PELKO_AVCODEC_FUNCTIONS(PELKO_FFMPEG_LOAD)
  }
  {
    const auto bind = from(avformat);
    PELKO_AVFORMAT_FUNCTIONS(PELKO_FFMPEG_LOAD)
  }
  {
    const auto bind = from(swresample);
    PELKO_SWRESAMPLE_FUNCTIONS(PELKO_FFMPEG_LOAD)
  }
#undef PELKO_FFMPEG_LOAD
  if (!complete) return std::nullopt;
  return loaded;
}

}  // namespace

const Ffmpeg* LoadFfmpeg() {
  // Initialised once even when threads race here. A failure is kept too, so later calls do not try
  // again.
  static const std::optional<Ffmpeg> loaded = Load();
  return loaded ? &*loaded : nullptr;
}

}  // namespace desk
