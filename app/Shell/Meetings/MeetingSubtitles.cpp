#include "Shell/Meetings/MeetingSubtitles.h"

#include <cmath>

#include "Meetings/MeetingRun.h"
#include "Speech/TranscriptTimeline.h"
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

namespace {

QString WholeMs(double milliseconds) { return QString::number(std::llround(milliseconds)); }

// The timeline's marks of a meeting shown anew: the update, then the frame that drew it.
void MarkShown(SubtitlesWindow& window, const nlohmann::json& record, const QString& draft,
               const MeetingPresentationTiming& timing, double rebuilding) {
  const double updated = TranscriptTimeline::Now();
  const auto lines = record.find("lines");
  const std::size_t count = lines != record.end() && lines->is_array() ? lines->size() : 0;
  TranscriptTimeline::Mark(QStringLiteral("встреча: окно обновлено"),
                           QStringLiteral("%1 реплик, черновик %2 знаков; чтение записи %3 мс, перевод+сверка %4 мс, "
                                          "перестройка окна %5 мс; %6 мс от конца разбора до тика")
                               .arg(QString::number(count), QString::number(draft.size()), WholeMs(timing.ReadMs),
                                    WholeMs(timing.TranslateMs), WholeMs(updated - rebuilding),
                                    WholeMs(timing.TickStarted - timing.ParseEnd)));
  SubtitleControl::AtNextFrameOf(&window, [updated, heard = timing.ParseSound] {
    const double drawn = TranscriptTimeline::Now();
    TranscriptTimeline::Mark(QStringLiteral("кадр нарисован (встреча)"),
                             WholeMs(drawn - updated) + QStringLiteral(" мс после обновления, от звука до экрана ") +
                                 WholeMs(drawn - heard) + QStringLiteral(" мс"));
  });
}

}  // namespace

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
                   [&subtitles](const nlohmann::json& record, const QString& ownerName, const QString& draft,
                                const MeetingPresentationTiming& timing) {
                     SubtitlesWindow* window = subtitles.Window();
                     if (window == nullptr) return;
                     const double rebuilding = TranscriptTimeline::Now();
                     window->ShowMeeting(record, ownerName, draft);
                     if (TranscriptTimeline::HasSink()) MarkShown(*window, record, draft, timing, rebuilding);
                   });
  QObject::connect(&subtitles, &SubtitleControl::TranslationTargetChanged, &meetings,
                   [&meetings] { meetings.RefreshMeetingTranslation(); });
  QObject::connect(&meetings, &MeetingControl::ParticipantsSourceChanged, &subtitles, [&subtitles](const QString& name) {
    if (SubtitlesWindow* window = subtitles.Window()) window->ShowSource(name);
  });
  subtitles.MeetingTranslationFailed = [&meetings] { return meetings.TranslationFailed(); };
  meetings.SubtitlesRunning = [&subtitles] { return subtitles.Exists(); };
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
