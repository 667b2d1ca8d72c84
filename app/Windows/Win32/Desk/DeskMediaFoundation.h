#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Windows/Win32/MediaFoundation.h"

namespace desk {

// Media Foundation over FFmpeg: readers decode any file FFmpeg reads into 16-bit PCM of the asked
// rate, mono; sink writers encode 16-bit PCM to AAC in an MPEG-4 file. Objects other than readers
// and writers (media types, attribute stores) are plain attribute maps.
class DeskMfplat final : public Mfplat {
 public:
  HRESULT MFStartup(ULONG version, DWORD flags) override;
  HRESULT MFShutdown() override;
  HRESULT MFCreateMediaType(IMFMediaType** mediaType) override;
  HRESULT MFCreateAttributes(IMFAttributes** attributes, UINT initialSize) override;
  HRESULT MFCreateSourceReaderFromURL(LPCWSTR url, IMFAttributes* attributes, IMFSourceReader** reader) override;
  HRESULT MFCreateSinkWriterFromURL(LPCWSTR url, void* byteStream, IMFAttributes* attributes,
                                    IMFSinkWriter** writer) override;
};

// The first audio stream of a file as float mono 16 kHz samples; none when FFmpeg cannot read it.
std::optional<std::vector<float>> DecodeMono16k(const std::string& path);

}  // namespace desk
