#pragma once

#include <QtCore/QString>

#include <vector>

#include "Windows/Win32/MediaFoundation.h"

// The thin layer over Media Foundation for compressed audio: decoding any audio file into the
// program's sample format and the formats a meeting recording is encoded with. No state of its
// own. Every failing platform call throws ComException with its result code.
class MediaFoundation {
 public:
  MediaFoundation() = delete;

  // Starts the platform for its lifetime and shuts it down at its end, also on failure.
  class Started {
   public:
    Started();
    ~Started();
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;
  };

  static void Check(HRESULT result);
  static void SetGuid(IMFAttributes* attributes, const GUID& key, const GUID& value);
  static void SetUInt(IMFAttributes* attributes, const GUID& key, UINT value);
  // AAC: mono 48 kHz at 96 kbit/s; PCM: mono 16-bit 16 kHz.
  static ComPtr<IMFMediaType> AudioType(bool aac);
  // A reader whose first audio stream gives the PCM type, whatever the file holds.
  static ComPtr<IMFSourceReader> Reader(const QString& url);
  // The next sample of the first audio stream; none at the end, with `endOfStream` set.
  static ComPtr<IMFSample> Read(IMFSourceReader* reader, bool& endOfStream);
  // A sample's 16-bit audio as floats (a trailing odd byte is ignored).
  static std::vector<float> Samples(IMFSample* sample);
  // The whole file as mono 16 kHz floats; the platform must be started.
  static std::vector<float> ReadAll(const QString& url);
};
