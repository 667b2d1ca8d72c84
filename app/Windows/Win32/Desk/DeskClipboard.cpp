/*
 * Plays the Windows clipboard for the desk, along with the global memory, metafile and palette
 * handles that carry its data. A program allocates a block, opens the clipboard, empties it, hands
 * the block over and closes; closing records the changed content and shows its text in the
 * toolkit. WriteFromToolkit goes the other way, from toolkit text to clipboard content. The bytes
 * behind the handles sit in two tables, globals and graphics, and a handle works as long as it has
 * an entry there. Clipboard state and tables belong to the current Desktop and are used under its
 * lock; registered format numbers live outside it.
 */
#include <QtCore/QString>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>

#include "Windows/Win32/Desk/AppReactions.h"
#include "Windows/Win32/Desk/ClipboardBridge.h"
#include "Windows/Win32/Desk/DeskBackend.h"
#include "Windows/Win32/Desk/DeskGdi.h"
#include "Windows/Win32/Desk/Desktop.h"
#include "Windows/Win32/Win32Constants.h"

namespace desk {

namespace {

// A steady clock, so changes to the wall clock don't matter. heldUntilMs is compared with this
// value and must be counted on the same clock.
std::int64_t RealNowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

template <class T>
T Fail(DWORD code, T answer) {
  Win32Backend::SetLastError(code);
  return answer;
}

// The clipboard is open by the calling thread (desk lock held).
bool OpenByCaller(Desktop& desk) {
  // A zero openTid means nobody has the clipboard open, so it is ruled out before the thread ids
  // are compared.
  return desk.clipboard.openTid != 0 && desk.clipboard.openTid == desk.CurrentThreadLocked().tid;
}

// Metafiles and palettes go to the clipboard by their graphics handles, everything else as memory.
bool ByGraphicsHandle(UINT format) { return format == CF_ENHMETAFILE || format == CF_PALETTE; }

// A format already present keeps its place and only its bytes are replaced, so
// EnumClipboardFormats lists formats in the order they were first put.
void PutFormatLocked(ClipboardState& clip, UINT format, std::vector<BYTE> bytes) {
  const auto existing = std::find_if(clip.formats.begin(), clip.formats.end(), [format](const auto& entry) { return entry.first == format; });
  if (existing != clip.formats.end()) existing->second = std::move(bytes);
  else clip.formats.emplace_back(format, std::move(bytes));
}

// The owner's thread answers a render request: it puts the data without opening the clipboard,
// which the reader holds meanwhile.
bool RenderedByOwner(Desktop& desk) {
  const Window* owner = desk.FindWindow(desk.clipboard.owner);
  return owner != nullptr && owner->tid == desk.CurrentThreadLocked().tid;
}

// The rendered data completes the content it was promised for: the sequence stays, the content
// as its readers see it is recorded for its owner, and the pastes waiting for it take it.
HANDLE RenderLocked(Desktop& desk, UINT format, HANDLE memory) {
  ClipboardState& clip = desk.clipboard;
  const auto data = clip.globals.find(memory);
  // An unknown handle leaves the promise standing, so the owner can still answer it with a good
  // one.
  if (data == clip.globals.end()) return Fail<HANDLE>(ERROR_INVALID_HANDLE, nullptr);
  std::vector<BYTE> bytes = std::move(data->second);
  clip.globals.erase(data);
  // The promise goes before the waiting pastes are served, so the format no longer counts as
  // outstanding when they read it.
  clip.promised.erase(format);
  PutFormatLocked(clip, format, std::move(bytes));
  clip.history.push_back({clip.formats, desk.CurrentThreadLocked().pid});
  ServeRenderedPastesLocked(desk);
  return memory;
}

// Every change makes a new sequence number and frees the data handed out for the old content.
void ChangedLocked(Desktop& desk) {
  ClipboardState& clip = desk.clipboard;
  ++clip.sequence;
  clip.changedSinceOpen = true;
  // Handles from GetClipboardData are copies that outlive CloseClipboard and end here. A handle
  // may be in either table, so both are tried; erasing an absent one does nothing.
  for (const HANDLE handle : clip.owned) {
    clip.globals.erase(handle);
    clip.graphics.erase(handle);
  }
  clip.owned.clear();
}

// The text the toolkit shows for the content: none while the text is still to be rendered.
std::optional<std::u16string> ShownTextLocked(const ClipboardState& clip) {
  // A promised format is listed with no bytes, which TextOf would report as an empty text rather
  // than as no text.
  if (clip.promised.contains(CF_UNICODETEXT)) return std::nullopt;
  return TextOf(clip.formats);
}

}  // namespace

std::vector<BYTE> TextBytes(const std::u16string& text) {
  // The terminating NUL is stored too: "ab" takes (2 + 1) * 2 = 6 bytes.
  std::vector<BYTE> bytes((text.size() + 1) * sizeof(char16_t));
  std::memcpy(bytes.data(), text.c_str(), bytes.size());
  return bytes;
}

// Gives the text up to its first NUL, or all of it if there is none. An odd last byte is dropped
// by the division: 7 bytes make 3 characters. No value means the content has no text format at
// all.
std::optional<std::u16string> TextOf(const ClipboardFormats& formats) {
  for (const auto& [format, bytes] : formats) {
    if (format != CF_UNICODETEXT) continue;
    std::u16string text(bytes.size() / sizeof(char16_t), u'\0');
    if (!text.empty()) std::memcpy(text.data(), bytes.data(), text.size() * sizeof(char16_t));  // a promised text has no bytes
    return text.substr(0, text.find(u'\0'));
  }
  return std::nullopt;
}

void WriteFromToolkit(const std::u16string& text) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  ClipboardState& clip = desk.clipboard;
  // While another program has the clipboard open, the toolkit's write fails, as any program's does.
  if (clip.openTid != 0 || clip.heldUntilMs > RealNowMs()) return;
  // The whole content is replaced, so other formats go as well. The toolkit is not told, since the
  // text came from it.
  clip.formats = {{CF_UNICODETEXT, TextBytes(text)}};
  clip.NewOwner(nullptr);
  ChangedLocked(desk);
  clip.history.push_back({clip.formats, desk.selfPid});
}

// Succeeds again for the thread that already holds the clipboard, replacing the window. That
// window matters later: EmptyClipboard passes it on as the new owner.
BOOL DeskUser32::OpenClipboard(HWND window) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  ClipboardState& clip = desk.clipboard;
  const u32 caller = desk.CurrentThreadLocked().tid;
  if ((clip.openTid != 0 && clip.openTid != caller) || clip.heldUntilMs > RealNowMs())
    return Fail<BOOL>(ERROR_ACCESS_DENIED, 0);
  clip.openTid = caller;
  clip.openWindow = window;
  // CloseClipboard reads this flag to tell a mere read from a change, so it starts cleared at each
  // opening.
  clip.changedSinceOpen = false;
  return 1;
}

BOOL DeskUser32::CloseClipboard() {
  Desktop& desk = Desktop::Current();
  std::unique_lock lock(desk.mu);
  ClipboardState& clip = desk.clipboard;
  if (!OpenByCaller(desk)) return Fail<BOOL>(ERROR_CLIPBOARD_NOT_OPEN, 0);
  clip.openTid = 0;
  // Opening only to read adds nothing to the history and leaves the toolkit alone.
  if (!clip.changedSinceOpen) return 1;
  clip.history.push_back({clip.formats, desk.CurrentThreadLocked().pid});
  std::optional<std::u16string> text = ShownTextLocked(clip);
  // The text was taken under the lock; the toolkit is called without it, because WriteFromToolkit
  // takes the same lock.
  lock.unlock();
  ShowInToolkit(std::move(text));
  return 1;
}

BOOL DeskUser32::EmptyClipboard() {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  if (!OpenByCaller(desk)) return Fail<BOOL>(ERROR_CLIPBOARD_NOT_OPEN, 0);
  ClipboardState& clip = desk.clipboard;
  clip.formats.clear();
  clip.NewOwner(clip.openWindow);
  // The sequence number moves even if the clipboard was already empty, and data handed out earlier
  // is freed.
  ChangedLocked(desk);
  return 1;
}

// Works in three ways. The owner's thread answering a promise goes through RenderLocked and needs
// no open clipboard. A null handle promises the format for later. Otherwise the bytes move out of
// the handle's table into the clipboard, and the caller's handle stops working although it is
// returned as the success value.
HANDLE DeskUser32::SetClipboardData(UINT format, HANDLE memory) {
  Desktop& desk = Desktop::Current();
  std::unique_lock lock(desk.mu);
  ClipboardState& clip = desk.clipboard;
  if (clip.promised.contains(format) && memory != nullptr && RenderedByOwner(desk)) {
    const HANDLE rendered = RenderLocked(desk, format, memory);
    if (rendered == nullptr || format != CF_UNICODETEXT) return rendered;
    std::optional<std::u16string> text = ShownTextLocked(clip);
    // Emptied under the lock, so each waiting key runs once even if another render follows.
    const std::vector<std::function<void()>> waitingKeys = std::exchange(clip.awaitingRenderKeys, {});
    lock.unlock();
    // The toolkit has the text before the paste keys that waited for it arrive.
    ShowInToolkit(std::move(text));
    for (const std::function<void()>& key : waitingKeys) key();
    return rendered;
  }
  if (!OpenByCaller(desk)) return Fail<HANDLE>(ERROR_CLIPBOARD_NOT_OPEN, nullptr);
  if (memory == nullptr) {
    // Data to come: only an owner can render it later.
    if (clip.owner == nullptr) return Fail<HANDLE>(ERROR_CLIPBOARD_NOT_OPEN, nullptr);
    clip.promised.insert(format);
    // The empty entry makes the promised format show up in enumeration and availability checks
    // before its data exists.
    PutFormatLocked(clip, format, {});
    ChangedLocked(desk);
    return nullptr;
  }
  auto& store = ByGraphicsHandle(format) ? clip.graphics : clip.globals;
  const auto data = store.find(memory);
  if (data == store.end()) return Fail<HANDLE>(ERROR_INVALID_HANDLE, nullptr);
  // The clipboard owns the memory from here on.
  std::vector<BYTE> bytes = std::move(data->second);
  // Taken out before ChangedLocked runs, which would erase the bytes if this handle had come from
  // GetClipboardData.
  store.erase(data);
  // Real data settles an earlier promise for the same format.
  clip.promised.erase(format);
  PutFormatLocked(clip, format, std::move(bytes));
  ChangedLocked(desk);
  return memory;
}

HANDLE DeskUser32::GetClipboardData(UINT format) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  ClipboardState& clip = desk.clipboard;
  if (!OpenByCaller(desk)) return Fail<HANDLE>(ERROR_CLIPBOARD_NOT_OPEN, nullptr);
  const auto found = std::find_if(clip.formats.begin(), clip.formats.end(), [format](const auto& entry) { return entry.first == format; });
  if (found == clip.formats.end()) return Fail<HANDLE>(ERROR_INVALID_PARAMETER, nullptr);
  // The desk's programs wait for promised data through their pastes; a direct read gets none.
  if (clip.promised.contains(format)) return Fail<HANDLE>(ERROR_INVALID_PARAMETER, nullptr);
  // The reader gets its own copy under a new handle, so writing through it leaves the clipboard
  // content alone. It is noted in owned for ChangedLocked to free.
  const auto handle = desk.NewHandle<HANDLE>();
  (ByGraphicsHandle(format) ? clip.graphics : clip.globals)[handle] = found->second;
  clip.owned.push_back(handle);
  return handle;
}

// Passing 0 starts the walk and each result is passed back in to get the next. With formats 13 and
// 49161 the calls give 13, then 49161, then 0.
UINT DeskUser32::EnumClipboardFormats(UINT format) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  const ClipboardState& clip = desk.clipboard;
  if (!OpenByCaller(desk)) return Fail<UINT>(ERROR_CLIPBOARD_NOT_OPEN, 0);
  // Zero means both failure and the end of the list; a cleared last error marks the end.
  Win32Backend::SetLastError(0);
  if (format == 0) return clip.formats.empty() ? 0 : clip.formats.front().first;
  // Written as i + 1 < size because size() - 1 would wrap around on an empty list. The last format
  // and an unknown one both fall through to 0.
  for (std::size_t i = 0; i + 1 < clip.formats.size(); ++i)
    if (clip.formats[i].first == format) return clip.formats[i + 1].first;
  return 0;
}

// Needs no open clipboard and also counts promised formats, so a yes here doesn't mean
// GetClipboardData will deliver the data.
BOOL DeskUser32::IsClipboardFormatAvailable(UINT format) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  const auto& formats = desk.clipboard.formats;
  return std::any_of(formats.begin(), formats.end(), [format](const auto& entry) { return entry.first == format; });
}

// Registered formats keep their numbers for the whole session, across fresh desks, as programs
// keep the numbers they registered once.
UINT DeskUser32::RegisterClipboardFormatW(LPCWSTR name) {
  if (name == nullptr || *name == 0) return Fail<UINT>(ERROR_INVALID_PARAMETER, 0);
  static std::mutex registryLock;
  static std::map<std::u16string, UINT> registered;
  std::lock_guard lock(registryLock);
  // Names are matched ignoring case, as Windows does.
  auto& id = registered[QString::fromUtf16(name).toCaseFolded().toStdU16String()];
  // The lookup above has already inserted the new name with id 0, so size() counts it: the first
  // name gets 0xC000 + 0, the second 0xC000 + 1.
  if (id == 0) id = 0xC000 + static_cast<UINT>(registered.size() - 1);
  return id;
}

DWORD DeskUser32::GetClipboardSequenceNumber() {
  std::lock_guard lock(Desktop::Current().mu);
  return Desktop::Current().clipboard.sequence;
}

HGLOBAL DeskKernel32::GlobalAlloc(UINT, SIZE_T bytes) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  const auto handle = desk.NewHandle<HGLOBAL>();
  // The block is zero-filled whatever the flags ask, and a size of 0 still makes a valid handle.
  desk.clipboard.globals[handle] = std::vector<BYTE>(bytes);
  return handle;
}

// The pointer stays good after the desk lock is released, since nothing here resizes a block; it
// dies when the block is freed.
void* DeskKernel32::GlobalLock(HGLOBAL memory) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  const auto found = desk.clipboard.globals.find(memory);
  if (found == desk.clipboard.globals.end()) return Fail<void*>(ERROR_INVALID_HANDLE, nullptr);
  // A locked block of 0 bytes still answers a pointer, as Windows' does.
  found->second.reserve(1);
  return found->second.data();
}

// Returns 0 in both cases, so a caller tells success from an unknown handle by the last error
// alone.
BOOL DeskKernel32::GlobalUnlock(HGLOBAL memory) {
  std::lock_guard lock(Desktop::Current().mu);
  if (!Desktop::Current().clipboard.globals.contains(memory)) return Fail<BOOL>(ERROR_INVALID_HANDLE, 0);
  Win32Backend::SetLastError(0);
  return 0;  // no lock is left, as after the last unlock
}

SIZE_T DeskKernel32::GlobalSize(HGLOBAL memory) {
  std::lock_guard lock(Desktop::Current().mu);
  const auto found = Desktop::Current().clipboard.globals.find(memory);
  if (found == Desktop::Current().clipboard.globals.end()) return Fail<SIZE_T>(ERROR_INVALID_HANDLE, 0);
  return found->second.size();
}

// Null means success and the handle itself means failure. Memory handed to SetClipboardData has
// left the table, so freeing it afterwards fails.
HGLOBAL DeskKernel32::GlobalFree(HGLOBAL memory) {
  std::lock_guard lock(Desktop::Current().mu);
  if (Desktop::Current().clipboard.globals.erase(memory) == 0) return Fail<HGLOBAL>(ERROR_INVALID_HANDLE, memory);
  return nullptr;
}

// Called with a null buffer it answers the size needed. A buffer that is too small gets nothing
// rather than a part.
UINT DeskGdi32::GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, BYTE* bytes) {
  std::lock_guard lock(Desktop::Current().mu);
  const auto found = Desktop::Current().clipboard.graphics.find(metafile);
  if (found == Desktop::Current().clipboard.graphics.end()) return Fail<UINT>(ERROR_INVALID_HANDLE, 0);
  const auto& bits = found->second;
  if (bytes == nullptr) return static_cast<UINT>(bits.size());
  if (size < bits.size()) return Fail<UINT>(ERROR_INVALID_PARAMETER, 0);
  std::copy(bits.begin(), bits.end(), bytes);
  return static_cast<UINT>(bits.size());
}

HENHMETAFILE DeskGdi32::SetEnhMetaFileBits(UINT size, const BYTE* bytes) {
  if (bytes == nullptr || size == 0) return Fail<HENHMETAFILE>(ERROR_INVALID_PARAMETER, nullptr);
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  const auto handle = desk.NewHandle<HENHMETAFILE>();
  desk.clipboard.graphics[handle] = std::vector<BYTE>(bytes, bytes + size);
  return handle;
}

BOOL DeskGdi32::DeleteEnhMetaFile(HENHMETAFILE metafile) { return DeleteObject(metafile); }

UINT DeskGdi32::GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
  std::lock_guard lock(Desktop::Current().mu);
  const auto found = Desktop::Current().clipboard.graphics.find(palette);
  if (found == Desktop::Current().clipboard.graphics.end()) return Fail<UINT>(ERROR_INVALID_HANDLE, 0);
  const auto* all = reinterpret_cast<const PALETTEENTRY*>(found->second.data());
  const UINT total = static_cast<UINT>(found->second.size() / sizeof(PALETTEENTRY));
  if (entries == nullptr) return total;
  if (start >= total) return 0;
  // start is below total by now, so the subtraction can't wrap. With 16 entries, start 10 and
  // count 20, 6 are copied.
  const UINT copied = std::min(count, total - start);
  std::copy(all + start, all + start + copied, entries);
  return copied;
}

HPALETTE DeskGdi32::CreatePalette(const LOGPALETTE* palette) {
  if (palette == nullptr || palette->palNumEntries == 0) return Fail<HPALETTE>(ERROR_INVALID_PARAMETER, nullptr);
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  const auto handle = desk.NewHandle<HPALETTE>();
  const auto* first = reinterpret_cast<const BYTE*>(palette->palPalEntry);
  // Only the entries are kept, without the header; GetPaletteEntries derives their number from the
  // byte count.
  desk.clipboard.graphics[handle] = std::vector<BYTE>(first, first + palette->palNumEntries * sizeof(PALETTEENTRY));
  return handle;
}

BOOL DeskGdi32::DeleteObject(HANDLE object) {
  // Asked before the desk lock is taken, because DeleteBitmap may need that lock to make the stock
  // bitmap's handle. An answer of 0, for a bitmap still selected, is final; no value means it is
  // not a bitmap and the graphics table is tried.
  if (const std::optional<BOOL> bitmap = DeleteBitmap(static_cast<HBITMAP>(object))) return *bitmap;
  std::lock_guard lock(Desktop::Current().mu);
  return Desktop::Current().clipboard.graphics.erase(object) == 1 ? 1 : 0;
}

}  // namespace desk
