/*
 * Plays a sample text as a dictation in a QML view. The view's button signals reach the private
 * slots, which drive the model, and Paint copies the model's state to the view and the HUD stage.
 * In the hold lesson a press starts and the release finishes; in the secretary lesson one click
 * starts and the next finishes. The model hears the first word at once and the timer adds the
 * others. A change to the model has to be followed by Paint, because the view does not watch the
 * model.
 */
#include "Demonstrations/DemoDictationLesson.h"

#include <QtQuick/QQuickItem>

#include "Look/QmlSurfaces.h"

namespace {

using namespace Qt::StringLiterals;

// How long each sample word takes to be "heard".
constexpr int kWordMilliseconds = 650;

}  // namespace

DemoDictationLesson::DemoDictationLesson(DemoLessonKit& kit, bool secretary)
    : kit_(kit), secretary_(secretary), model_(secretary), stage_(kit.Texts(), false, 100) {
  QVariantMap properties = kit_.ViewProperties();
  properties[u"view"_s] = QVariantMap{{u"secretary"_s, secretary_}};
  view_ = QmlSurfaces::Create(u"Demonstrations"_s, u"DictationLesson"_s, properties);
  source_ = view_->findChild<QQuickItem*>(u"SourceField"_s);
  source_->setProperty("text", kit_.Text(u"demo.example.source"_s));
  kit_.ShortcutRow(view_->findChild<QQuickItem*>(u"ShortcutRow"_s),
                   secretary_ ? u"demo.shortcut.secretary"_s : u"demo.shortcut.hold"_s,
                   secretary_ ? u"secretary"_s : u"pushToTalk"_s);
  QQuickItem* slot = view_->findChild<QQuickItem*>(u"StageSlot"_s);
  stage_.Item()->setParentItem(slot);
  stage_.Item()->setWidth(slot->width());
  connect(slot, &QQuickItem::widthChanged, stage_.Item(), [this, slot] { stage_.Item()->setWidth(slot->width()); });
  stage_.Item()->setHeight(100);
  // The view's signals are declared in QML and have no C++ member to point at, so they are
  // connected by signature text; a renamed slot or a changed argument list shows up at run time,
  // not when compiling.
  connect(view_, SIGNAL(pressed()), this, SLOT(OnPressed()));
  connect(view_, SIGNAL(released()), this, SLOT(OnReleased()));
  connect(view_, SIGNAL(clicked()), this, SLOT(OnClicked()));
  connect(view_, SIGNAL(action(QString)), this, SLOT(OnAction(QString)));
  wordTimer_.setInterval(kWordMilliseconds);
  connect(&wordTimer_, &QTimer::timeout, this, &DemoDictationLesson::Tick);
  HudAppearance appearance = HudAppearance::Default();
  appearance.DraftPresentation = u"line"_s;
  stage_.Configure(appearance, secretary_, false);
  Paint();
}

// The stage is a member and outlives this body, so its item is taken out of the view before the
// view is deleted.
DemoDictationLesson::~DemoDictationLesson() {
  wordTimer_.stop();
  stage_.Item()->setParentItem(nullptr);
  delete view_;
}

void DemoDictationLesson::Start() {
  if (!model_.Start(source_->property("text").toString())) return;
  // A three-word sample shows its words at about 0, 650 and 1300 ms; a one-word sample never
  // starts the timer.
  if (model_.HasMoreWords()) wordTimer_.start();
  Paint();
}

void DemoDictationLesson::Tick() {
  model_.Advance();
  // The last word ends the timer but not the recording, which goes on until Finish.
  if (!model_.HasMoreWords()) wordTimer_.stop();
  Paint();
}

void DemoDictationLesson::Finish() {
  if (!model_.IsRecording()) return;
  wordTimer_.stop();
  model_.Finish();
  Paint();
}

void DemoDictationLesson::Reset() {
  wordTimer_.stop();
  model_.Reset();
  source_->setProperty("text", kit_.Text(u"demo.example.source"_s));
  Paint();
}

void DemoDictationLesson::OnPressed() {
  if (secretary_) return;
  pressed_ = true;
  Start();
}

// The click that the same release makes still sees the button pressed.
void DemoDictationLesson::OnReleased() {
  if (secretary_ || !pressed_) return;
  Finish();
  QMetaObject::invokeMethod(this, [this] { pressed_ = false; }, Qt::QueuedConnection);
}

void DemoDictationLesson::OnClicked() {
  if (secretary_) {
    if (model_.IsRecording()) Finish();
    else Start();
    return;
  }
  if (pressed_ || model_.IsRecording()) return;
  Start();  // a click from the keyboard: the first word only
  Finish();
}

void DemoDictationLesson::OnAction(const QString& name) {
  if (name == u"reset"_s) Reset();
}

void DemoDictationLesson::Paint() {
  const QString actionText =
      !secretary_ ? kit_.Text(u"demo.dictation.practice.holdButton"_s)
      : model_.IsRecording() ? kit_.Text(u"demo.dictation.practice.stop"_s)
                             : kit_.Text(u"demo.dictation.practice.start"_s);
  view_->setProperty("view", QVariantMap{{u"secretary"_s, secretary_},
                                         {u"recording"_s, model_.IsRecording()},
                                         {u"result"_s, model_.Output()},
                                         {u"actionText"_s, actionText}});
  stage_.Show(model_.IsRecording(), model_.Heard(), QString(), 0);
}
