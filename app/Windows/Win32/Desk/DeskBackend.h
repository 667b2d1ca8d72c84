/*
 * Declares the classes that answer the program's Windows calls from the in-process desktop, one
 * for each system library, and the backend that gathers them. Code asks the backend for a library
 * by its base interface and calls the function there, so it need not know which implementation
 * answers. The library classes declare no data of their own here; handles and ids given out by one
 * call are what tie it to later ones, at times across classes. Signatures follow Win32, and so do
 * the pairing and ownership rules callers rely on.
 */
#pragma once

#include "Windows/Win32/CoreAudio.h"
#include "Windows/Win32/Desk/DeskMediaFoundation.h"
#include "Windows/Win32/Win32Backend.h"

namespace desk {

// The Windows surface over the in-process desktop (`Desktop::Current()`).
class DeskUser32 final : public User32 {
 public:
  // The class supplies the window procedure, so it has to be registered before CreateWindowExW can
  // name it, and its windows should be gone before it is unregistered.
  ATOM RegisterClassExW(const WNDCLASSEXW* windowClass) override;
  BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance) override;
  // In Win32 the window procedure already receives messages before this returns, with `param`
  // passed along in the creation message. A procedure must therefore cope with the caller not
  // having the handle yet.
  HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y, int width,
                       int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) override;
  BOOL DestroyWindow(HWND window) override;
  LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  int GetClassNameW(HWND window, LPWSTR buffer, int capacity) override;
  LONG_PTR GetWindowLongPtrW(HWND window, int index) override;
  // Returns the previous value, so a zero result does not by itself mean failure.
  LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value) override;
  DWORD GetWindowThreadProcessId(HWND window, DWORD* processId) override;
  BOOL IsWindowVisible(HWND window) override;
  HWND GetForegroundWindow() override;
  BOOL SetForegroundWindow(HWND window) override;

  // Despite the type, Win32 gives this three outcomes: positive for a message, 0 for the quit
  // message and -1 for an error. A loop that only tests for nonzero would run on after an error.
  BOOL GetMessageW(MSG* message, HWND window, UINT first, UINT last) override;
  // Unlike GetMessageW this does not wait, and `remove` decides whether the message stays in the
  // queue for the next call.
  BOOL PeekMessageW(MSG* message, HWND window, UINT first, UINT last, UINT remove) override;
  // Belongs before DispatchMessageW in a loop, since it turns key messages into character messages
  // that are queued separately.
  BOOL TranslateMessage(const MSG* message) override;
  LRESULT DispatchMessageW(const MSG* message) override;
  BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  // Such a message carries no window, so dispatching it reaches no window procedure; the thread's
  // own loop has to pick it out.
  BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostQuitMessage(int exitCode) override;
  // Returns the procedure's answer and so waits until the message has been handled, whereas
  // PostMessageW only queues it.
  LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  LONG GetMessageTime() override;
  // Without a window the requested id is not used, and the returned one is what KillTimer needs.
  UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc) override;
  BOOL KillTimer(HWND window, UINT_PTR id) override;

  HHOOK SetWindowsHookExW(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId) override;
  // A hook procedure passes on events it does not swallow through this call, so that the hooks
  // installed before it see them too.
  LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) override;
  BOOL UnhookWindowsHookEx(HHOOK hook) override;
  // The result is the number of events inserted, so success means it equals `count`; `size` is the
  // size of one INPUT, not of the array.
  UINT SendInput(UINT count, INPUT* inputs, int size) override;
  SHORT GetAsyncKeyState(int key) override;
  // Tells the key's state as of the messages the thread has taken from its queue, while
  // GetAsyncKeyState tells it at the moment of the call. The two can differ while input is
  // waiting.
  SHORT GetKeyState(int key) override;
  BOOL GetLastInputInfo(LASTINPUTINFO* info) override;
  BOOL RegisterHotKey(HWND window, int id, UINT modifiers, UINT key) override;
  BOOL UnregisterHotKey(HWND window, int id) override;

  int GetKeyboardLayoutList(int capacity, HKL* layouts) override;
  HKL GetKeyboardLayout(DWORD threadId) override;
  UINT MapVirtualKeyExW(UINT code, UINT mapType, HKL layout) override;
  // The result can be negative, which marks a dead key and not an error; positive values count the
  // characters written.
  int ToUnicodeEx(UINT key, UINT scanCode, const BYTE* keyState, LPWSTR buffer, int capacity, UINT flags,
                  HKL layout) override;

  BOOL RegisterRawInputDevices(const RAWINPUTDEVICE* devices, UINT count, UINT size) override;
  // Normally called twice: without a buffer to learn the size, then with one of that size.
  UINT GetRawInputData(HRAWINPUT input, UINT command, void* data, UINT* size, UINT headerSize) override;
  BOOL EnumWindows(WNDENUMPROC callback, LPARAM parameter) override;
  // An opened clipboard is closed to other windows, so each success needs a CloseClipboard.
  // EmptyClipboard comes before new data and makes the opener the owner.
  BOOL OpenClipboard(HWND owner) override;
  BOOL CloseClipboard() override;
  BOOL EmptyClipboard() override;
  // On success the memory belongs to the clipboard, and the caller must neither free nor change
  // it. Memory got from GetClipboardData likewise remains the clipboard's.
  HANDLE SetClipboardData(UINT format, HANDLE memory) override;
  HANDLE GetClipboardData(UINT format) override;
  // Start with 0 and pass each answer back in to get the next format; 0 marks the end. The
  // clipboard has to stay open throughout.
  UINT EnumClipboardFormats(UINT format) override;
  BOOL IsClipboardFormatAvailable(UINT format) override;
  UINT RegisterClipboardFormatW(LPCWSTR name) override;
  // Comparing two readings shows whether the contents changed in between, with no need to open the
  // clipboard.
  DWORD GetClipboardSequenceNumber() override;
  BOOL AttachThreadInput(DWORD attach, DWORD attachTo, BOOL doAttach) override;
  HWND WindowFromPoint(POINT point) override;
  HWND GetAncestor(HWND window, UINT flags) override;
  HWND GetParent(HWND window) override;
  BOOL ScreenToClient(HWND window, POINT* point) override;
  int GetWindowTextW(HWND window, LPWSTR buffer, int capacity) override;
  HWINEVENTHOOK SetWinEventHook(DWORD eventMin, DWORD eventMax, HMODULE module, WINEVENTPROC proc,
                                DWORD processId, DWORD threadId, DWORD flags) override;
  BOOL UnhookWinEvent(HWINEVENTHOOK hook) override;

  // DeskTray.cpp
  UINT RegisterWindowMessageW(LPCWSTR name) override;
  HICON LoadIconW(HINSTANCE instance, LPCWSTR name) override;
  HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int width, int height, UINT flags) override;
  HMENU CreatePopupMenu() override;
  BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text) override;
  // With the flag for returning the command, the result is the id of the chosen item and not a yes
  // or no, so 0 then means that nothing was chosen.
  BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND window, const RECT* rect) override;
  BOOL DestroyMenu(HMENU menu) override;
  BOOL GetCursorPos(POINT* point) override;

  // DeskOverlay.cpp
  BOOL ShowWindow(HWND window, int command) override;
  BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) override;
  BOOL GetWindowRect(HWND window, RECT* rect) override;
  UINT GetDpiForWindow(HWND window) override;
  BOOL SystemParametersInfoW(UINT action, UINT parameter, void* value, UINT update) override;

  // DeskGdi.cpp
  HDC GetDC(HWND window) override;
  // The counterpart of GetDC. A context from CreateCompatibleDC goes to DeleteDC in DeskGdi32
  // instead; the two must not be swapped.
  int ReleaseDC(HWND window, HDC context) override;
  BOOL PrintWindow(HWND window, HDC context, UINT flags) override;
};

class DeskKernel32 final : public Kernel32 {
 public:
  DWORD GetCurrentThreadId() override;
  ULONGLONG GetTickCount64() override;
  HMODULE GetModuleHandleW(LPCWSTR name) override;
  HANDLE OpenProcess(DWORD access, BOOL inherit, DWORD processId) override;
  // `size` goes both ways, in characters: the buffer's capacity on entry and the length of the
  // path on return.
  BOOL QueryFullProcessImageNameW(HANDLE process, DWORD flags, LPWSTR buffer, DWORD* size) override;
  // Serves more than processes: in Win32, snapshots from CreateToolhelp32Snapshot and tokens from
  // OpenProcessToken are closed here as well.
  BOOL CloseHandle(HANDLE handle) override;
  int LCIDToLocaleName(LCID locale, LPWSTR buffer, int capacity, DWORD flags) override;
  DWORD GetCurrentProcessId() override;
  HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) override;
  // Gives the address behind a handle from GlobalAlloc. Each lock needs its GlobalUnlock, and the
  // address should not be used after that.
  void* GlobalLock(HGLOBAL memory) override;
  BOOL GlobalUnlock(HGLOBAL memory) override;
  SIZE_T GlobalSize(HGLOBAL memory) override;
  HGLOBAL GlobalFree(HGLOBAL memory) override;
  BOOL GetProcessTimes(HANDLE process, FILETIME* creation, FILETIME* exit, FILETIME* kernel, FILETIME* user) override;
  HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId) override;
  // The caller sets the entry's size field before the first call. This one starts the walk and
  // Process32NextW continues it until it answers false.
  BOOL Process32FirstW(HANDLE snapshot, PROCESSENTRY32W* entry) override;
  BOOL Process32NextW(HANDLE snapshot, PROCESSENTRY32W* entry) override;

  // DeskFacts.cpp
  BOOL GetUserPreferredUILanguages(DWORD flags, ULONG* count, WCHAR* buffer, ULONG* size) override;
  BOOL GetSystemPowerStatus(SYSTEM_POWER_STATUS* status) override;
  DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) override;
  // `length` is capacity on entry and needed length on return. The result is an error code, so 0
  // is success here, unlike the BOOL functions around it.
  LONG GetCurrentPackageFullName(UINT* length, WCHAR* name) override;
  LONG GetCurrentPackageFamilyName(UINT* length, WCHAR* name) override;
  HRESULT RegisterApplicationRestart(LPCWSTR commandLine, DWORD flags) override;

  // DeskSounds.cpp: the Windows folder lies in the profile, its "Media" holding the cue sounds.
  UINT GetWindowsDirectoryW(LPWSTR buffer, UINT size) override;
  DWORD GetShortPathNameW(LPCWSTR longPath, LPWSTR shortPath, DWORD size) override;
  // DeskProcessLoopback.cpp: the desk's Windows build, which the driver sets.
  LONG RtlGetVersion(OSVERSIONINFOW* info) override;
};

// COM classes the desk serves (the UI Automation client among them); any other class answers
// REGDB_E_CLASSNOTREG.
class DeskOle32 final : public Ole32 {
 public:
  // The device enumerator from NewDeviceEnumerator is handed out through here, which makes this
  // the way into the desk's audio.
  HRESULT CoCreateInstance(const CLSID& classId, void* outer, DWORD context, const IID& interfaceId,
                           void** object) override;
  // Each successful call, including one that answers S_FALSE because the thread was already
  // initialised, needs its own CoUninitialize.
  HRESULT CoInitializeEx(void* reserved, DWORD coInit) override;
  void CoUninitialize() override;
  // Meant for strings that COM methods hand over, such as a device id from GetId or the text in a
  // property value.
  void CoTaskMemFree(void* memory) override;
};

// Data protection by libsodium's secretbox under the desk user's key file (DeskSecrets.cpp).
class DeskCrypt32 final : public Crypt32 {
 public:
  BOOL CryptProtectData(DATA_BLOB* input, LPCWSTR description, DATA_BLOB* entropy, void* reserved, void* prompt,
                        DWORD flags, DATA_BLOB* output) override;
  // The entropy has to be the same as when the data was protected. The output memory is the
  // caller's to release through LocalFree.
  BOOL CryptUnprotectData(DATA_BLOB* input, LPWSTR* description, DATA_BLOB* entropy, void* reserved, void* prompt,
                          DWORD flags, DATA_BLOB* output) override;
  HLOCAL LocalFree(HLOCAL memory) override;
};

// The notification area, recorded by the desk (DeskTray.cpp).
class DeskShell32 final : public Shell32 {
 public:
  BOOL Shell_NotifyIconW(DWORD message, NOTIFYICONDATAW* data) override;
  // DeskFacts.cpp: records the address; https and files open for real outside tests.
  BOOL ShellExecuteExW(SHELLEXECUTEINFOW* info) override;
};

// The per-user registry (read-write) and the machine's (read-only), one JSON file in the profile
// (DeskRegistry.cpp).
class DeskAdvapi32 final : public Advapi32 {
 public:
  LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, HKEY* result) override;
  LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM access,
                          void* security, HKEY* result, DWORD* disposition) override;
  // Sizes are in bytes, not characters, and stored text need not end in a terminator, so readers
  // of strings should go by the returned size.
  LSTATUS RegQueryValueExW(HKEY key, LPCWSTR name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size) override;
  LSTATUS RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size) override;
  LSTATUS RegDeleteValueW(HKEY key, LPCWSTR name) override;
  LSTATUS RegCloseKey(HKEY key) override;
  // Process tokens.
  BOOL OpenProcessToken(HANDLE process, DWORD access, HANDLE* token) override;
  BOOL GetTokenInformation(HANDLE token, int informationClass, void* information, DWORD length,
                           DWORD* returnLength) override;
};

// A window's input context tells whether its thread's input method is open.
class DeskImm32 final : public Imm32 {
 public:
  HIMC ImmGetContext(HWND window) override;
  BOOL ImmGetOpenStatus(HIMC context) override;
  // Gives back a context from ImmGetContext, with the same window it was asked for.
  BOOL ImmReleaseContext(HWND window, HIMC context) override;
};

// Sounds play into the render mix as the program's own session (DeskSounds.cpp); the classic
// multimedia commands play WAV files on the desk clock (DeskPlayback.cpp).
class DeskWinmm final : public Winmm {
 public:
  BOOL PlaySoundW(LPCWSTR sound, HMODULE module, DWORD flags) override;
  // Commands are text, and a zero result means success; any other value can be turned into a
  // message with mciGetErrorStringW.
  MCIERROR mciSendStringW(LPCWSTR command, LPWSTR answer, UINT answerSize, HWND callback) override;
  BOOL mciGetErrorStringW(MCIERROR error, LPWSTR text, UINT size) override;
};

// Sizes spelt as Windows spells them, file addresses (DeskOverlay.cpp).
class DeskShlwapi final : public Shlwapi {
 public:
  HRESULT StrFormatByteSizeEx(ULONGLONG size, int flags, LPWSTR buffer, UINT capacity) override;
  // `size` counts characters, holding the capacity of `url` on entry and the length written on
  // return.
  HRESULT UrlCreateFromPathW(LPCWSTR path, LPWSTR url, DWORD* size, DWORD reserved) override;
};

// Enhanced metafiles and palettes as their bytes, kept beside the clipboard's memory
// (DeskClipboard.cpp); device contexts and bitmaps of 32-bit pixels (DeskGdi.cpp).
class DeskGdi32 final : public Gdi32 {
 public:
  UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, BYTE* bytes) override;
  HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* bytes) override;
  BOOL DeleteEnhMetaFile(HENHMETAFILE metafile) override;
  UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) override;
  HPALETTE CreatePalette(const LOGPALETTE* palette) override;
  BOOL DeleteObject(HANDLE object) override;
  HDC CreateCompatibleDC(HDC context) override;
  HBITMAP CreateCompatibleBitmap(HDC context, int width, int height) override;
  // Returns the object that was selected before. Callers keep it and select it back before
  // deleting their bitmap or context, because an object still selected cannot be deleted properly.
  HGDIOBJ SelectObject(HDC context, HGDIOBJ object) override;
  BOOL DeleteDC(HDC context) override;
  // The bitmap should not be selected into a context during this call. `info` describes the layout
  // wanted, where a negative height asks for rows from the top down.
  int GetDIBits(HDC context, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage) override;
  BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
              DWORD operation) override;
};

// Process loopback: clients capturing a process tree's sessions, on Windows builds that have it,
// completed on a desk thread (DeskProcessLoopback.cpp).
class DeskMmdevapi final : public Mmdevapi {
 public:
  // The return value only says whether the activation was started. Its outcome reaches `handler`
  // later on another thread, so the handler must stay alive and not depend on the caller's thread.
  // The client obtained this way still needs Initialize with the loopback flag.
  HRESULT ActivateAudioInterfaceAsync(LPCWSTR devicePath, const IID& interfaceId, PROPVARIANT* parameters,
                                      IActivateAudioInterfaceCompletionHandler* handler,
                                      IActivateAudioInterfaceAsyncOperation** operation) override;
};

// Session notifications for the desk's one session (DeskSession.cpp).
class DeskWtsapi32 final : public Wtsapi32 {
 public:
  // Pairs with the call below: a window that registered should unregister before it is destroyed.
  BOOL WTSRegisterSessionNotification(HWND window, DWORD flags) override;
  BOOL WTSUnRegisterSessionNotification(HWND window) override;
};

class DeskBackend final : public Win32Backend {
 public:
  // The accessors return the base type but always the same member, so the references stay good for
  // as long as the backend lives.
  User32& user32() override { return user32_; }
  Kernel32& kernel32() override { return kernel32_; }
  Ole32& ole32() override { return ole32_; }
  Crypt32& crypt32() override { return crypt32_; }
  Shell32& shell32() override { return shell32_; }
  Advapi32& advapi32() override { return advapi32_; }
  // Audio and media.
  Mfplat& mfplat() override { return mfplat_; }
  Imm32& imm32() override { return imm32_; }
  Winmm& winmm() override { return winmm_; }
  Shlwapi& shlwapi() override { return shlwapi_; }
  Gdi32& gdi32() override { return gdi32_; }
  Wtsapi32& wtsapi32() override { return wtsapi32_; }
  // DeskOverlay.cpp: a desk window mirroring the toolkit window, made at the first ask.
  HWND WindowHandleOf(QWindow& window) override;
  Mmdevapi& mmdevapi() override { return mmdevapi_; }

 private:
  // Held by value, so the libraries are made and destroyed together with the backend, and no
  // accessor has to create one on demand.
  DeskUser32 user32_;
  DeskKernel32 kernel32_;
  DeskOle32 ole32_;
  DeskCrypt32 crypt32_;
  DeskShell32 shell32_;
  DeskAdvapi32 advapi32_;
  // Audio and media.
  DeskMfplat mfplat_;
  DeskImm32 imm32_;
  DeskWinmm winmm_;
  DeskShlwapi shlwapi_;
  DeskGdi32 gdi32_;
  DeskWtsapi32 wtsapi32_;
  DeskMmdevapi mmdevapi_;
};

}  // namespace desk
