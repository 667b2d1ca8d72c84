/*
 * Lets the user name the numbered speakers of a meeting and hands the names back to an awaiting
 * caller. SpeakersOf draws roster and names from a record, and AskAsync opens the dialog on them
 * and waits for Answered. The QML rows hold the number and name while the dialog is open, with
 * rows_ listing those that count. Confirming collects the names from the rows, while any close
 * before that answers with none.
 */
#include "MeetingWindows/SpeakersWindow.h"

#include <QtCore/QEvent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <QCoro/QCoroSignal>

#include <algorithm>
#include <stdexcept>

#include "Look/QmlSurfaces.h"
#include "MeetingWindows/MeetingWindowsQml.h"

namespace {

int NumberOf(const QQuickItem* row) { return row->property("number").toInt(); }

QString NameOf(const QQuickItem* row) {
  const auto* box = row->findChild<QQuickItem*>(QStringLiteral("Name"));
  return box->property("text").toString();
}

}  // namespace

// Counts the lines of each speaker and pairs every counted speaker with a stored name or an empty
// one. The map keeps the numbers ascending. Lines of speakers 2, 1, 2 with the stored names {"1":
// "Host"} give the roster (1, 1), (2, 2) and the names 1 "Host", 2 empty. A stored name whose
// speaker has no line is left out.
std::pair<SpeakersWindow::Roster, SpeakersWindow::Names> SpeakersWindow::SpeakersOf(const nlohmann::json& record) {
  QMap<int, int> counts;
  const auto lines = record.is_object() ? record.find("lines") : record.end();
  if (record.is_object() && lines != record.end() && lines->is_array()) {
    for (const nlohmann::json& line : *lines) {
      const auto speaker = line.is_object() ? line.find("speaker") : line.end();
      // Zero, negative numbers, fractions and numbers written as text are not counted as speakers.
      if (line.is_object() && speaker != line.end() && speaker->is_number_integer() && speaker->get<int>() > 0) {
        ++counts[speaker->get<int>()];
      }
    }
  }
  const auto stored = record.is_object() ? record.find("speakerNames") : record.end();
  Roster roster;
  Names names;
  for (auto count = counts.begin(); count != counts.end(); ++count) {
    roster.append({count.key(), count.value()});
    QString name;
    if (record.is_object() && stored != record.end() && stored->is_object()) {
      const auto found = stored->find(std::to_string(count.key()));
      if (found != stored->end() && found->is_string()) name = QString::fromStdString(found->get<std::string>());
    }
    names.insert(count.key(), name);
  }
  return {roster, names};
}

SpeakersWindow::SpeakersWindow(const Strings& strings, const Roster& roster, const Names& names, QObject* parent)
    : QObject(parent), strings_(strings), window_(std::make_unique<QQuickWindow>()) {
  window_->setFlags(Qt::Tool | Qt::FramelessWindowHint);
  window_->setColor(Qt::transparent);
  const auto text = [this](const char* key) { return strings_.get_Item(QString::fromLatin1(key)); };
  root_ = MeetingWindowsQml::Create(QStringLiteral("SpeakersView"),
                                    {{QStringLiteral("headline"), text("meeting.speakers.roster.title")},
                                     {QStringLiteral("notice"), text("meeting.speakers.naming.notice.body")},
                                     {QStringLiteral("emptyText"), text("meeting.speakers.roster.empty")},
                                     {QStringLiteral("addText"), text("meeting.speakers.roster.add")},
                                     {QStringLiteral("cancelText"), text("permissions.cancel")},
                                     {QStringLiteral("confirmText"), text("meeting.speakers.roster.apply")}});
  QmlSurfaces::HostFixed(*window_, *root_, Width);
  connect(root_, SIGNAL(addClicked()), this, SLOT(AddRow()));
  connect(root_, SIGNAL(confirmClicked()), this, SLOT(Confirm()));
  // Cancel only closes the window; the event filter turns that into the answer without names.
  connect(root_, SIGNAL(cancelClicked()), window_.get(), SLOT(close()));
  Roster sorted = roster;
  std::sort(sorted.begin(), sorted.end());
  // Sorted first, so the rows ascend whatever order the caller's roster has. A speaker missing
  // from the names gets an empty box.
  for (const auto& [number, lines] : sorted) Append(number, lines, names.value(number));
  ShowEmpty();
  window_->installEventFilter(this);
}

SpeakersWindow::~SpeakersWindow() = default;

// The dialog lives in the coroutine's frame until the answer is returned. Strings and roster are
// taken by value to last across the wait, while the names are read only before it. A null names
// pointer throws, which reaches the caller when it awaits the task.
QCoro::Task<std::optional<SpeakersWindow::Names>> SpeakersWindow::AskAsync(QWindow* owner, Strings strings,
                                                                          Roster roster, const Names* names,
                                                                          OnOpened onOpened) {
  if (names == nullptr) throw std::invalid_argument("names");
  SpeakersWindow dialog(strings, roster, *names);
  QQuickWindow& window = dialog.Window();
  window.setTransientParent(owner);
  // With an owner only that window's input is blocked; without one, the whole program's.
  window.setModality(owner == nullptr ? Qt::ApplicationModal : Qt::WindowModal);
  if (owner != nullptr) {
    const QRect area = owner->geometry();
    // Centres the dialog on the owner: for an owner of 1000 by 800 at (0, 0), the centre is (499,
    // 399), and a 400 by 300 dialog goes to (299, 249).
    window.setPosition(area.center() - QPoint(window.width() / 2, window.height() / 2));
  }
  window.show();
  if (onOpened) onOpened(QRect(window.position(), window.size()));
  // An answer that is already there is taken without waiting, since its signal may have passed
  // before anyone listened.
  if (!dialog.Answer()) co_await qCoro(&dialog, &SpeakersWindow::Answered);
  co_return *dialog.Answer();
}

// The row comes back without a parent, so the caller must give it one. Its number is kept as a
// property, from which NumberOf reads it later.
QQuickItem* SpeakersWindow::Row(const Strings& strings, int number, int lines, const QString& name) {
  const auto text = [&strings](const char* key) { return strings.get_Item(QString::fromLatin1(key)); };
  return MeetingWindowsQml::Create(
      QStringLiteral("SpeakerRow"),
      {{QStringLiteral("number"), number},
       {QStringLiteral("label"), text("overlay.meeting.speaker").arg(number)},
       {QStringLiteral("name"), name},
       {QStringLiteral("placeholder"), text("meeting.speakers.roster.namePlaceholder")},
       {QStringLiteral("prompt"), text("meeting.speakers.naming.prompt").arg(number)},
       {QStringLiteral("linesText"), strings.Counted(lines, QStringLiteral("meeting.speakers.roster.lines")).arg(lines)},
       {QStringLiteral("removeText"), text("meeting.speakers.roster.remove")}});
}

QQuickItem* SpeakersWindow::Element(const QString& name) const { return MeetingWindowsQml::Element(*root_, name); }

void SpeakersWindow::Append(int number, int lines, const QString& name) {
  QQuickItem* row = Row(strings_, number, lines, name);
  QQuickItem* column = Element(QStringLiteral("Rows"));
  // The object parent owns the row and the item parent displays it in the column.
  row->setParent(column);
  row->setParentItem(column);
  connect(row, SIGNAL(removeClicked()), this, SLOT(OnRemove()));
  rows_.append(row);
}

void SpeakersWindow::AddRow() {
  int largest = 0;
  for (const QQuickItem* row : rows_) largest = std::max(largest, NumberOf(row));
  // One above the largest number present, so gaps stay: rows 1, 2, 5 give 6, and an empty list
  // gives 1. The new speaker has no lines yet.
  Append(largest + 1, 0, QString());
  ShowEmpty();
}

void SpeakersWindow::OnRemove() {
  auto* row = qobject_cast<QQuickItem*>(sender());
  // The sender tells which row was pressed. A row no longer in the list is ignored, so a repeated
  // press cannot remove it twice.
  if (row == nullptr || !rows_.removeOne(row)) return;
  row->findChild<QQuickItem*>(QStringLiteral("Name"))->setProperty("text", QString());
  row->setParentItem(nullptr);
  // Deleted later because the row's own signal is still being handled; taking it out of the column
  // hides it at once.
  row->deleteLater();
  ShowEmpty();
}

void SpeakersWindow::Confirm() {
  Names names;
  // Rows left unnamed are reported with an empty name, while removed rows are absent from the
  // answer.
  for (const QQuickItem* row : rows_) names.insert(NumberOf(row), NameOf(row).trimmed());
  Complete(std::move(names));
  // The close event asks for an answer without names, but comes after Complete has stored these.
  window_->close();
}

void SpeakersWindow::Complete(std::optional<Names> names) {
  // The first answer stays, and Answered is sent only for it.
  if (answer_) return;
  answer_ = std::move(names);
  // Queued: the awaiting AskAsync owns this dialog and ends it when it resumes, which must not
  // happen under the press or the close that answered.
  QMetaObject::invokeMethod(this, &SpeakersWindow::Answered, Qt::QueuedConnection);
}

// To be called after every change to rows_, as nothing else updates the empty notice.
void SpeakersWindow::ShowEmpty() { Element(QStringLiteral("Empty"))->setVisible(rows_.isEmpty()); }

bool SpeakersWindow::eventFilter(QObject* watched, QEvent* event) {
  // Catches each way of closing, the cancel button included; the event then goes on so that the
  // window closes.
  if (watched == window_.get() && event->type() == QEvent::Close) Complete(std::nullopt);
  return QObject::eventFilter(watched, event);
}
