/*
 * Asks whether to write a meeting's summary and reports the answer through signals. The
 * constructor builds the QML view, wires its clicks and calls Fill, which loads the choice lists
 * and shows the countdown. The view holds the current selection; the class keeps the lists behind
 * it, and the Chosen methods map the view's state back to the core's entries. Tick lowers Seconds
 * until the countdown is stopped, and ShowCountdown redraws it after each change. Declining or
 * starting emits a signal and then hides the window.
 */
#include "MeetingWindows/SummaryConfirmationWindow.h"

#include <QtCore/QVariantList>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <algorithm>

#include "Foundation/CoreBridge/SettingsRecords.h"
#include "Look/QmlSurfaces.h"
#include "MeetingWindows/MeetingWindowsQml.h"

namespace {

// Each entry's text under the key made of the prefix and the entry.
QStringList Texts(const Strings& strings, const QString& prefix, const QStringList& entries) {
  QStringList texts;
  for (const QString& entry : entries) texts.append(strings.get_Item(prefix + entry));
  return texts;
}

// The prefilled entry when the list holds it, else the first one; -1 for an empty list.
int Selected(const QStringList& entries, const QString& prefilled) {
  // indexOf gives -1 for a missing entry, which max lifts to 0: with {a, b, c}, a prefilled c
  // selects 2 and an unknown x selects 0. The empty list is caught first because 0 would point
  // past its end.
  if (entries.isEmpty()) return -1;
  return std::max<int>(0, static_cast<int>(entries.indexOf(prefilled)));
}

// Maps the view's index back to the core's entry, since the list itself shows translated texts. An
// index outside the entries, such as -1 for no selection, gives an empty string.
QString Chosen(const QStringList& entries, const QQuickItem* list) {
  const int index = list->property("currentIndex").toInt();
  return index >= 0 && index < entries.size() ? entries[index] : QString();
}

}  // namespace

SummaryConfirmationWindow::SummaryConfirmationWindow(const Strings& strings, QObject* parent)
    : QObject(parent), strings_(strings), window_(std::make_unique<QQuickWindow>()) {
  window_->setFlags(Qt::Tool | Qt::FramelessWindowHint);
  root_ = MeetingWindowsQml::Create(
      QStringLiteral("SummaryConfirmationView"),
      {{QStringLiteral("headline"), Text("meeting.summary.confirm.title")},
       {QStringLiteral("presetLabel"), Text("meeting.summary.confirm.preset")},
       {QStringLiteral("languageLabel"), Text("meeting.summary.confirm.language")},
       {QStringLiteral("detailLabel"), Text("meeting.summary.confirm.detail")},
       {QStringLiteral("declineText"), Text("meeting.summary.confirm.decline")},
       {QStringLiteral("startText"), Text("meeting.summary.confirm.start")},
       {QStringLiteral("stopText"), Text("meeting.summary.confirm.manualStart")},
       {QStringLiteral("teaser"), Text("meeting.summary.confirm.speakers.teaser")}});
  QmlSurfaces::HostFixed(*window_, *root_, Width);
  // These signals are declared in QML and unknown to the C++ compiler, so connect needs its string
  // form. A name that doesn't match shows up as a warning at run time, not as a build error.
  connect(root_, SIGNAL(declineClicked()), this, SLOT(OnDecline()));
  connect(root_, SIGNAL(startClicked()), this, SLOT(OnStart()));
  connect(root_, SIGNAL(stopClicked()), this, SLOT(OnStop()));
  connect(root_, SIGNAL(speakersClicked()), this, SIGNAL(SpeakersAsked()));
  // The Prefilled fields still hold their defaults here; values written later take effect with the
  // next Fill.
  Fill();
}

SummaryConfirmationWindow::SummaryConfirmationWindow(const QString& title, QObject* parent)
    : SummaryConfirmationWindow(Strings::For(QStringLiteral("ru")), parent) {
  window_->setTitle(QStringLiteral("Pelkovox ") + title);
}

// Defined here because unique_ptr needs the complete QQuickWindow type to delete it, and the
// header just declares it.
SummaryConfirmationWindow::~SummaryConfirmationWindow() = default;

QString SummaryConfirmationWindow::Text(const char* key) const { return strings_.get_Item(QString::fromLatin1(key)); }

QQuickItem* SummaryConfirmationWindow::Element(const QString& name) const {
  return MeetingWindowsQml::Element(*root_, name);
}

// May run repeatedly: it replaces the lists and selections but leaves Seconds and the stopped
// state alone.
void SummaryConfirmationWindow::Fill() {
  const CoreBridge::MeetingSettingsConstantsRecord constants = CoreBridge::MeetingSettingsConstants();
  presets_ = constants.SummaryPresets;
  languages_ = CoreBridge::SummaryLanguages();
  QQuickItem* presets = Element(QStringLiteral("Presets"));
  presets->setProperty("model", Texts(strings_, QStringLiteral("meeting.summary.preset."), presets_));
  // Set after the model, so that the index refers to entries the list already has.
  presets->setProperty("currentIndex", Selected(presets_, PrefilledPreset));
  QQuickItem* languages = Element(QStringLiteral("Languages"));
  languages->setProperty("model", Texts(strings_, QStringLiteral("meeting.summary.language."), languages_));
  languages->setProperty("currentIndex", Selected(languages_, PrefilledLanguage));
  // Without languages both the list and its label disappear, and ChosenLanguage answers an empty
  // string.
  const bool anyLanguage = !languages_.isEmpty();
  languages->setVisible(anyLanguage);
  Element(QStringLiteral("LanguageLabel"))->setVisible(anyLanguage);

  const QStringList& levels = constants.DetailLevels;
  const QStringList levelTexts = Texts(strings_, QStringLiteral("meeting.summary.detail."), levels);
  // Each button takes its checked state from its row, so one level at most starts checked. With no
  // levels this is -1 and no rows are made.
  const int chosen = Selected(levels, PrefilledDetail);
  QVariantList details;
  for (int i = 0; i < levels.size(); ++i) {
    details.append(QVariantMap{{QStringLiteral("level"), levels[i]},
                               {QStringLiteral("text"), levelTexts[i]},
                               {QStringLiteral("checked"), i == chosen}});
  }
  // A new model makes the radio buttons anew.
  root_->setProperty("details", details);
  ShowCountdown();
}

QString SummaryConfirmationWindow::ChosenPreset() const { return Chosen(presets_, Element(QStringLiteral("Presets"))); }

QString SummaryConfirmationWindow::ChosenLanguage() const {
  return Chosen(languages_, Element(QStringLiteral("Languages")));
}

QString SummaryConfirmationWindow::ChosenDetail() const {
  // The container may hold children other than the radio buttons, so the object name is tested
  // before the properties are read.
  for (const QQuickItem* item : Element(QStringLiteral("DetailLevels"))->childItems()) {
    if (item->objectName() == QStringLiteral("Detail") && item->property("checked").toBool()) {
      return item->property("level").toString();
    }
  }
  return {};
}

void SummaryConfirmationWindow::Tick() {
  if (stopped_) return;
  // Seconds stays at 0 once there, and no signal is emitted: the start at the end of the countdown
  // is left to whoever ticks.
  if (Seconds > 0) --Seconds;
  ShowCountdown();
}

void SummaryConfirmationWindow::ShowCountdown() {
  Element(QStringLiteral("Countdown"))
      ->setProperty("text", stopped_ ? QString() : Text("meeting.summary.confirm.countdown").arg(Seconds));
}

void SummaryConfirmationWindow::StopCountdownForTools() {
  // Nothing in this class clears the flag, so later ticks do nothing and a later Fill shows an
  // empty countdown.
  stopped_ = true;
  Element(QStringLiteral("StopCountdown"))->setVisible(false);
  ShowCountdown();
}

void SummaryConfirmationWindow::StartForTools() {
  // Emitted before hiding, so a directly connected slot runs while the window is still shown.
  Q_EMIT Started();
  window_->hide();
}

void SummaryConfirmationWindow::OnDecline() {
  Q_EMIT Declined();
  window_->hide();
}

void SummaryConfirmationWindow::OnStart() { StartForTools(); }

void SummaryConfirmationWindow::OnStop() { StopCountdownForTools(); }

void SummaryConfirmationWindow::ShowSpeakers(const QString& state, int count) {
  const bool found = state == QStringLiteral("found");
  const bool notFound = state == QStringLiteral("notFound");
  // The hint stands for "notFound" and for any state not named below.
  QString said = Text("meeting.summary.confirm.speakers.hint");
  if (found) {
    said = Text("meeting.summary.confirm.speakers.found").arg(count);
  } else if (state == QStringLiteral("detecting") || state == QStringLiteral("single") ||
             state == QStringLiteral("failed")) {
    // The state is the last part of the key, so "single" reads
    // "meeting.summary.confirm.speakers.single". A state added to this condition needs a text
    // under its own name.
    said = Texts(strings_, QStringLiteral("meeting.summary.confirm.speakers."), {state}).front();
  }
  Element(QStringLiteral("SpeakersBlock"))->setVisible(state != QStringLiteral("unavailable"));
  Element(QStringLiteral("SpeakersState"))->setProperty("text", said);
  QQuickItem* action = Element(QStringLiteral("SpeakersAction"));
  action->setVisible(found || notFound);
  action->setProperty("text", Text(found ? "meeting.summary.confirm.speakers.name" : "meeting.summary.confirm.speakers.find"));
}
