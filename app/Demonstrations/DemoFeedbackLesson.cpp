/*
 * Connects the practice feedback form's QML view to its model. The view's signals go to the slots,
 * the slots change the model, and the view is then redrawn from it. Paint writes the text boxes
 * and the review state, while PaintReview writes the state alone. The painting_ flag separates the
 * texts this class writes from those the user types.
 */
#include "Demonstrations/DemoFeedbackLesson.h"

#include <QtCore/QCoreApplication>
#include <QtQuick/QQuickItem>

#include "Demonstrations/PaintingFlag.h"
#include "Look/QmlSurfaces.h"

namespace {

using namespace Qt::StringLiterals;

// An absent text leaves its key out of the map, so the view can tell it from an empty one.
void PutShown(QVariantMap& map, const QString& key, const std::optional<QString>& text) {
  if (text) map[key] = *text;
}

}  // namespace

DemoFeedbackLesson::DemoFeedbackLesson(DemoLessonKit& kit, QString visual) : kit_(kit), model_(visual) {
  model_.Begin(kit_.Text(u"demo.feedback.practice.recognizedSample"_s));
  QVariantMap properties = kit_.ViewProperties();
  // ViewState reads the model and the kit but not view_, so it can supply the first state before
  // the view exists.
  properties[u"view"_s] = ViewState();
  view_ = QmlSurfaces::Create(u"Demonstrations"_s, u"FeedbackLesson"_s, properties);
  connect(view_, SIGNAL(action(QString)), this, SLOT(OnAction(QString)));
  connect(view_, SIGNAL(consentToggled(bool)), this, SLOT(OnConsentToggled(bool)));
  connect(view_, SIGNAL(fieldsEdited(QString, QString, QString)), this, SLOT(OnFieldsEdited(QString, QString, QString)));
  Paint();
}

DemoFeedbackLesson::~DemoFeedbackLesson() { delete view_; }

void DemoFeedbackLesson::Reset() {
  // Begin leaves the consent as it is, so it is withdrawn separately.
  model_.SetConsent(false);
  model_.Begin(kit_.Text(u"demo.feedback.practice.recognizedSample"_s));
  Paint();
}

void DemoFeedbackLesson::OnAction(const QString& name) {
  if (name == u"fillSample"_s) {
    model_.UseSample(kit_.Text(u"demo.feedback.practice.ideaSample"_s), kit_.Text(u"demo.feedback.practice.dictationSample"_s));
    Paint();
  } else if (name == u"send"_s) {
    model_.BuildPreview(QCoreApplication::applicationVersion());
    PaintReview();
  } else if (name == u"reset"_s) {
    Reset();
  }
}

void DemoFeedbackLesson::OnConsentToggled(bool on) {
  if (painting_) return;
  model_.SetConsent(on);
  // A preview or error belongs to the consent it was built under, so a toggle drops both.
  model_.ClearPreview();
  Paint();
}

void DemoFeedbackLesson::OnFieldsEdited(const QString& description, const QString& expected, const QString& email) {
  if (painting_) return;
  model_.Edit(description, expected, email);
  // The boxes already hold what was typed, so the review alone is redrawn.
  PaintReview();
}

QVariantMap DemoFeedbackLesson::ViewState() const {
  QVariantMap state{{u"kind"_s, model_.IsDictation()                 ? u"feedbackDictation"_s
                                : model_.Mode() == u"keyboard"_s ? u"feedbackKeyboard"_s
                                                                 : u"feedbackIdea"_s},
                    {u"needsConsent"_s, model_.NeedsConsent()},
                    {u"consent"_s, model_.Consent()},
                    {u"formEnabled"_s, !model_.NeedsConsent() || model_.Consent()}};
  if (const auto& preview = model_.Preview()) {
    QVariantMap shown;
    PutShown(shown, u"description"_s, preview->Description);
    if (preview->Recognized && preview->Expected) {
      PutShown(shown, u"recognized"_s, preview->Recognized);
      PutShown(shown, u"expected"_s, preview->Expected);
    }
    PutShown(shown, u"email"_s, preview->Email);
    state[u"preview"_s] = shown;
  }
  if (const auto& error = model_.ErrorKey()) {
    // Just the bad email has its own message; every other key is shown as the general rejection.
    state[u"error"_s] = kit_.Text(*error == u"bugReport.error.badEmail"_s ? *error : u"bugReport.error.rejected"_s);
  }
  return state;
}

void DemoFeedbackLesson::Paint() {
  {
    // The flag object lives for this block. Without it, an edit reported after the first box is
    // written could send the model a mix of new and old texts.
    const PaintingFlag painting(painting_);
    const auto put = [this](const char* name, const QString& text) {
      QQuickItem* box = view_->findChild<QQuickItem*>(QString::fromLatin1(name));
      if (box != nullptr && box->property("text").toString() != text) box->setProperty("text", text);
    };
    put("RecognizedBox", model_.Recognized());
    put("ExpectedBox", model_.Expected());
    put("EmailBox", model_.Email());
    put("DescriptionBox", model_.Description());
  }
  PaintReview();
}

// The whole map is replaced, so a preview or error that the model no longer has disappears from
// the view's state.
void DemoFeedbackLesson::PaintReview() { view_->setProperty("view", ViewState()); }
