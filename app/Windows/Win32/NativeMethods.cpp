#include "Windows/Win32/NativeMethods.h"

#include <cmath>

#include "Windows/Win32/Win32Backend.h"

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

HIMC ImmGetContext(HWND window) {
  return Win32Backend::Current().imm32().ImmGetContext(window);
}

BOOL ImmGetOpenStatus(HIMC context) {
  return Win32Backend::Current().imm32().ImmGetOpenStatus(context);
}

BOOL ImmReleaseContext(HWND window, HIMC context) {
  return Win32Backend::Current().imm32().ImmReleaseContext(window, context);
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
