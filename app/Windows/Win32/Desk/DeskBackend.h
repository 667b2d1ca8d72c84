#pragma once

#include "Windows/Win32/Win32Backend.h"

namespace desk {

// The Windows surface over the in-process desktop (`Desktop::Current()`).
class DeskUser32 final : public User32 {
 public:
  ATOM RegisterClassExW(const WNDCLASSEXW* windowClass) override;
  BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance) override;
  HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y, int width,
                       int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) override;
  BOOL DestroyWindow(HWND window) override;
  LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  int GetClassNameW(HWND window, LPWSTR buffer, int capacity) override;
  LONG_PTR GetWindowLongPtrW(HWND window, int index) override;
  LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value) override;
  DWORD GetWindowThreadProcessId(HWND window, DWORD* processId) override;
  BOOL IsWindowVisible(HWND window) override;
  HWND GetForegroundWindow() override;
  BOOL SetForegroundWindow(HWND window) override;

  BOOL GetMessageW(MSG* message, HWND window, UINT first, UINT last) override;
  BOOL PeekMessageW(MSG* message, HWND window, UINT first, UINT last, UINT remove) override;
  BOOL TranslateMessage(const MSG* message) override;
  LRESULT DispatchMessageW(const MSG* message) override;
  BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostQuitMessage(int exitCode) override;
  LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  LONG GetMessageTime() override;
  UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc) override;
  BOOL KillTimer(HWND window, UINT_PTR id) override;

  HHOOK SetWindowsHookExW(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId) override;
  LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) override;
  BOOL UnhookWindowsHookEx(HHOOK hook) override;
  UINT SendInput(UINT count, INPUT* inputs, int size) override;
  SHORT GetAsyncKeyState(int key) override;
  SHORT GetKeyState(int key) override;
  BOOL GetLastInputInfo(LASTINPUTINFO* info) override;
  BOOL RegisterHotKey(HWND window, int id, UINT modifiers, UINT key) override;
  BOOL UnregisterHotKey(HWND window, int id) override;

  int GetKeyboardLayoutList(int capacity, HKL* layouts) override;
  HKL GetKeyboardLayout(DWORD threadId) override;
  UINT MapVirtualKeyExW(UINT code, UINT mapType, HKL layout) override;
  int ToUnicodeEx(UINT key, UINT scanCode, const BYTE* keyState, LPWSTR buffer, int capacity, UINT flags,
                  HKL layout) override;

  BOOL RegisterRawInputDevices(const RAWINPUTDEVICE* devices, UINT count, UINT size) override;
  UINT GetRawInputData(HRAWINPUT input, UINT command, void* data, UINT* size, UINT headerSize) override;
  BOOL EnumWindows(WNDENUMPROC callback, LPARAM parameter) override;
  BOOL OpenClipboard(HWND owner) override;
  BOOL CloseClipboard() override;
  BOOL EmptyClipboard() override;
  HANDLE SetClipboardData(UINT format, HANDLE memory) override;
  HANDLE GetClipboardData(UINT format) override;
  UINT EnumClipboardFormats(UINT format) override;
  BOOL IsClipboardFormatAvailable(UINT format) override;
  UINT RegisterClipboardFormatW(LPCWSTR name) override;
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
};

class DeskKernel32 final : public Kernel32 {
 public:
  DWORD GetCurrentThreadId() override;
  ULONGLONG GetTickCount64() override;
  HMODULE GetModuleHandleW(LPCWSTR name) override;
  HANDLE OpenProcess(DWORD access, BOOL inherit, DWORD processId) override;
  BOOL QueryFullProcessImageNameW(HANDLE process, DWORD flags, LPWSTR buffer, DWORD* size) override;
  BOOL CloseHandle(HANDLE handle) override;
  int LCIDToLocaleName(LCID locale, LPWSTR buffer, int capacity, DWORD flags) override;
  DWORD GetCurrentProcessId() override;
  HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) override;
  void* GlobalLock(HGLOBAL memory) override;
  BOOL GlobalUnlock(HGLOBAL memory) override;
  SIZE_T GlobalSize(HGLOBAL memory) override;
  HGLOBAL GlobalFree(HGLOBAL memory) override;
  BOOL GetProcessTimes(HANDLE process, FILETIME* creation, FILETIME* exit, FILETIME* kernel, FILETIME* user) override;
  HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId) override;
  BOOL Process32FirstW(HANDLE snapshot, PROCESSENTRY32W* entry) override;
  BOOL Process32NextW(HANDLE snapshot, PROCESSENTRY32W* entry) override;
};

// COM classes the desk serves: the UI Automation client; any other class answers REGDB_E_CLASSNOTREG.
class DeskOle32 final : public Ole32 {
 public:
  HRESULT CoCreateInstance(const CLSID& classId, void* outer, DWORD context, const IID& interfaceId,
                           void** object) override;
};

class DeskAdvapi32 final : public Advapi32 {
 public:
  BOOL OpenProcessToken(HANDLE process, DWORD access, HANDLE* token) override;
  BOOL GetTokenInformation(HANDLE token, int informationClass, void* information, DWORD length,
                           DWORD* returnLength) override;
};

// A window's input context tells whether its thread's input method is open.
class DeskImm32 final : public Imm32 {
 public:
  HIMC ImmGetContext(HWND window) override;
  BOOL ImmGetOpenStatus(HIMC context) override;
  BOOL ImmReleaseContext(HWND window, HIMC context) override;
};

class DeskBackend final : public Win32Backend {
 public:
  User32& user32() override { return user32_; }
  Kernel32& kernel32() override { return kernel32_; }
  Ole32& ole32() override { return ole32_; }
  Imm32& imm32() override { return imm32_; }
  Advapi32& advapi32() override { return advapi32_; }

 private:
  DeskUser32 user32_;
  DeskKernel32 kernel32_;
  DeskOle32 ole32_;
  DeskImm32 imm32_;
  DeskAdvapi32 advapi32_;
};

}  // namespace desk
