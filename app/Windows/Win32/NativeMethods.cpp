#include "Windows/Win32/NativeMethods.h"

#include <cstdlib>
#include <cmath>

#include "Windows/Win32/Win32Backend.h"
#include "Windows/Win32/MediaFoundation.h"

namespace NativeMethods {

ATOM RegisterClassExW(const WNDCLASSEXW* windowClass) {
  return Win32Backend::Current().user32().RegisterClassExW(windowClass);
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance) {
  return Win32Backend::Current().user32().UnregisterClassW(className, instance);
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  return Win32Backend::Current().user32().CreateWindowExW(exStyle, className, title, style, x, y, width, height, parent, menu, instance, param);
}

BOOL DestroyWindow(HWND window) {
  return Win32Backend::Current().user32().DestroyWindow(window);
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Win32Backend::Current().user32().DefWindowProcW(window, message, wParam, lParam);
}

int GetClassNameW(HWND window, LPWSTR buffer, int capacity) {
  return Win32Backend::Current().user32().GetClassNameW(window, buffer, capacity);
}

LONG_PTR GetWindowLongPtrW(HWND window, int index) {
  return Win32Backend::Current().user32().GetWindowLongPtrW(window, index);
}

LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value) {
  return Win32Backend::Current().user32().SetWindowLongPtrW(window, index, value);
}

DWORD GetWindowThreadProcessId(HWND window, DWORD* processId) {
  return Win32Backend::Current().user32().GetWindowThreadProcessId(window, processId);
}

BOOL IsWindowVisible(HWND window) {
  return Win32Backend::Current().user32().IsWindowVisible(window);
}

HWND GetForegroundWindow() {
  return Win32Backend::Current().user32().GetForegroundWindow();
}

BOOL SetForegroundWindow(HWND window) {
  return Win32Backend::Current().user32().SetForegroundWindow(window);
}

BOOL GetMessageW(MSG* message, HWND window, UINT first, UINT last) {
  return Win32Backend::Current().user32().GetMessageW(message, window, first, last);
}

BOOL PeekMessageW(MSG* message, HWND window, UINT first, UINT last, UINT remove) {
  return Win32Backend::Current().user32().PeekMessageW(message, window, first, last, remove);
}

BOOL TranslateMessage(const MSG* message) {
  return Win32Backend::Current().user32().TranslateMessage(message);
}

LRESULT DispatchMessageW(const MSG* message) {
  return Win32Backend::Current().user32().DispatchMessageW(message);
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Win32Backend::Current().user32().PostMessageW(window, message, wParam, lParam);
}

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  return Win32Backend::Current().user32().PostThreadMessageW(threadId, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
  Win32Backend::Current().user32().PostQuitMessage(exitCode);
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Win32Backend::Current().user32().SendMessageW(window, message, wParam, lParam);
}

LONG GetMessageTime() {
  return Win32Backend::Current().user32().GetMessageTime();
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  return Win32Backend::Current().user32().SetTimer(window, id, elapse, proc);
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  return Win32Backend::Current().user32().KillTimer(window, id);
}

HHOOK SetWindowsHookExW(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId) {
  return Win32Backend::Current().user32().SetWindowsHookExW(idHook, proc, module, threadId);
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  return Win32Backend::Current().user32().CallNextHookEx(hook, code, wParam, lParam);
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  return Win32Backend::Current().user32().UnhookWindowsHookEx(hook);
}

UINT SendInput(UINT count, INPUT* inputs, int size) {
  return Win32Backend::Current().user32().SendInput(count, inputs, size);
}

SHORT GetAsyncKeyState(int key) {
  return Win32Backend::Current().user32().GetAsyncKeyState(key);
}

SHORT GetKeyState(int key) {
  return Win32Backend::Current().user32().GetKeyState(key);
}

BOOL GetLastInputInfo(LASTINPUTINFO* info) {
  return Win32Backend::Current().user32().GetLastInputInfo(info);
}

BOOL RegisterHotKey(HWND window, int id, UINT modifiers, UINT key) {
  return Win32Backend::Current().user32().RegisterHotKey(window, id, modifiers, key);
}

BOOL UnregisterHotKey(HWND window, int id) {
  return Win32Backend::Current().user32().UnregisterHotKey(window, id);
}

int GetKeyboardLayoutList(int capacity, HKL* layouts) {
  return Win32Backend::Current().user32().GetKeyboardLayoutList(capacity, layouts);
}

HKL GetKeyboardLayout(DWORD threadId) {
  return Win32Backend::Current().user32().GetKeyboardLayout(threadId);
}

UINT MapVirtualKeyExW(UINT code, UINT mapType, HKL layout) {
  return Win32Backend::Current().user32().MapVirtualKeyExW(code, mapType, layout);
}

int ToUnicodeEx(UINT key, UINT scanCode, const BYTE* keyState, LPWSTR buffer, int capacity, UINT flags, HKL layout) {
  return Win32Backend::Current().user32().ToUnicodeEx(key, scanCode, keyState, buffer, capacity, flags, layout);
}

BOOL RegisterRawInputDevices(const RAWINPUTDEVICE* devices, UINT count, UINT size) {
  return Win32Backend::Current().user32().RegisterRawInputDevices(devices, count, size);
}

UINT GetRawInputData(HRAWINPUT input, UINT command, void* data, UINT* size, UINT headerSize) {
  return Win32Backend::Current().user32().GetRawInputData(input, command, data, size, headerSize);
}

HWINEVENTHOOK SetWinEventHook(DWORD eventMin, DWORD eventMax, HMODULE module, WINEVENTPROC proc, DWORD processId, DWORD threadId, DWORD flags) {
  return Win32Backend::Current().user32().SetWinEventHook(eventMin, eventMax, module, proc, processId, threadId, flags);
}

BOOL UnhookWinEvent(HWINEVENTHOOK hook) {
  return Win32Backend::Current().user32().UnhookWinEvent(hook);
}

UINT RegisterWindowMessageW(LPCWSTR name) {
  return Win32Backend::Current().user32().RegisterWindowMessageW(name);
}

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) {
  return Win32Backend::Current().user32().LoadIconW(instance, name);
}

HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int width, int height, UINT flags) {
  return Win32Backend::Current().user32().LoadImageW(instance, name, type, width, height, flags);
}

HMENU CreatePopupMenu() {
  return Win32Backend::Current().user32().CreatePopupMenu();
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text) {
  return Win32Backend::Current().user32().AppendMenuW(menu, flags, id, text);
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND window, const RECT* rect) {
  return Win32Backend::Current().user32().TrackPopupMenu(menu, flags, x, y, reserved, window, rect);
}

BOOL DestroyMenu(HMENU menu) {
  return Win32Backend::Current().user32().DestroyMenu(menu);
}

BOOL GetCursorPos(POINT* point) {
  return Win32Backend::Current().user32().GetCursorPos(point);
}

DWORD GetCurrentThreadId() {
  return Win32Backend::Current().kernel32().GetCurrentThreadId();
}

ULONGLONG GetTickCount64() {
  return Win32Backend::Current().kernel32().GetTickCount64();
}

HMODULE GetModuleHandleW(LPCWSTR name) {
  return Win32Backend::Current().kernel32().GetModuleHandleW(name);
}

HANDLE OpenProcess(DWORD access, BOOL inherit, DWORD processId) {
  return Win32Backend::Current().kernel32().OpenProcess(access, inherit, processId);
}

BOOL QueryFullProcessImageNameW(HANDLE process, DWORD flags, LPWSTR buffer, DWORD* size) {
  return Win32Backend::Current().kernel32().QueryFullProcessImageNameW(process, flags, buffer, size);
}

BOOL CloseHandle(HANDLE handle) {
  return Win32Backend::Current().kernel32().CloseHandle(handle);
}

int LCIDToLocaleName(LCID locale, LPWSTR buffer, int capacity, DWORD flags) {
  return Win32Backend::Current().kernel32().LCIDToLocaleName(locale, buffer, capacity, flags);
}

BOOL EnumWindows(WNDENUMPROC callback, LPARAM parameter) {
  return Win32Backend::Current().user32().EnumWindows(callback, parameter);
}

BOOL OpenClipboard(HWND owner) {
  return Win32Backend::Current().user32().OpenClipboard(owner);
}

BOOL CloseClipboard() {
  return Win32Backend::Current().user32().CloseClipboard();
}

BOOL EmptyClipboard() {
  return Win32Backend::Current().user32().EmptyClipboard();
}

HANDLE SetClipboardData(UINT format, HANDLE memory) {
  return Win32Backend::Current().user32().SetClipboardData(format, memory);
}

HANDLE GetClipboardData(UINT format) {
  return Win32Backend::Current().user32().GetClipboardData(format);
}

UINT EnumClipboardFormats(UINT format) {
  return Win32Backend::Current().user32().EnumClipboardFormats(format);
}

BOOL IsClipboardFormatAvailable(UINT format) {
  return Win32Backend::Current().user32().IsClipboardFormatAvailable(format);
}

UINT RegisterClipboardFormatW(LPCWSTR name) {
  return Win32Backend::Current().user32().RegisterClipboardFormatW(name);
}

DWORD GetClipboardSequenceNumber() {
  return Win32Backend::Current().user32().GetClipboardSequenceNumber();
}

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  return Win32Backend::Current().kernel32().GlobalAlloc(flags, bytes);
}

void* GlobalLock(HGLOBAL memory) {
  return Win32Backend::Current().kernel32().GlobalLock(memory);
}

BOOL GlobalUnlock(HGLOBAL memory) {
  return Win32Backend::Current().kernel32().GlobalUnlock(memory);
}

SIZE_T GlobalSize(HGLOBAL memory) {
  return Win32Backend::Current().kernel32().GlobalSize(memory);
}

HGLOBAL GlobalFree(HGLOBAL memory) {
  return Win32Backend::Current().kernel32().GlobalFree(memory);
}

BOOL AttachThreadInput(DWORD attach, DWORD attachTo, BOOL doAttach) {
  return Win32Backend::Current().user32().AttachThreadInput(attach, attachTo, doAttach);
}

HWND WindowFromPoint(POINT point) {
  return Win32Backend::Current().user32().WindowFromPoint(point);
}

HWND GetAncestor(HWND window, UINT flags) {
  return Win32Backend::Current().user32().GetAncestor(window, flags);
}

HWND GetParent(HWND window) {
  return Win32Backend::Current().user32().GetParent(window);
}

BOOL ScreenToClient(HWND window, POINT* point) {
  return Win32Backend::Current().user32().ScreenToClient(window, point);
}

int GetWindowTextW(HWND window, LPWSTR buffer, int capacity) {
  return Win32Backend::Current().user32().GetWindowTextW(window, buffer, capacity);
}

DWORD GetCurrentProcessId() {
  return Win32Backend::Current().kernel32().GetCurrentProcessId();
}

BOOL GetProcessTimes(HANDLE process, FILETIME* creation, FILETIME* exit, FILETIME* kernel, FILETIME* user) {
  return Win32Backend::Current().kernel32().GetProcessTimes(process, creation, exit, kernel, user);
}

HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId) {
  return Win32Backend::Current().kernel32().CreateToolhelp32Snapshot(flags, processId);
}

BOOL Process32FirstW(HANDLE snapshot, PROCESSENTRY32W* entry) {
  return Win32Backend::Current().kernel32().Process32FirstW(snapshot, entry);
}

BOOL Process32NextW(HANDLE snapshot, PROCESSENTRY32W* entry) {
  return Win32Backend::Current().kernel32().Process32NextW(snapshot, entry);
}

BOOL OpenProcessToken(HANDLE process, DWORD access, HANDLE* token) {
  return Win32Backend::Current().advapi32().OpenProcessToken(process, access, token);
}

BOOL GetTokenInformation(HANDLE token, int informationClass, void* information, DWORD length, DWORD* returnLength) {
  return Win32Backend::Current().advapi32().GetTokenInformation(token, informationClass, information, length, returnLength);
}

BYTE* GetSidSubAuthorityCount(PSID sid) {
  return &static_cast<SID*>(sid)->SubAuthorityCount;
}

DWORD* GetSidSubAuthority(PSID sid, DWORD index) {
  return static_cast<SID*>(sid)->SubAuthority + index;
}

HRESULT CoCreateInstance(const CLSID& classId, void* outer, DWORD context, const IID& interfaceId, void** object) {
  return Win32Backend::Current().ole32().CoCreateInstance(classId, outer, context, interfaceId, object);
}

HRESULT CoInitializeEx(void* reserved, DWORD coInit) {
  return Win32Backend::Current().ole32().CoInitializeEx(reserved, coInit);
}

void CoUninitialize() {
  Win32Backend::Current().ole32().CoUninitialize();
}

void CoTaskMemFree(void* memory) {
  Win32Backend::Current().ole32().CoTaskMemFree(memory);
}

BOOL CryptProtectData(DATA_BLOB* input, LPCWSTR description, DATA_BLOB* entropy, void* reserved, void* prompt,
                      DWORD flags, DATA_BLOB* output) {
  return Win32Backend::Current().crypt32().CryptProtectData(input, description, entropy, reserved, prompt, flags,
                                                            output);
}

BOOL CryptUnprotectData(DATA_BLOB* input, LPWSTR* description, DATA_BLOB* entropy, void* reserved, void* prompt,
                        DWORD flags, DATA_BLOB* output) {
  return Win32Backend::Current().crypt32().CryptUnprotectData(input, description, entropy, reserved, prompt, flags,
                                                              output);
}

HLOCAL LocalFree(HLOCAL memory) {
  return Win32Backend::Current().crypt32().LocalFree(memory);
}

BOOL Shell_NotifyIconW(DWORD message, NOTIFYICONDATAW* data) {
  return Win32Backend::Current().shell32().Shell_NotifyIconW(message, data);
}

BOOL GetUserPreferredUILanguages(DWORD flags, ULONG* count, WCHAR* buffer, ULONG* size) {
  return Win32Backend::Current().kernel32().GetUserPreferredUILanguages(flags, count, buffer, size);
}

BOOL GetSystemPowerStatus(SYSTEM_POWER_STATUS* status) {
  return Win32Backend::Current().kernel32().GetSystemPowerStatus(status);
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
  return Win32Backend::Current().kernel32().GetModuleFileNameW(module, buffer, size);
}

LONG GetCurrentPackageFullName(UINT* length, WCHAR* name) {
  return Win32Backend::Current().kernel32().GetCurrentPackageFullName(length, name);
}

LONG GetCurrentPackageFamilyName(UINT* length, WCHAR* name) {
  return Win32Backend::Current().kernel32().GetCurrentPackageFamilyName(length, name);
}

HRESULT RegisterApplicationRestart(LPCWSTR commandLine, DWORD flags) {
  return Win32Backend::Current().kernel32().RegisterApplicationRestart(commandLine, flags);
}

BOOL ShellExecuteExW(SHELLEXECUTEINFOW* info) {
  return Win32Backend::Current().shell32().ShellExecuteExW(info);
}

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, HKEY* result) {
  return Win32Backend::Current().advapi32().RegOpenKeyExW(key, subKey, options, access, result);
}

LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM access,
                        void* security, HKEY* result, DWORD* disposition) {
  return Win32Backend::Current().advapi32().RegCreateKeyExW(key, subKey, reserved, keyClass, options, access, security,
                                                            result, disposition);
}

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size) {
  return Win32Backend::Current().advapi32().RegQueryValueExW(key, name, reserved, type, data, size);
}

LSTATUS RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size) {
  return Win32Backend::Current().advapi32().RegSetValueExW(key, name, reserved, type, data, size);
}

LSTATUS RegDeleteValueW(HKEY key, LPCWSTR name) {
  return Win32Backend::Current().advapi32().RegDeleteValueW(key, name);
}

LSTATUS RegCloseKey(HKEY key) {
  return Win32Backend::Current().advapi32().RegCloseKey(key);
}

HRESULT MFStartup(ULONG version, DWORD flags) {
  return Win32Backend::Current().mfplat().MFStartup(version, flags);
}

HRESULT MFShutdown() {
  return Win32Backend::Current().mfplat().MFShutdown();
}

HRESULT MFCreateMediaType(IMFMediaType** mediaType) {
  return Win32Backend::Current().mfplat().MFCreateMediaType(mediaType);
}

HRESULT MFCreateAttributes(IMFAttributes** attributes, UINT initialSize) {
  return Win32Backend::Current().mfplat().MFCreateAttributes(attributes, initialSize);
}

HRESULT MFCreateSourceReaderFromURL(LPCWSTR url, IMFAttributes* attributes, IMFSourceReader** reader) {
  return Win32Backend::Current().mfplat().MFCreateSourceReaderFromURL(url, attributes, reader);
}

HRESULT MFCreateSinkWriterFromURL(LPCWSTR url, void* byteStream, IMFAttributes* attributes, IMFSinkWriter** writer) {
  return Win32Backend::Current().mfplat().MFCreateSinkWriterFromURL(url, byteStream, attributes, writer);
}

HRESULT PropVariantClear(PROPVARIANT* value) {
  if (value == nullptr) return E_POINTER;
  if (value->vt == VT_LPWSTR) CoTaskMemFree(value->pwszVal);
  *value = PROPVARIANT{};
  return S_OK;
}

HIMC ImmGetContext(HWND window) {
  return Win32Backend::Current().imm32().ImmGetContext(window);
}

BOOL ImmGetOpenStatus(HIMC context) {
  return Win32Backend::Current().imm32().ImmGetOpenStatus(context);
}

BOOL ImmReleaseContext(HWND window, HIMC context) {
  return Win32Backend::Current().imm32().ImmReleaseContext(window, context);
}

BOOL ShowWindow(HWND window, int command) {
  return Win32Backend::Current().user32().ShowWindow(window, command);
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  return Win32Backend::Current().user32().SetWindowPos(window, insertAfter, x, y, width, height, flags);
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  return Win32Backend::Current().user32().GetWindowRect(window, rect);
}

UINT GetDpiForWindow(HWND window) {
  return Win32Backend::Current().user32().GetDpiForWindow(window);
}

BOOL SystemParametersInfoW(UINT action, UINT parameter, void* value, UINT update) {
  return Win32Backend::Current().user32().SystemParametersInfoW(action, parameter, value, update);
}

HDC GetDC(HWND window) { return Win32Backend::Current().user32().GetDC(window); }

int ReleaseDC(HWND window, HDC context) { return Win32Backend::Current().user32().ReleaseDC(window, context); }

BOOL PrintWindow(HWND window, HDC context, UINT flags) {
  return Win32Backend::Current().user32().PrintWindow(window, context, flags);
}

UINT GetWindowsDirectoryW(LPWSTR buffer, UINT size) {
  return Win32Backend::Current().kernel32().GetWindowsDirectoryW(buffer, size);
}

DWORD GetShortPathNameW(LPCWSTR longPath, LPWSTR shortPath, DWORD size) {
  return Win32Backend::Current().kernel32().GetShortPathNameW(longPath, shortPath, size);
}

BOOL PlaySoundW(LPCWSTR sound, HMODULE module, DWORD flags) {
  return Win32Backend::Current().winmm().PlaySoundW(sound, module, flags);
}

MCIERROR mciSendStringW(LPCWSTR command, LPWSTR answer, UINT answerSize, HWND callback) {
  return Win32Backend::Current().winmm().mciSendStringW(command, answer, answerSize, callback);
}

BOOL mciGetErrorStringW(MCIERROR error, LPWSTR text, UINT size) {
  return Win32Backend::Current().winmm().mciGetErrorStringW(error, text, size);
}

UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, BYTE* bytes) {
  return Win32Backend::Current().gdi32().GetEnhMetaFileBits(metafile, size, bytes);
}

HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* bytes) {
  return Win32Backend::Current().gdi32().SetEnhMetaFileBits(size, bytes);
}

BOOL DeleteEnhMetaFile(HENHMETAFILE metafile) { return Win32Backend::Current().gdi32().DeleteEnhMetaFile(metafile); }

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
  return Win32Backend::Current().gdi32().GetPaletteEntries(palette, start, count, entries);
}

HPALETTE CreatePalette(const LOGPALETTE* palette) { return Win32Backend::Current().gdi32().CreatePalette(palette); }

BOOL DeleteObject(HANDLE object) { return Win32Backend::Current().gdi32().DeleteObject(object); }

HDC CreateCompatibleDC(HDC context) { return Win32Backend::Current().gdi32().CreateCompatibleDC(context); }

HBITMAP CreateCompatibleBitmap(HDC context, int width, int height) {
  return Win32Backend::Current().gdi32().CreateCompatibleBitmap(context, width, height);
}

HGDIOBJ SelectObject(HDC context, HGDIOBJ object) { return Win32Backend::Current().gdi32().SelectObject(context, object); }

BOOL DeleteDC(HDC context) { return Win32Backend::Current().gdi32().DeleteDC(context); }

int GetDIBits(HDC context, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage) {
  return Win32Backend::Current().gdi32().GetDIBits(context, bitmap, start, lines, bits, info, usage);
}

BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD operation) {
  return Win32Backend::Current().gdi32().BitBlt(target, x, y, width, height, source, sourceX, sourceY, operation);
}

HRESULT StrFormatByteSizeEx(ULONGLONG size, int flags, LPWSTR buffer, UINT capacity) {
  return Win32Backend::Current().shlwapi().StrFormatByteSizeEx(size, flags, buffer, capacity);
}

HRESULT UrlCreateFromPathW(LPCWSTR path, LPWSTR url, DWORD* size, DWORD reserved) {
  return Win32Backend::Current().shlwapi().UrlCreateFromPathW(path, url, size, reserved);
}

BOOL WTSRegisterSessionNotification(HWND window, DWORD flags) {
  return Win32Backend::Current().wtsapi32().WTSRegisterSessionNotification(window, flags);
}

BOOL WTSUnRegisterSessionNotification(HWND window) {
  return Win32Backend::Current().wtsapi32().WTSUnRegisterSessionNotification(window);
}

HWND WindowHandleOf(QWindow& window) {
  return Win32Backend::Current().WindowHandleOf(window);
}

LONG RtlGetVersion(OSVERSIONINFOW* info) {
  return Win32Backend::Current().kernel32().RtlGetVersion(info);
}

HRESULT ActivateAudioInterfaceAsync(LPCWSTR devicePath, const IID& interfaceId, PROPVARIANT* parameters,
                                    IActivateAudioInterfaceCompletionHandler* handler,
                                    IActivateAudioInterfaceAsyncOperation** operation) {
  return Win32Backend::Current().mmdevapi().ActivateAudioInterfaceAsync(devicePath, interfaceId, parameters, handler,
                                                                        operation);
}

DWORD GetLastError() {
  return Win32Backend::LastError();
}

void SetLastError(DWORD code) {
  Win32Backend::SetLastError(code);
}

QString WindowClass(HWND window) {
  if (window == nullptr) return {};
  WCHAR buffer[256] = {};
  const int count = GetClassNameW(window, buffer, 256);
  return count > 0 ? QString::fromUtf16(buffer, count) : QString();
}

QString ProcessNameOf(DWORD processId) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, 0, processId);
  if (process == nullptr) return {};
  WCHAR buffer[260] = {};
  DWORD size = 260;
  QString name;
  if (QueryFullProcessImageNameW(process, 0, buffer, &size)) {
    const QString path = QString::fromUtf16(buffer, size);
    name = path.mid(std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/'))) + 1);
  }
  CloseHandle(process);
  return name;
}

POINT ScreenPoint(double x, double y) {
  const auto whole = [](double value) -> LONG {
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0) return 2147483647;
    if (value <= -2147483648.0) return -2147483647 - 1;
    return static_cast<LONG>(value);
  };
  return POINT{whole(x), whole(y)};
}

}  // namespace NativeMethods
