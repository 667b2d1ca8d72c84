/*
 * Connects the QML practice page to the model in a loop: a signal from the page reaches a slot,
 * the slot changes the model or the drafts, and Repaint sends the whole state back as one map. The
 * drafts are the contents of the small input boxes, held here until a button uses them. While
 * Repaint writes the practice field, painting_ keeps that write from being taken for typing.
 * Toggles and draft edits skip the repaint, so their effect on the page state is sent with the
 * next one.
 */
#include "Demonstrations/DemoKeyboardLesson.h"

#include <QtCore/QLocale>
#include <QtQuick/QQuickItem>

#include "Demonstrations/DemoKeyboardPracticeFocus.h"
#include "Demonstrations/PaintingFlag.h"
#include "Look/QmlSurfaces.h"

namespace {

using namespace Qt::StringLiterals;

// Makes line breaks visible in the one-line samples before and after.
QString WithReturnMarks(QString text) { return text.replace(u'\n', u'⏎'); }

// Only these results have a text of their own on the page; ViewState shows any other status as
// ready.
const QStringList kStatusKeys = {u"demo.keyboard.practice.changed"_s, u"demo.keyboard.practice.unchanged"_s,
                           u"demo.keyboard.practice.excluded"_s, u"demo.keyboard.practice.restored"_s};

}  // namespace

DemoKeyboardLesson::DemoKeyboardLesson(DemoLessonKit& kit, QString pageId) : kit_(kit), model_(std::move(pageId)) {
  QVariantMap properties = kit_.ViewProperties();
  properties[u"view"_s] = ViewState();
  view_ = QmlSurfaces::Create(u"Demonstrations"_s, u"KeyboardLesson"_s, properties);
  kit_.ShortcutRow(view_->findChild<QQuickItem*>(u"ConvertShortcut"_s), u"autoKeyboard.convertSelection"_s,
                   u"autoKeyboardConvert"_s);
  kit_.ShortcutRow(view_->findChild<QQuickItem*>(u"UndoShortcut"_s), u"autoKeyboard.undoCombo"_s, u"autoKeyboardUndo"_s);
  // The signals are declared in QML, so they are connected by name and signature at run time. A
  // renamed signal would still compile here but no longer connect.
  connect(view_, SIGNAL(edited(QString)), this, SLOT(OnEdited(QString)));
  connect(view_, SIGNAL(action(QString)), this, SLOT(OnAction(QString)));
  connect(view_, SIGNAL(chosen(QString, QString)), this, SLOT(OnChosen(QString, QString)));
  connect(view_, SIGNAL(toggled(QString, bool)), this, SLOT(OnToggled(QString, bool)));
  connect(view_, SIGNAL(draftEdited(QString, QString)), this, SLOT(OnDraftEdited(QString, QString)));
  field_ = view_->findChild<QQuickItem*>(u"PracticeField"_s);
  // The field carries the practice mark only while it has the keyboard focus.
  connect(field_, &QQuickItem::activeFocusChanged, this,
          [this](bool focused) { DemoKeyboardPracticeFocus::Mark(*field_, focused); });
  Repaint();
}

DemoKeyboardLesson::~DemoKeyboardLesson() {
  // The mark is taken off first, because field_ lives inside view_ and is gone after the delete.
  DemoKeyboardPracticeFocus::Mark(*field_, false);
  delete view_;
}

void DemoKeyboardLesson::Reset() {
  model_.Reset();
  drafts_ = {};
  note_.clear();
  Repaint();
}

void DemoKeyboardLesson::OnEdited(const QString& text) {
  // Without this guard a text written by Repaint would come back as an edit, and Edit clears the
  // undo step, the sample and the status just set.
  if (painting_) return;
  model_.Edit(text);
  Repaint();
}

void DemoKeyboardLesson::OnAction(const QString& name) {
  if (name == u"space"_s) {
    model_.FinishWord(u" "_s);
  } else if (name == u"enter"_s) {
    model_.FinishWord(u"\n"_s);
  } else if (name == u"convert"_s) {
    model_.ConvertLastWord();
  } else if (name == u"load"_s) {
    model_.LoadExample();
  } else if (name == u"undo"_s) {
    model_.Undo();
  } else if (name == u"reset"_s) {
    Reset();
    // Reset has already repainted.
    return;
  } else if (name == u"saveTransformation"_s) {
    const auto saved = model_.SaveTransformation(drafts_.Source, drafts_.Result);
    if (saved == KeyboardTransformations::Saved::Done) {
      note_ = kit_.Text(u"demo.keyboard.practice.saved"_s);
      // The example on the transformations page is the source of the first saved pair, so it is
      // loaded again after a save.
      model_.LoadExample();
    } else {
      note_ = kit_.Text(saved == KeyboardTransformations::Saved::WouldDropPairs ? u"autoKeyboard.transformations.limit"_s
                                                                              : u"autoKeyboard.transformations.invalid"_s);
    }
  } else if (name == u"addAbbreviation"_s) {
    const auto verdict = model_.AddAbbreviation(drafts_.Abbreviation, drafts_.Language);
    if (verdict.Accepted) {
      // The accepted form may differ from what was typed, so the draft takes it over and the
      // sample is made from it.
      drafts_.Abbreviation = *verdict.Accepted;
      model_.PrepareAbbreviation(drafts_.Abbreviation, drafts_.Language);
      note_ = kit_.Text(u"demo.keyboard.practice.saved"_s);
    } else {
      note_ = AbbreviationEdits::RefusalText(kit_.Texts(), verdict);
    }
  } else if (name == u"abbreviationSample"_s) {
    model_.PrepareAbbreviation(QLocale().toUpper(drafts_.Abbreviation.trimmed()), drafts_.Language);
  } else if (name == u"removeAbbreviation"_s) {
    // Removal goes by the trimmed upper-case form, so a draft of " zzq " removes ZZQ. The sample
    // is then loaded again to let the user try the text without the entry.
    const QString form = QLocale().toUpper(drafts_.Abbreviation.trimmed());
    model_.RemoveAbbreviation(form, drafts_.Language);
    model_.PrepareAbbreviation(form, drafts_.Language);
    note_ = kit_.Text(u"demo.keyboard.practice.removed"_s);
  } else if (name == u"addNeverWord"_s) {
    model_.AddExcludedWord(drafts_.NeverWord);
  }
  Repaint();
}

void DemoKeyboardLesson::OnChosen(const QString& what, const QString& value) {
  if (what == u"pair"_s) {
    model_.ChoosePair(value);
  } else if (what == u"language"_s) {
    drafts_.Language = value;
    // The note speaks of an action in the language chosen before.
    note_.clear();
  } else if (what == u"app"_s) {
    // Choosing the same app again changes nothing and needs no repaint.
    if (value == model_.App()) return;
    model_.SetApp(value);
  } else if (what == u"removeTransformation"_s) {
    model_.RemoveTransformation(value);
  } else if (what == u"removeNeverWord"_s) {
    model_.RemoveExcludedWord(value);
  }
  Repaint();
}

// These change the practice settings at once and repaint nothing until the next action.
void DemoKeyboardLesson::OnToggled(const QString& what, bool on) {
  if (what == u"fixTypos"_s) model_.SetFixTypos(on);
  else if (what == u"appExcluded"_s) model_.SetAppExcluded(on);
}

// Drafts are stored as typed, so the next Repaint hands the same text back to the input boxes and
// does not overwrite them with old values.
void DemoKeyboardLesson::OnDraftEdited(const QString& draft, const QString& text) {
  if (draft == u"source"_s) drafts_.Source = text;
  else if (draft == u"result"_s) drafts_.Result = text;
  else if (draft == u"abbreviation"_s) drafts_.Abbreviation = text;
  else if (draft == u"neverWord"_s) drafts_.NeverWord = text;
}

QVariantMap DemoKeyboardLesson::ViewState() const {
  QVariantList transformations;
  for (const auto& pair : KeyboardTransformations::Pairs(model_.Settings())) {
    transformations.append(QVariantMap{{u"from"_s, pair.From}, {u"to"_s, pair.To}});
  }
  // The page gets a translated text, never the key itself.
  const QString status = kStatusKeys.contains(model_.Status()) ? model_.Status() : u"demo.keyboard.practice.ready"_s;
  return {{u"page"_s, model_.Visual()},
          {u"pair"_s, model_.Pair()},
          {u"fixTypos"_s, model_.FixTypos()},
          {u"app"_s, model_.App()},
          {u"appExcluded"_s, model_.AppExcluded()},
          {u"status"_s, kit_.Text(status)},
          {u"showSamples"_s, model_.Before().has_value()},
          {u"before"_s, WithReturnMarks(model_.Before().value_or(QString()))},
          {u"after"_s, WithReturnMarks(model_.Text())},
          {u"canUndo"_s, model_.CanUndo()},
          {u"transformations"_s, transformations},
          {u"neverWords"_s, model_.Strings("neverWords")},
          {u"language"_s, drafts_.Language},
          {u"addedAbbreviations"_s, model_.AddedAbbreviations(drafts_.Language).join(u", "_s)},
          {u"sourceDraft"_s, drafts_.Source},
          {u"resultDraft"_s, drafts_.Result},
          {u"abbreviationDraft"_s, drafts_.Abbreviation},
          {u"neverWordDraft"_s, drafts_.NeverWord},
          {u"note"_s, note_}};
}

// Writes the practice field first, under the flag, and the rest of the state after it.
void DemoKeyboardLesson::Repaint() {
  {
    const PaintingFlag painting(painting_);
    // After plain typing the field already equals the model, and leaving it alone keeps the user's
    // cursor where it is. Only a text changed by the model is written, with the cursor put at its
    // end.
    if (field_->property("text").toString() != model_.Text()) {
      field_->setProperty("text", model_.Text());
      field_->setProperty("cursorPosition", model_.Text().size());
    }
  }
  view_->setProperty("view", ViewState());
}
