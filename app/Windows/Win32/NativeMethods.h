#pragma once

#include <QtCore/QString>

#include "Windows/Win32/CoreAudio.h"
#include "Windows/Win32/MediaFoundation.h"
#include "Windows/Win32/Win32Constants.h"
#include "Windows/Win32/Win32Types.h"

class QWindow;

// The Windows functions the program calls, with their Windows names and signatures, in one place.
// Each forwards to the installed backend; the calls marked by Windows as setting the last error
// leave it for `GetLastError`.
namespace NativeMethods {

// user32
ATOM RegisterClassExW(const WNDCLASSEXW* windowClass);
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
BOOL DestroyWindow(HWND window);
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int GetClassNameW(HWND window, LPWSTR buffer, int capacity);
LONG_PTR GetWindowLongPtrW(HWND window, int index);
LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value);
DWORD GetWindowThreadProcessId(HWND window, DWORD* processId);
BOOL IsWindowVisible(HWND window);
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND window);
BOOL GetMessageW(MSG* message, HWND window, UINT first, UINT last);
BOOL PeekMessageW(MSG* message, HWND window, UINT first, UINT last, UINT remove);
BOOL TranslateMessage(const MSG* message);
LRESULT DispatchMessageW(const MSG* message);
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LONG GetMessageTime();
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND window, UINT_PTR id);
HHOOK SetWindowsHookExW(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
BOOL UnhookWindowsHookEx(HHOOK hook);
UINT SendInput(UINT count, INPUT* inputs, int size);
SHORT GetAsyncKeyState(int key);
SHORT GetKeyState(int key);
BOOL GetLastInputInfo(LASTINPUTINFO* info);
BOOL RegisterHotKey(HWND window, int id, UINT modifiers, UINT key);
BOOL UnregisterHotKey(HWND window, int id);
int GetKeyboardLayoutList(int capacity, HKL* layouts);
HKL GetKeyboardLayout(DWORD threadId);
UINT MapVirtualKeyExW(UINT code, UINT mapType, HKL layout);
int ToUnicodeEx(UINT key, UINT scanCode, const BYTE* keyState, LPWSTR buffer, int capacity, UINT flags, HKL layout);
BOOL RegisterRawInputDevices(const RAWINPUTDEVICE* devices, UINT count, UINT size);
UINT GetRawInputData(HRAWINPUT input, UINT command, void* data, UINT* size, UINT headerSize);
BOOL EnumWindows(WNDENUMPROC callback, LPARAM parameter);
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT format, HANDLE memory);
HANDLE GetClipboardData(UINT format);
UINT EnumClipboardFormats(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
UINT RegisterClipboardFormatW(LPCWSTR name);
DWORD GetClipboardSequenceNumber();
BOOL AttachThreadInput(DWORD attach, DWORD attachTo, BOOL doAttach);
HWND WindowFromPoint(POINT point);
HWND GetAncestor(HWND window, UINT flags);
HWND GetParent(HWND window);
BOOL ScreenToClient(HWND window, POINT* point);
int GetWindowTextW(HWND window, LPWSTR buffer, int capacity);
HWINEVENTHOOK SetWinEventHook(DWORD eventMin, DWORD eventMax, HMODULE module, WINEVENTPROC proc, DWORD processId, DWORD threadId, DWORD flags);
BOOL UnhookWinEvent(HWINEVENTHOOK hook);
UINT RegisterWindowMessageW(LPCWSTR name);
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int width, int height, UINT flags);
HMENU CreatePopupMenu();
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text);
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND window, const RECT* rect);
BOOL DestroyMenu(HMENU menu);
BOOL GetCursorPos(POINT* point);
// kernel32
DWORD GetCurrentThreadId();
ULONGLONG GetTickCount64();
HMODULE GetModuleHandleW(LPCWSTR name);
HANDLE OpenProcess(DWORD access, BOOL inherit, DWORD processId);
BOOL QueryFullProcessImageNameW(HANDLE process, DWORD flags, LPWSTR buffer, DWORD* size);
BOOL CloseHandle(HANDLE handle);
int LCIDToLocaleName(LCID locale, LPWSTR buffer, int capacity, DWORD flags);
BOOL GetUserPreferredUILanguages(DWORD flags, ULONG* count, WCHAR* buffer, ULONG* size);
BOOL GetSystemPowerStatus(SYSTEM_POWER_STATUS* status);
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);
LONG GetCurrentPackageFullName(UINT* length, WCHAR* name);
LONG GetCurrentPackageFamilyName(UINT* length, WCHAR* name);
HRESULT RegisterApplicationRestart(LPCWSTR commandLine, DWORD flags);
DWORD GetCurrentProcessId();
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
void* GlobalLock(HGLOBAL memory);
BOOL GlobalUnlock(HGLOBAL memory);
SIZE_T GlobalSize(HGLOBAL memory);
HGLOBAL GlobalFree(HGLOBAL memory);
BOOL GetProcessTimes(HANDLE process, FILETIME* creation, FILETIME* exit, FILETIME* kernel, FILETIME* user);
HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId);
BOOL Process32FirstW(HANDLE snapshot, PROCESSENTRY32W* entry);
BOOL Process32NextW(HANDLE snapshot, PROCESSENTRY32W* entry);
// advapi32 (the SID accessors read memory only)
BOOL OpenProcessToken(HANDLE process, DWORD access, HANDLE* token);
BOOL GetTokenInformation(HANDLE token, int informationClass, void* information, DWORD length, DWORD* returnLength);
BYTE* GetSidSubAuthorityCount(PSID sid);
DWORD* GetSidSubAuthority(PSID sid, DWORD index);
// ole32
HRESULT CoCreateInstance(const CLSID& classId, void* outer, DWORD context, const IID& interfaceId, void** object);
HRESULT CoInitializeEx(void* reserved, DWORD coInit);
void CoUninitialize();
void CoTaskMemFree(void* memory);
// crypt32
BOOL CryptProtectData(DATA_BLOB* input, LPCWSTR description, DATA_BLOB* entropy, void* reserved, void* prompt, DWORD flags, DATA_BLOB* output);
BOOL CryptUnprotectData(DATA_BLOB* input, LPWSTR* description, DATA_BLOB* entropy, void* reserved, void* prompt, DWORD flags, DATA_BLOB* output);
HLOCAL LocalFree(HLOCAL memory);
// shell32
BOOL Shell_NotifyIconW(DWORD message, NOTIFYICONDATAW* data);
BOOL ShellExecuteExW(SHELLEXECUTEINFOW* info);
// advapi32
LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, HKEY* result);
LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM access, void* security, HKEY* result, DWORD* disposition);
LSTATUS RegQueryValueExW(HKEY key, LPCWSTR name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
LSTATUS RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LSTATUS RegDeleteValueW(HKEY key, LPCWSTR name);
LSTATUS RegCloseKey(HKEY key);
// mfplat, mfreadwrite
HRESULT MFStartup(ULONG version, DWORD flags);
HRESULT MFShutdown();
HRESULT MFCreateMediaType(IMFMediaType** mediaType);
HRESULT MFCreateAttributes(IMFAttributes** attributes, UINT initialSize);
HRESULT MFCreateSourceReaderFromURL(LPCWSTR url, IMFAttributes* attributes, IMFSourceReader** reader);
HRESULT MFCreateSinkWriterFromURL(LPCWSTR url, void* byteStream, IMFAttributes* attributes, IMFSinkWriter** writer);
// ole32
HRESULT PropVariantClear(PROPVARIANT* value);
// imm32
HIMC ImmGetContext(HWND window);
BOOL ImmGetOpenStatus(HIMC context);
BOOL ImmReleaseContext(HWND window, HIMC context);
// user32: showing, placing and measuring windows; display settings
BOOL ShowWindow(HWND window, int command);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL GetWindowRect(HWND window, RECT* rect);
UINT GetDpiForWindow(HWND window);
BOOL SystemParametersInfoW(UINT action, UINT parameter, void* value, UINT update);
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC context);
BOOL PrintWindow(HWND window, HDC context, UINT flags);
// kernel32
UINT GetWindowsDirectoryW(LPWSTR buffer, UINT size);
DWORD GetShortPathNameW(LPCWSTR longPath, LPWSTR shortPath, DWORD size);
// winmm
BOOL PlaySoundW(LPCWSTR sound, HMODULE module, DWORD flags);
MCIERROR mciSendStringW(LPCWSTR command, LPWSTR answer, UINT answerSize, HWND callback);
BOOL mciGetErrorStringW(MCIERROR error, LPWSTR text, UINT size);
// gdi32
UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, BYTE* bytes);
HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* bytes);
BOOL DeleteEnhMetaFile(HENHMETAFILE metafile);
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
HPALETTE CreatePalette(const LOGPALETTE* palette);
BOOL DeleteObject(HANDLE object);
HDC CreateCompatibleDC(HDC context);
HBITMAP CreateCompatibleBitmap(HDC context, int width, int height);
HGDIOBJ SelectObject(HDC context, HGDIOBJ object);
BOOL DeleteDC(HDC context);
int GetDIBits(HDC context, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage);
BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD operation);
// shlwapi
HRESULT StrFormatByteSizeEx(ULONGLONG size, int flags, LPWSTR buffer, UINT capacity);
HRESULT UrlCreateFromPathW(LPCWSTR path, LPWSTR url, DWORD* size, DWORD reserved);
// wtsapi32
BOOL WTSRegisterSessionNotification(HWND window, DWORD flags);
BOOL WTSUnRegisterSessionNotification(HWND window);
// The native window of a toolkit window already shown; none before (see Win32Backend).
HWND WindowHandleOf(QWindow& window);
// ntdll
LONG RtlGetVersion(OSVERSIONINFOW* info);
// mmdevapi
HRESULT ActivateAudioInterfaceAsync(LPCWSTR devicePath, const IID& interfaceId, PROPVARIANT* parameters, IActivateAudioInterfaceCompletionHandler* handler, IActivateAudioInterfaceAsyncOperation** operation);

DWORD GetLastError();
void SetLastError(DWORD code);

// The window's class name; the empty text for no window or one that cannot be read.
QString WindowClass(HWND window);
// The file name of the process's executable; the empty text when it cannot be read. The path is
// split on both separators, as desk and Linux paths both reach it.
QString ProcessNameOf(DWORD processId);
// A screen point in whole pixels: fractions dropped, saturating at the 32-bit limits, NaN as 0.
POINT ScreenPoint(double x, double y);

}  // namespace NativeMethods
