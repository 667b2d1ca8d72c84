/*
 * Keeps at most one history window and connects its events to the log, to the notifier and to the
 * rest of the program. Open either refreshes the living window or builds one and wires it before
 * showing it; the window's Closed signal empties window_, after which the next Open builds anew.
 * Relanguage is a close followed by an Open with the place remembered. HistoryWindows directs the
 * shell's calls here, and for relanguaging and exit calls the wrapped windows afterwards.
 */
#include "Shell/History/HistoryFeature.h"

#include <QtGui/QWindow>
#include <QtQuick/QQuickWindow>
#include <QtWidgets/QFileDialog>

#include "Foundation/AppLog.h"
#include "Foundation/CoreRefusedException.h"
#include "Shell/AppShell.h"

HistoryFeature::HistoryFeature(SummaryRequest summaryAsked, Notifier notify)
    : summaryAsked_(std::move(summaryAsked)), notify_(std::move(notify)) {}

HistoryFeature::~HistoryFeature() { delete window_.data(); }

std::shared_ptr<HistoryFeature> HistoryFeature::WireInto(ShellFeatures& features, SummaryRequest summaryAsked,
                                                         Notifier notify) {
  auto feature = std::make_shared<HistoryFeature>(std::move(summaryAsked), std::move(notify));
  // The new wrapper keeps the previous windows as its inner ones, so features wired later stand in
  // front of this one.
  features.Windows = std::make_shared<HistoryWindows>(features.Windows, feature);
  return feature;
}

void HistoryFeature::MeetingSummarized(const QString& meetingId) {
  // The empty id is ruled out first: a window showing no meeting also reports an empty one, and
  // the two would match.
  if (window_ && !meetingId.isEmpty() && window_->ShownMeeting() == meetingId) window_->ShowMeeting(meetingId);
}

void HistoryFeature::MeetingClosed() {
  if (window_) window_->Refresh();
}

void HistoryFeature::Open(const QString& meetingId, const QString& tab) {
  if (window_) {
    // Refreshed before it is shown, and any meeting is opened last, on the up-to-date list.
    window_->Refresh();
    window_->Show();
    if (!meetingId.isEmpty()) window_->OpenMeeting(meetingId, tab);
    return;
  }
  try {
    // When the constructor refuses, window_ stays empty and the next Open simply tries again.
    window_ = new HistoryWindow(AppShell::InterfaceStrings(), TranscriptStore());
  } catch (const CoreRefusedException& refusal) {
    AppLog::Note(QStringLiteral("история: окно не открылось — ") + refusal.LogMessage());
    return;
  }
  HistoryWindow* window = window_.data();
  window->SetSavePathChooser(SaveDialog());
  // Read once, when the window is built, so RecordingMeeting must be set before the first Open;
  // AllCleared is looked up at the moment of deletion instead.
  window->SetRecordingMeeting(RecordingMeeting);
  connect(window, &HistoryWindow::Copied, this, [](bool taken) {
    AppLog::Note(taken ? QStringLiteral("история: скопировано") : QStringLiteral("история: буфер занят"));
  });
  connect(window, &HistoryWindow::Deleted, this, [this](const QString& id) {
    AppLog::Note(QStringLiteral("история: удалена запись ") + id);
    // The id "*" stands for the whole history, any other for a single entry.
    if (id == QLatin1String("*") && AllCleared) AllCleared();
  });
  // The window's failures carry no text of the user's: the core's refusals leave their request out.
  connect(window, &HistoryWindow::Trouble, this, [](const QString& kind, const QString& message) {
    AppLog::Note(QStringLiteral("история: ") + kind + QStringLiteral(": ") + message);
  });
  // The log alone would leave the user believing the file was saved.
  connect(window, &HistoryWindow::ExportFailed, this, [this](bool sound) {
    if (!notify_) return;
    // Fetched at the moment of failure, so the notification is in the current interface language.
    const Strings strings = AppShell::InterfaceStrings();
    notify_(strings.get_Item(QStringLiteral("meeting.save.failed.title")),
            strings.get_Item(sound ? QStringLiteral("meeting.save.failed.body") : QStringLiteral("meeting.save.failed.textBody")));
  });
  // The title is the user's own text: the log keeps only its length.
  connect(window, &HistoryWindow::Renamed, this, [](const QString& id, const QString& title) {
    AppLog::Note(QStringLiteral("история: встреча %1 переименована, в названии %2 знаков").arg(id).arg(title.size()));
  });
  connect(window, &HistoryWindow::SummaryAsked, this, [this](const QString& id, const QString& language) {
    if (summaryAsked_) {
      summaryAsked_(id, language);
    } else {
      AppLog::Note(QStringLiteral("история: итоги встречи ") + id + QStringLiteral(" не подвести, в программе их не подводят"));
    }
  });
  // Forgotten on close while it is still the remembered one; deleted once its close returns.
  connect(window, &HistoryWindow::Closed, this, [this, window] {
    // The comparison keeps a late close of an older window from making the feature forget a newer
    // one.
    if (window_ == window) window_.clear();
    window->deleteLater();
  });
  window->Show();
  if (!meetingId.isEmpty()) window->OpenMeeting(meetingId, tab);
}

void HistoryFeature::Close() {
  if (window_) window_->Close();
}

void HistoryFeature::Relanguage() {
  if (!window_) return;
  const QString meeting = window_->ShownMeeting();
  // A tab means something only together with a meeting, so without one both are passed on empty.
  const QString tab = meeting.isEmpty() ? QString() : window_->Tab();
  const QPoint place = window_->Window().position();
  // Open builds a new window only when window_ is empty, so this relies on Close reporting Closed
  // before it returns; otherwise the old window would merely be refreshed.
  window_->Close();
  Open(meeting, tab);
  // Open may have failed, so the window is checked again before it is moved. Only the position is
  // carried over, not the size.
  if (window_) window_->Window().setPosition(place);
}

HistoryWindow::SavePathChooser HistoryFeature::SaveDialog() {
  return [](HistoryWindow::SaveQuestion question) -> QCoro::Task<QString> {
    QStringList filters;
    for (const HistoryWindow::FileKind& kind : question.Kinds) {
      // A kind labelled Text with the pattern *.txt becomes "Text (*.txt)", the form Qt's dialog
      // expects, with ";;" between kinds.
      filters.append(kind.Label + QStringLiteral(" (") + kind.Pattern + QLatin1Char(')'));
    }
    QFileDialog dialog(nullptr, question.Title, question.Suggested, filters.join(QStringLiteral(";;")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets the file's own, so the export knows what to write.
    dialog.setDefaultSuffix(question.DefaultExtension);
    // Asking for the id makes Qt create the native window; before that windowHandle() is null and
    // the owner could not be set. The owner is a QWindow, so it cannot be given as the dialog's
    // widget parent.
    dialog.winId();
    if (question.Owner != nullptr && dialog.windowHandle() != nullptr) dialog.windowHandle()->setTransientParent(question.Owner);
    // exec() runs its own event loop until the dialog closes. An empty path tells the caller that
    // the user cancelled.
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    co_return chosen ? dialog.selectedFiles().front() : QString();
  };
}

HistoryWindows::HistoryWindows(std::shared_ptr<ShellWindows> inner, std::shared_ptr<HistoryFeature> feature)
    : ShellWindowsRelay(std::move(inner)), feature_(std::move(feature)) {}

// Handled entirely here: the wrapped windows are not asked to open a history of their own.
void HistoryWindows::OpenHistory(const QString& meetingId, const QString& tab) { feature_->Open(meetingId, tab); }

void HistoryWindows::Relanguage() {
  feature_->Relanguage();
  Inner().Relanguage();
}

void HistoryWindows::CloseForExit() {
  feature_->Close();
  Inner().CloseForExit();
}
