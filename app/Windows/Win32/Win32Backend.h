#pragma once

#include <memory>
#include <string>

#include "Windows/Win32/Win32Types.h"

class QWindow;

// One implementation of the Windows surface the platform classes call: an interface per Windows
// library, each function with Windows' name, signature and documented answers. `NativeMethods`
// forwards every call to the backend installed once at start; the platform classes never learn
// which one runs. Failures set the calling thread's last error, as Windows does.

class User32 {
 public:
  virtual ~User32() = default;

  // Window classes and windows.
  virtual ATOM RegisterClassExW(const WNDCLASSEXW* windowClass) = 0;
  virtual BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance) = 0;
  virtual HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y,
                               int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) = 0;
  virtual BOOL DestroyWindow(HWND window) = 0;
  virtual LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
  virtual int GetClassNameW(HWND window, LPWSTR buffer, int capacity) = 0;
  virtual LONG_PTR GetWindowLongPtrW(HWND window, int index) = 0;
  virtual LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value) = 0;
  virtual DWORD GetWindowThreadProcessId(HWND window, DWORD* processId) = 0;
  virtual BOOL IsWindowVisible(HWND window) = 0;
  virtual HWND GetForegroundWindow() = 0;
  virtual BOOL SetForegroundWindow(HWND window) = 0;

  // Queues, messages and timers.
  virtual BOOL GetMessageW(MSG* message, HWND window, UINT first, UINT last) = 0;
  virtual BOOL PeekMessageW(MSG* message, HWND window, UINT first, UINT last, UINT remove) = 0;
  virtual BOOL TranslateMessage(const MSG* message) = 0;
  virtual LRESULT DispatchMessageW(const MSG* message) = 0;
  virtual BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
  virtual BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) = 0;
  virtual void PostQuitMessage(int exitCode) = 0;
  virtual LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
  virtual LONG GetMessageTime() = 0;
  virtual UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc) = 0;
  virtual BOOL KillTimer(HWND window, UINT_PTR id) = 0;

  // Keyboard input, hooks and hotkeys.
  virtual HHOOK SetWindowsHookExW(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId) = 0;
  virtual LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) = 0;
  virtual BOOL UnhookWindowsHookEx(HHOOK hook) = 0;
  virtual UINT SendInput(UINT count, INPUT* inputs, int size) = 0;
  virtual SHORT GetAsyncKeyState(int key) = 0;
  virtual SHORT GetKeyState(int key) = 0;
  virtual BOOL GetLastInputInfo(LASTINPUTINFO* info) = 0;
  virtual BOOL RegisterHotKey(HWND window, int id, UINT modifiers, UINT key) = 0;
  virtual BOOL UnregisterHotKey(HWND window, int id) = 0;

  // Keyboard layouts.
  virtual int GetKeyboardLayoutList(int capacity, HKL* layouts) = 0;
  virtual HKL GetKeyboardLayout(DWORD threadId) = 0;
  virtual UINT MapVirtualKeyExW(UINT code, UINT mapType, HKL layout) = 0;
  virtual int ToUnicodeEx(UINT key, UINT scanCode, const BYTE* keyState, LPWSTR buffer, int capacity, UINT flags,
                          HKL layout) = 0;

  // Raw input and window events.
  virtual BOOL RegisterRawInputDevices(const RAWINPUTDEVICE* devices, UINT count, UINT size) = 0;
  virtual UINT GetRawInputData(HRAWINPUT input, UINT command, void* data, UINT* size, UINT headerSize) = 0;
  virtual BOOL EnumWindows(WNDENUMPROC callback, LPARAM parameter) = 0;
  virtual BOOL OpenClipboard(HWND owner) = 0;
  virtual BOOL CloseClipboard() = 0;
  virtual BOOL EmptyClipboard() = 0;
  virtual HANDLE SetClipboardData(UINT format, HANDLE memory) = 0;
  virtual HANDLE GetClipboardData(UINT format) = 0;
  virtual UINT EnumClipboardFormats(UINT format) = 0;
  virtual BOOL IsClipboardFormatAvailable(UINT format) = 0;
  virtual UINT RegisterClipboardFormatW(LPCWSTR name) = 0;
  virtual DWORD GetClipboardSequenceNumber() = 0;
  virtual BOOL AttachThreadInput(DWORD attach, DWORD attachTo, BOOL doAttach) = 0;
  virtual HWND WindowFromPoint(POINT point) = 0;
  virtual HWND GetAncestor(HWND window, UINT flags) = 0;
  virtual HWND GetParent(HWND window) = 0;
  virtual BOOL ScreenToClient(HWND window, POINT* point) = 0;
  virtual int GetWindowTextW(HWND window, LPWSTR buffer, int capacity) = 0;
  virtual HWINEVENTHOOK SetWinEventHook(DWORD eventMin, DWORD eventMax, HMODULE module, WINEVENTPROC proc,
                                        DWORD processId, DWORD threadId, DWORD flags) = 0;
  virtual BOOL UnhookWinEvent(HWINEVENTHOOK hook) = 0;

  // Broadcast messages, icons, popup menus and the cursor, for the notification area.
  virtual UINT RegisterWindowMessageW(LPCWSTR name) = 0;
  virtual HICON LoadIconW(HINSTANCE instance, LPCWSTR name) = 0;
  virtual HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int width, int height, UINT flags) = 0;
  virtual HMENU CreatePopupMenu() = 0;
  virtual BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text) = 0;
  virtual BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND window, const RECT* rect) = 0;
  virtual BOOL DestroyMenu(HMENU menu) = 0;
  virtual BOOL GetCursorPos(POINT* point) = 0;

  // Showing, placing and measuring windows, and the user's display settings, for overlays.
  virtual BOOL ShowWindow(HWND window, int command) = 0;
  virtual BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) = 0;
  virtual BOOL GetWindowRect(HWND window, RECT* rect) = 0;
  virtual UINT GetDpiForWindow(HWND window) = 0;
  virtual BOOL SystemParametersInfoW(UINT action, UINT parameter, void* value, UINT update) = 0;

  // Device contexts of the screen (no window) or a window, and a window printing itself.
  virtual HDC GetDC(HWND window) = 0;
  virtual int ReleaseDC(HWND window, HDC context) = 0;
  virtual BOOL PrintWindow(HWND window, HDC context, UINT flags) = 0;
};

class Kernel32 {
 public:
  virtual ~Kernel32() = default;
  virtual DWORD GetCurrentThreadId() = 0;
  virtual ULONGLONG GetTickCount64() = 0;
  virtual HMODULE GetModuleHandleW(LPCWSTR name) = 0;
  virtual HANDLE OpenProcess(DWORD access, BOOL inherit, DWORD processId) = 0;
  virtual BOOL QueryFullProcessImageNameW(HANDLE process, DWORD flags, LPWSTR buffer, DWORD* size) = 0;
  virtual BOOL CloseHandle(HANDLE handle) = 0;
  virtual int LCIDToLocaleName(LCID locale, LPWSTR buffer, int capacity, DWORD flags) = 0;

  // Machine facts, the program's file, package identity and restart registration.
  virtual BOOL GetUserPreferredUILanguages(DWORD flags, ULONG* count, WCHAR* buffer, ULONG* size) = 0;
  virtual BOOL GetSystemPowerStatus(SYSTEM_POWER_STATUS* status) = 0;
  virtual DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) = 0;
  virtual LONG GetCurrentPackageFullName(UINT* length, WCHAR* name) = 0;
  virtual LONG GetCurrentPackageFamilyName(UINT* length, WCHAR* name) = 0;
  virtual HRESULT RegisterApplicationRestart(LPCWSTR commandLine, DWORD flags) = 0;
  virtual DWORD GetCurrentProcessId() = 0;
  virtual HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) = 0;
  virtual void* GlobalLock(HGLOBAL memory) = 0;
  virtual BOOL GlobalUnlock(HGLOBAL memory) = 0;
  virtual SIZE_T GlobalSize(HGLOBAL memory) = 0;
  virtual HGLOBAL GlobalFree(HGLOBAL memory) = 0;
  virtual BOOL GetProcessTimes(HANDLE process, FILETIME* creation, FILETIME* exit, FILETIME* kernel, FILETIME* user) = 0;
  virtual HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId) = 0;
  virtual BOOL Process32FirstW(HANDLE snapshot, PROCESSENTRY32W* entry) = 0;
  virtual BOOL Process32NextW(HANDLE snapshot, PROCESSENTRY32W* entry) = 0;

  // The Windows folder (its "Media" holds the system's sounds) and short path forms.
  virtual UINT GetWindowsDirectoryW(LPWSTR buffer, UINT size) = 0;
  virtual DWORD GetShortPathNameW(LPCWSTR longPath, LPWSTR shortPath, DWORD size) = 0;
  // ntdll's: the true version of Windows, whatever the program's manifest says.
  virtual LONG RtlGetVersion(OSVERSIONINFOW* info) = 0;
};

// The registry and process tokens: registry answers are Windows error codes (ERROR_SUCCESS = 0).
class Advapi32 {
 public:
  virtual ~Advapi32() = default;
  virtual LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, HKEY* result) = 0;
  virtual LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options,
                                  REGSAM access, void* security, HKEY* result, DWORD* disposition) = 0;
  virtual LSTATUS RegQueryValueExW(HKEY key, LPCWSTR name, DWORD* reserved, DWORD* type, BYTE* data,
                                   DWORD* size) = 0;
  virtual LSTATUS RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data,
                                 DWORD size) = 0;
  virtual LSTATUS RegDeleteValueW(HKEY key, LPCWSTR name) = 0;
  virtual LSTATUS RegCloseKey(HKEY key) = 0;
  // Process tokens.
  virtual BOOL OpenProcessToken(HANDLE process, DWORD access, HANDLE* token) = 0;
  virtual BOOL GetTokenInformation(HANDLE token, int informationClass, void* information, DWORD length,
                                   DWORD* returnLength) = 0;
};

class Ole32 {
 public:
  virtual ~Ole32() = default;
  virtual HRESULT CoCreateInstance(const CLSID& classId, void* outer, DWORD context, const IID& interfaceId,
                                   void** object) = 0;
  // The calling thread's COM apartment and the task allocator, for the spell checker.
  virtual HRESULT CoInitializeEx(void* reserved, DWORD coInit) = 0;
  virtual void CoUninitialize() = 0;
  virtual void CoTaskMemFree(void* memory) = 0;
};

class Shell32 {
 public:
  virtual ~Shell32() = default;
  virtual BOOL Shell_NotifyIconW(DWORD message, NOTIFYICONDATAW* data) = 0;
  virtual BOOL ShellExecuteExW(SHELLEXECUTEINFOW* info) = 0;
};

// Data protection for the current user; the output buffer is freed with Crypt32::LocalFree.
class Crypt32 {
 public:
  virtual ~Crypt32() = default;
  virtual BOOL CryptProtectData(DATA_BLOB* input, LPCWSTR description, DATA_BLOB* entropy, void* reserved,
                                void* prompt, DWORD flags, DATA_BLOB* output) = 0;
  virtual BOOL CryptUnprotectData(DATA_BLOB* input, LPWSTR* description, DATA_BLOB* entropy, void* reserved,
                                  void* prompt, DWORD flags, DATA_BLOB* output) = 0;
  // kernel32's, kept beside the only functions whose buffers it frees.
  virtual HLOCAL LocalFree(HLOCAL memory) = 0;
};

class Mfplat;
class Mmdevapi;

// Input methods.
class Imm32 {
 public:
  virtual ~Imm32() = default;
  virtual HIMC ImmGetContext(HWND window) = 0;
  virtual BOOL ImmGetOpenStatus(HIMC context) = 0;
  virtual BOOL ImmReleaseContext(HWND window, HIMC context) = 0;
};

// Sounds and the classic multimedia commands.
class Winmm {
 public:
  virtual ~Winmm() = default;
  virtual BOOL PlaySoundW(LPCWSTR sound, HMODULE module, DWORD flags) = 0;
  virtual MCIERROR mciSendStringW(LPCWSTR command, LPWSTR answer, UINT answerSize, HWND callback) = 0;
  virtual BOOL mciGetErrorStringW(MCIERROR error, LPWSTR text, UINT size) = 0;
};

// Shell light-weight utilities: sizes for display and file addresses.
class Shlwapi {
 public:
  virtual ~Shlwapi() = default;
  virtual HRESULT StrFormatByteSizeEx(ULONGLONG size, int flags, LPWSTR buffer, UINT capacity) = 0;
  virtual HRESULT UrlCreateFromPathW(LPCWSTR path, LPWSTR url, DWORD* size, DWORD reserved) = 0;
};

// The graphics objects the clipboard hands out by handle: enhanced metafiles and palettes.
class Gdi32 {
 public:
  virtual ~Gdi32() = default;
  virtual UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, BYTE* bytes) = 0;
  virtual HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* bytes) = 0;
  virtual BOOL DeleteEnhMetaFile(HENHMETAFILE metafile) = 0;
  // With no entries to fill, answers how many the palette has.
  virtual UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) = 0;
  virtual HPALETTE CreatePalette(const LOGPALETTE* palette) = 0;
  virtual BOOL DeleteObject(HANDLE object) = 0;
  // Memory device contexts, bitmaps, their pixels and copies between contexts.
  virtual HDC CreateCompatibleDC(HDC context) = 0;
  virtual HBITMAP CreateCompatibleBitmap(HDC context, int width, int height) = 0;
  virtual HGDIOBJ SelectObject(HDC context, HGDIOBJ object) = 0;
  virtual BOOL DeleteDC(HDC context) = 0;
  virtual int GetDIBits(HDC context, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage) = 0;
  virtual BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                      DWORD operation) = 0;
};

// Session notifications: a registered window hears WM_WTSSESSION_CHANGE when its session is locked
// or unlocked.
class Wtsapi32 {
 public:
  virtual ~Wtsapi32() = default;
  virtual BOOL WTSRegisterSessionNotification(HWND window, DWORD flags) = 0;
  virtual BOOL WTSUnRegisterSessionNotification(HWND window) = 0;
};

class Win32Backend {
 public:
  virtual ~Win32Backend() = default;
  virtual User32& user32() = 0;
  virtual Kernel32& kernel32() = 0;
  virtual Ole32& ole32() = 0;
  virtual Crypt32& crypt32() = 0;
  virtual Shell32& shell32() = 0;
  virtual Advapi32& advapi32() = 0;
  // Audio and media (mfplat, mfreadwrite).
  virtual Mfplat& mfplat() = 0;
  virtual Imm32& imm32() = 0;
  virtual Winmm& winmm() = 0;
  virtual Shlwapi& shlwapi() = 0;
  virtual Gdi32& gdi32() = 0;
  virtual Wtsapi32& wtsapi32() = 0;
  // The native window under a toolkit window that has been shown once; none before. On Windows
  // this is the window's own handle; the desk keeps a window of its own mirroring it.
  virtual HWND WindowHandleOf(QWindow& window) = 0;
  // Audio interfaces activated by device path (process loopback).
  virtual Mmdevapi& mmdevapi() = 0;

  // Chooses the backend once, before the application object exists: "desk" is the in-process
  // desktop. An unknown kind throws std::invalid_argument.
  static void Install(const std::string& kind);
  // The kind the program installs as it starts: $PELKO_PLATFORM, "desk" when unset.
  static std::string KindFromEnvironment();
  // The installed backend; the desk when none was installed.
  static Win32Backend& Current();

  // The calling thread's last Windows error.
  static DWORD LastError();
  static void SetLastError(DWORD code);
};
