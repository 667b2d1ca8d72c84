#include "Shell/Meetings/MeetingSubtitles.h"

#include "Meetings/MeetingRun.h"
#include "Shell/Subtitles/SubtitleControl.h"

namespace MeetingSubtitles {

void ShareTranslation(MeetingControl::Wiring& wiring, const std::shared_ptr<SubtitleControl>& subtitles) {
  wiring.Translate = subtitles->TranslateFunction();
  const std::weak_ptr<SubtitleControl> weak(subtitles);
  wiring.ShownTarget = [weak]() -> std::optional<QString> {
    const auto alive = weak.lock();
    return alive ? alive->ShownTarget() : std::nullopt;
  };
  wiring.SubtitleLook = [weak] {
    const auto alive = weak.lock();
    return alive ? alive->LookText() : QString();
  };
}

void Join(MeetingControl& meetings, SubtitleControl& subtitles) {
  QObject::connect(&meetings, &MeetingControl::MeetingStarted, &subtitles, [&meetings, &subtitles](const QString& title) {
    subtitles.MeetingStarted(title, [&meetings] { meetings.ToggleMeeting(); });
    SubtitlesWindow* window = subtitles.Window();
    MeetingRun* run = meetings.Run();
    if (window == nullptr || run == nullptr) return;
    run->StatusWindow = window;
    // Subtitles stopped by their own key during the meeting take their window with them.
    QObject::connect(window, &QObject::destroyed, &meetings, [&meetings, window] {
      if (meetings.Run() != nullptr && meetings.Run()->StatusWindow == window) meetings.Run()->StatusWindow = nullptr;
    });
  });
  QObject::connect(&meetings, &MeetingControl::MeetingEnded, &subtitles, [&subtitles] { subtitles.MeetingEnded(); });
  QObject::connect(&meetings, &MeetingControl::PresentationChanged, &subtitles,
                   [&subtitles](const nlohmann::json& record, const QString& ownerName, const QString& draft) {
                     if (SubtitlesWindow* window = subtitles.Window()) window->ShowMeeting(record, ownerName, draft);
                   });
  QObject::connect(&subtitles, &SubtitleControl::TranslationTargetChanged, &meetings,
                   [&meetings] { meetings.RefreshMeetingTranslation(); });
  QObject::connect(&meetings, &MeetingControl::ParticipantsSourceChanged, &subtitles, [&subtitles](const QString& name) {
    if (SubtitlesWindow* window = subtitles.Window()) window->ShowSource(name);
  });
  subtitles.MeetingTranslationFailed = [&meetings] { return meetings.TranslationFailed(); };
  SubtitleControl::MeetingSources& sources = subtitles.Meeting;
  sources.Capture = [&meetings] { return meetings.CaptureSource(); };
  sources.Application = [&meetings] { return meetings.MeetingApplication(); };
  sources.MicrophoneId = [&meetings] {
    return meetings.Run() != nullptr ? meetings.Run()->MicrophoneId() : std::nullopt;
  };
  sources.SwitchMicrophone = [&meetings](std::optional<QString> id) -> QCoro::Task<bool> {
    if (meetings.Run() == nullptr) co_return false;
    co_return co_await meetings.Run()->SwitchMicrophone(std::move(id));
  };
  sources.SwitchApplication = [&meetings](AudioSource application) {
    return meetings.SwitchMeetingApplication(std::move(application));
  };
}

}  // namespace MeetingSubtitles
