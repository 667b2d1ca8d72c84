#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "Windows/Win32/Desk/Desktop.h"

namespace desk {

struct AppSpec {
  std::u16string image;
  std::u16string title;
  std::u16string cls = u"PelkoDeskApp";
  u32 parentPid = 0;
  DWORD integrity = 0x2000;  // medium; 0x3000 runs elevated
};

// A fake application living in the desk: its process, its one thread and its top-level window.
struct App {
  u32 pid = 0;
  u32 tid = 0;
  HWND window = nullptr;
};

// Plays the user and the other applications against the current desk.
class Driver {
 public:
  // Applications. A launched application comes to the front, as a started program does.
  App LaunchApp(const AppSpec& spec);
  App Notepad();
  // Brings the window to the front, as the user's click does.
  void Focus(HWND window);
  void CloseApp(const App& app);
  // Closes the application and starts another under the same process id.
  App ReusePid(const App& app, const AppSpec& spec);
  // The program's own integrity level (0x3000 when it runs elevated).
  void SetOwnIntegrity(DWORD level);
  // The window never comes to the front, whoever asks.
  void RefuseForeground(HWND window);
  void SetWindowRect(HWND window, RECT rect);
  // How many threads share another thread's input now.
  int InputAttachments();
  void RefuseLayoutSwitch(HWND window, bool refuse);
  // Registrations for raw input fail with ERROR_ACCESS_DENIED; removing one still works.
  void RefuseRawInput(bool refuse);
  // More presets: a rich document, a browser, a console and a terminal (their fields are added
  // as with Notepad).
  App WordPad();
  App Browser();
  App Console();
  App Terminal();
  // The application stops answering: keys reach it unhandled and UI Automation times out.
  void Hang(HWND window);

  // The keyboard, as the user: each key goes through the whole input pipeline, and returns once
  // it, and whatever the program's threads did about it, is done.
  void Press(UINT vk);
  void Release(UINT vk);
  void Tap(UINT vk);
  // Presses the keys in order and releases them in reverse order.
  void Chord(std::initializer_list<UINT> keys);
  // The user lets go of the key on the secure desktop (Win+L, Ctrl+Alt+Del, an elevation prompt):
  // it is up in the key state, and no hook and no raw-input reader hears of it.
  void ReleaseUnheard(UINT vk);
  // Auto-repeat: n more key-downs of a key already down.
  void Repeat(UINT vk, int n);
  // A key injected by another program, with its own extra information.
  void InjectAsOtherApp(UINT vk, bool down, ULONG_PTR extraInfo);
  // A mouse report (MOUSEEVENTF_ flags, the X button in `data`).
  void Mouse(DWORD flags, DWORD data = 0);
  void WaitInputIdle();
  int StartMenuOpens();
  int MenuBarActivations();
  std::vector<DeliveredKey> DeliveredKeys(HWND window);
  std::vector<MSG> HotkeysReceived(HWND window);

  // Layouts and hotkeys.
  void InstallLayout(std::int64_t hkl);
  void RemoveLayout(std::int64_t hkl);
  void SetAppLayout(HWND window, std::int64_t hkl);
  std::int64_t AppLayout(HWND window);
  // Another program registers the combination first.
  void HoldComboAsOtherApp(UINT modifiers, UINT vk);
  void SetAcceptsModifierOnlyHotkeys(bool accepts);
  // Windows drops every low-level keyboard hook, as after hooks that stopped answering.
  void DropKeyboardHooks();
  void SetHookTimeout(int ms, int dropAfter);
  int KeyboardHookCount();

  // Audio: endpoints, what microphones hear, and applications playing sound. Ids are answered.
  std::u16string AddMicrophone(const std::u16string& name, const std::u16string& enumerator = u"USB");
  std::u16string AddSpeakers(const std::u16string& name);
  // Becomes the default endpoint of its flow; every endpoint listener hears of it.
  void SetDefault(const std::u16string& id);
  // Unplugged: its streams fail; when it was the default of its flow, another endpoint of the flow
  // (the first one left) becomes the default.
  void RemoveEndpoint(const std::u16string& id);
  // The same device plugged in again, under its id; the default stays where it is.
  void PlugBackEndpoint(const std::u16string& id);
  void SetEndpointVolume(const std::u16string& id, float volume);
  // The microphone hears these samples (mono float 16 kHz) next, then zeros.
  void Speak(const std::u16string& microphone, std::vector<float> samples);
  void SpeakTone(const std::u16string& microphone, double hz, double dbfs, double seconds);
  // The next `seconds` of the microphone come in packets flagged silent.
  void EmitSilentPackets(const std::u16string& microphone, double seconds);
  // An application's process plays on the endpoint: an active session of its own.
  void PlayFromApp(u32 pid, const std::u16string& endpoint);
  // The same, playing these samples (mono float 16 kHz) from now on; the session ends with them.
  void PlayFromApp(u32 pid, const std::u16string& endpoint, std::vector<float> samples);
  // Every session of the process turns inactive.
  // The application holds the microphone: an active session on that capture endpoint.
  void CaptureFromApp(u32 pid, const std::u16string& microphone);
  void StopApp(u32 pid);
  void SetSessionVolume(u32 pid, float volume);
  float SessionVolume(u32 pid);
  // The user's microphone consent: false is "Deny".
  void SetMicrophoneConsent(bool allowed);

  // The shell's services (DriverShell.cpp).
  void SetProfile(const std::filesystem::path& folder);
  void SetDictionaryFolder(const std::filesystem::path& folder);
  void FailSpellChecks(bool fail);
  int SpellLanguageReads();
  int SpellCheckersCreated();
  // The notification area: the program's icon as the taskbar holds it (none when absent).
  std::optional<TrayIcon> TrayState();
  std::u16string IconSource(HICON icon);
  void SetTrayAvailable(bool available);
  // The user clicks the icon (left or right button) or its balloon.
  void ClickTray(bool right);
  void ClickBalloon();
  // Explorer starts again: every icon is gone and top-level windows hear "TaskbarCreated".
  void RestartExplorer();
  void ArmMenuChoice(UINT_PTR id);
  std::vector<std::vector<MenuLine>> ShownMenus();
  void SetCursor(POINT point);
  // The user locks or unlocks the session: the windows registered for session notifications hear
  // WM_WTSSESSION_CHANGE. The machine sleeps or wakes: every top-level window of the program hears
  // WM_POWERBROADCAST (DeskSession.cpp).
  void LockSession();
  void UnlockSession();
  void Suspend();
  void Resume();
  // Machine facts and the shell (DeskFacts.cpp); none makes the language query fail.
  void SetUiLanguages(const std::optional<std::vector<std::u16string>>& languages);
  void SetAcLineStatus(BYTE status);
  void FailPowerStatus(bool fail);
  void SetProgramPath(const std::u16string& image);
  std::vector<std::u16string> OpenedUris();
  void FailShellExecute(bool fail);
  int RestartRegistrations();
  // The registry (DeskRegistry.cpp): values as the machine or the user holds them.
  void SetRegistryValue(HKEY root, const std::u16string& path, const std::u16string& name, DWORD type,
                        const std::vector<BYTE>& data);
  void SetRegistryText(HKEY root, const std::u16string& path, const std::u16string& name, const std::u16string& text);
  std::optional<std::pair<DWORD, std::vector<BYTE>>> RegistryValue(HKEY root, const std::u16string& path,
                                                                   const std::u16string& name);
  // Opening the key (and every key below it) is refused from now on.
  void RefuseRegistryKey(HKEY root, const std::u16string& path);

  // Fields of fake applications, as their accessibility trees show them. A new field takes its
  // window's focus, with the caret at the end of its text.
  u32 AddField(HWND window, const FieldSpec& spec);
  void FocusField(u32 field);
  std::u16string FieldText(u32 field);
  int Caret(u32 field);
  // The selection as (anchor, caret).
  std::pair<int, int> Selection(u32 field);
  void SetFieldText(u32 field, const std::u16string& text);
  void Select(u32 field, int anchor, int caret);
  // The application answers no UI Automation client.
  void WithoutUia(HWND window);
  void SetImeOpen(HWND window, bool open);
  int ConsoleInterrupts(HWND window);

  // The clipboard, as other programs use it. Their writes are made by pid 0.
  void SetClipboard(const ClipboardFormats& formats);
  void SetClipboardText(const std::u16string& text);
  // An image in the "PNG" format, as screen-snipping tools leave it.
  void SetClipboardImage(const std::vector<BYTE>& png);
  // Files copied in a file manager (wide names).
  void SetClipboardFiles(const std::vector<std::u16string>& paths);
  std::optional<std::u16string> ClipboardText();
  ClipboardFormats Clipboard();
  DWORD ClipboardSequence();
  // Another program keeps the clipboard open for this long (real time).
  void HoldClipboard(int ms);
  // A clipboard manager keeps the clipboard open this long (real time) after each copy an
  // application makes; 0 ends it.
  void HoldClipboardAfterCopies(int ms);
  // Every finished write since the desk began, oldest first.
  std::vector<ClipboardWrite> ClipboardHistory();
  UINT ClipboardFormat(const std::u16string& name);

  // Time and diagnostics.
  void UseManualClock();
  void Advance(std::int64_t ms);
  std::string Dump();

  // Sounds, speech and playback (DeskSounds.cpp, DeskSpeech.cpp, DeskPlayback.cpp).
  std::vector<PlayedSound> PlayedSounds();
  void RefusePlaySound(bool refuse);
  // The endpoint's mix over `ms` from a desk time, as a listener would have heard it.
  std::vector<float> RenderedSamples(const std::u16string& endpoint, std::int64_t fromTick, std::int64_t ms);
  std::vector<SpokenText> SpokenTexts();
  void SetVoicesInstalled(bool installed);
  void SetMediaEngineInstalled(bool installed);
  std::vector<std::u16string> MciAliases();
  // Overlays and display facts (DeskOverlay.cpp). `forever`: the window never keeps WS_EX_NOACTIVATE.
  void SetWindowDpi(HWND window, UINT dpi);
  void DropNoActivate(HWND window, bool forever = false);
  void SetReducedMotion(bool reduced);
  void SetByteFormatterMissing(bool missing);
  void FailCursorPos(bool fail);
  // Process loopback (DeskProcessLoopback.cpp): the Windows build, and how long an activation
  // takes to complete (real ms).
  void SetWindowsBuild(DWORD build);
  // The network list manager's cost (DeskNetworkCost.cpp); none makes GetCost fail.
  void SetConnectionCost(std::optional<DWORD> cost);
  void SetLoopbackActivationDelay(int ms);

 private:
  Desktop& Desk() { return Desktop::Current(); }
  void Key(UINT vk, bool up);
  App Launch(const AppSpec& spec, u32 pid);
};

}  // namespace desk
