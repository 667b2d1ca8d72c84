/*
 * Shows practice term presets and a sample phrase, and turns the view's signals into calls on the
 * model. Each change ends in a repaint, which rebuilds the whole view map from the model plus the
 * last error and result. Writing that map can make controls emit their signals again, so the
 * handlers for edits, choices and the switch ignore what arrives while the painting flag is up.
 */
#include "Demonstrations/DemoTermsLesson.h"

#include <QtQuick/QQuickItem>

#include "Demonstrations/PaintingFlag.h"
#include "Look/QmlSurfaces.h"

namespace {

using namespace Qt::StringLiterals;

}  // namespace

DemoTermsLesson::DemoTermsLesson(DemoLessonKit& kit, const std::optional<QString>& builtInFolder,
                                 const std::optional<QString>& temporaryFolder)
    : kit_(kit), model_(builtInFolder.value_or(QString()), temporaryFolder.value_or(QString())) {
  QVariantMap properties = kit_.ViewProperties();
  properties[u"view"_s] = QVariantMap{};
  view_ = QmlSurfaces::Create(u"Demonstrations"_s, u"TermsLesson"_s, properties);
  phrase_ = view_->findChild<QQuickItem*>(u"PhraseField"_s);
  // Set before the signals are connected, so the sample text does not come back as an edit.
  phrase_->setProperty("text", kit_.Text(u"demo.terms.sample"_s));
  connect(view_, SIGNAL(action(QString)), this, SLOT(OnAction(QString)));
  connect(view_, SIGNAL(chosen(QString, QString)), this, SLOT(OnChosen(QString, QString)));
  connect(view_, SIGNAL(toggled(bool)), this, SLOT(OnToggled(bool)));
  Repaint();
}

DemoTermsLesson::~DemoTermsLesson() {
  model_.Dispose();
  delete view_;
}

void DemoTermsLesson::Saved(bool saved) {
  // A success clears the previous error, while a failure names the selected preset, if there is
  // one. Either way the old result is dropped, because it may have been made with other terms.
  error_ = saved ? QString() : kit_.Text(u"settings.terms.saveFailed"_s).arg(model_.Selected() ? model_.SelectedName(kit_.Texts()) : QString());
  result_.clear();
  Repaint();
}

void DemoTermsLesson::OnAction(const QString& name) {
  if (name == u"copy"_s) {
    Saved(model_.CopySelected(kit_.Text(u"demo.terms.copyName"_s).arg(model_.SelectedName(kit_.Texts()))));
  } else if (name == u"create"_s) {
    Saved(model_.Create(kit_.Text(u"settings.terms.newPresetName"_s)));
  } else if (name == u"addExample"_s) {
    Saved(model_.AddExampleTerm());
  } else if (name == u"phraseEdited"_s) {
    if (painting_) return;
    result_.clear();
    Repaint();
  } else if (name == u"apply"_s) {
    result_ = model_.Apply(phrase_->property("text").toString(), kit_.Texts().get_Language());
    Repaint();
  } else if (name == u"reset"_s) {
    model_.Reset();
    phrase_->setProperty("text", kit_.Text(u"demo.terms.sample"_s));
    error_.clear();
    result_.clear();
    Repaint();
  }
}

void DemoTermsLesson::OnChosen(const QString& what, const QString& value) {
  if (painting_) return;
  if (what == u"preset"_s) {
    model_.Select(value);
    Repaint();
  } else if (what == u"rename"_s) {
    const QString name = value.trimmed();
    // A name that trims to nothing or equals the shown one is dropped here, so leaving the field
    // unchanged neither saves the preset nor clears the result.
    if (!model_.IsEditable() || name.isEmpty() || name == model_.SelectedName(kit_.Texts())) return;
    Saved(model_.Rename(name));
  } else if (what == u"removeTerm"_s) {
    Saved(model_.RemoveTerm(value));
  }
}

void DemoTermsLesson::OnToggled(bool on) {
  if (painting_) return;
  model_.SetEnabled(on);
  result_.clear();
  Repaint();
}

void DemoTermsLesson::Repaint() {
  // Has to stay in scope until the map is written, so that signals raised by the write still find
  // the flag up.
  const PaintingFlag painting(painting_);
  QVariantList presets;
  // Stays -1 when the selected id is not in the list. Otherwise the size before the append is the
  // index: the third preset sees a size of 2.
  int selectedIndex = -1;
  for (const auto& choice : model_.Presets(kit_.Texts())) {
    if (choice.Id == model_.SelectedId()) selectedIndex = static_cast<int>(presets.size());
    presets.append(QVariantMap{{u"id"_s, choice.Id}, {u"name"_s, choice.Name}});
  }
  QVariantList terms;
  for (const auto& term : model_.Terms()) terms.append(QVariantMap{{u"text"_s, term.Text}, {u"heard"_s, term.Heard}});
  view_->setProperty("view", QVariantMap{{u"presets"_s, presets},
                                         {u"selectedIndex"_s, selectedIndex},
                                         {u"editable"_s, model_.IsEditable()},
                                         {u"name"_s, model_.Selected() ? model_.SelectedName(kit_.Texts()) : QString()},
                                         {u"enabled"_s, model_.Enabled()},
                                         {u"terms"_s, terms},
                                         {u"error"_s, error_},
                                         {u"result"_s, result_}});
}
