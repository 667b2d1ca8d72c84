// The history window's summary: the shown Markdown or facts, the controls row above it and the
// small Markdown editor with its toolbar and its drafts.
#include <QtCore/QTimer>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Dictation/SummaryNameSpans.h"
#include "Foundation/CoreBridge/MeetingSummaryFormAndProgress.h"
#include "Foundation/CoreBridge/MeetingSummaryPasses.h"
#include "Foundation/CoreBridge/SettingsRecords.h"
#include "Foundation/CoreBridge/SpeechAndDictation.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/SystemFailureException.h"
#include "History/HistoryJson.h"
#include "History/HistoryWindow.h"
#include "History/SummaryMarkdownShown.h"
#include "Translation/Windows/QuestionWindows.h"
#include "Foundation/Unawaited.h"

using namespace HistoryJson;

namespace {

// Item text is drawn as rich text, so an ampersand or angle bracket in a summary has to be escaped
// or it would be read as markup.
QString SummaryEscaped(const QString& text) { return text.toHtmlEscaped(); }

// A shown line as rich text: its readable text escaped, so no mark of the summary's own reaches
// the view, with the speaker names in semibold.
QString SummaryStyled(const QString& prefix, const QString& line, const QStringList& names) {
  // The prefix is not searched for names. Each piece is escaped after the split, since escaping
  // first would change the text that the names are matched against.
  QString styled = SummaryEscaped(prefix);
  for (const SummaryNameSpans::Piece& piece : SummaryNameSpans::Pieces(SummaryMarkdownShown::Readable(line), names)) {
    styled += piece.IsName ? QStringLiteral("<span style=\"font-weight:600\">") + SummaryEscaped(piece.Text) +
                                 QStringLiteral("</span>")
                           : SummaryEscaped(piece.Text);
  }
  return styled;
}

// `icon` names one of the window's icons, drawn instead of the label.
QVariantMap SummaryButton(const QString& label, const QString& tip, const QString& action, const QString& icon = QString()) {
  // The view hands the action word back to SummaryAction, so it has to be one that OnSummaryAction
  // compares with; an unknown word does nothing.
  return {{QStringLiteral("label"), label}, {QStringLiteral("tip"), tip}, {QStringLiteral("action"), action},
          {QStringLiteral("icon"), icon}};
}

}  // namespace

// Chooses between two sources. Markdown wins if the user edited it or if it is more than a fact
// layer; otherwise the facts are laid out by preset and language. Facts may be a JSON array or
// plain text: an ordinary history entry passes its summary here with all the rest empty.
void HistoryWindow::ShowSummary(const QString& facts, const QString& preset, const QString& language,
                                const QString& markdown, bool hasEdited) {
  // AddSummaryItem fills summaryTexts_ and the summaryItems property side by side, so both are
  // emptied together; otherwise copied text could hold lines of the previous summary.
  summaryTexts_.clear();
  Set("summaryItems", QVariantList());
  Set("summaryVisible", !facts.isEmpty());
  if (!markdown.isEmpty() && (hasEdited || !SummaryMarkdownShown::IsFactLayer(markdown))) {
    Set("summaryVisible", true);
    ShowMarkdown(markdown);
    return;
  }
  Set("summaryPaneVisible", !facts.isEmpty());
  if (facts.isEmpty()) return;
  // The last argument turns parse exceptions off. Text that is not JSON gives a discarded value,
  // fails is_array and is shown whole as one bullet.
  const Json parsed = Json::parse(facts.toStdString(), nullptr, false);
  if (!parsed.is_array() || parsed.empty()) {
    AddSummaryItem(QStringLiteral("bullet"), facts, QStringLiteral("\u2022 "));
    return;
  }
  const Json kept = WithoutMinor(parsed);
  CoreBridge::SummaryFormRecord format;
  QMap<QString, QString> titles;
  try {
    format = CoreBridge::SummaryFormat(preset.isEmpty() ? QStringLiteral("standard") : preset);
    titles = CoreBridge::SummarySectionTitles(language.isEmpty() ? InterfaceSummaryLanguage() : language);
  } catch (const CoreRefusedException&) {
    // Without a form or titles there is no layout, so the kept facts are listed in their own
    // order, with no titles and no owner filter.
    for (const Json& fact : kept) AddSummaryItem(QStringLiteral("bullet"), TextOf(fact, "text"), QStringLiteral("\u2022 "));
    return;
  }
  Json mine = Json::array();
  // Without OnlyMine the test below passes on its first half, so the empty value given here is not
  // compared with any owner.
  const QString me = format.OnlyMine ? CoreBridge::SummaryTypesConstants().MeOwnerSentinel : QString();
  for (const Json& fact : kept) {
    if (!format.OnlyMine || TextOf(fact, "owner") == me) mine.push_back(fact);
  }
  if (format.Sections.isEmpty()) {
    AddSummaryItem(QStringLiteral("title"), titles.value(QStringLiteral("combined")));
    for (const Json& fact : mine) AddSummaryItem(QStringLiteral("bullet"), TextOf(fact, "text"), QStringLiteral("\u2022 "));
    return;
  }
  for (const QString& section : format.Sections) {
    // The texts are gathered before the title is added, so a section without facts leaves no bare
    // title. The form sets the order of sections and the facts set the order within one: facts of
    // kinds B, A, B under sections A, B show one bullet under A, then two under B.
    std::vector<QString> texts;
    for (const Json& fact : mine) {
      if (TextOf(fact, "kind") == section) texts.push_back(TextOf(fact, "text"));
    }
    if (texts.empty()) continue;
    AddSummaryItem(QStringLiteral("title"), titles.value(section, section));
    for (const QString& text : texts) AddSummaryItem(QStringLiteral("bullet"), text, QStringLiteral("\u2022 "));
  }
}

void HistoryWindow::ShowMarkdown(const QString& markdown) {
  // Trailing whitespace is cut first, which also removes the carriage return of a CRLF line. A
  // line with nothing readable left adds no item.
  for (QString line : markdown.split(QLatin1Char('\n'))) {
    while (!line.isEmpty() && line.back().isSpace()) line.chop(1);
    const QString readable = SummaryMarkdownShown::Readable(line);
    if (readable.isEmpty()) continue;
    // The marker is read on the cleaned line, as it shows (bold or a link's label may hold it).
    if (readable.startsWith(QStringLiteral("## "))) {
      // Three characters go, the marker and its space: "## Plan" becomes "Plan". A bullet loses
      // two and gets the drawn dot as its prefix.
      AddSummaryItem(QStringLiteral("title"), readable.mid(3));
    } else if (readable.startsWith(QStringLiteral("- "))) {
      AddSummaryItem(QStringLiteral("bullet"), readable.mid(2), QStringLiteral("\u2022 "));
    } else {
      AddSummaryItem(QStringLiteral("paragraph"), readable);
    }
  }
}

void HistoryWindow::AddSummaryItem(const QString& kind, const QString& text, const QString& prefix) {
  // The property yields a copy of the list, so it is read, extended and written back whole;
  // appending to the copy alone would not reach the view. A title is styled without the speaker
  // names.
  QVariantList items = root_->property("summaryItems").toList();
  const QString styled = kind == QStringLiteral("title") ? SummaryStyled(QString(), text, {}) : SummaryStyled(prefix, text, speakerNames_);
  items.append(QVariantMap{{QStringLiteral("kind"), kind}, {QStringLiteral("text"), styled}});
  Set("summaryItems", items);
  summaryTexts_.append(prefix + SummaryMarkdownShown::Readable(text));
}

// Text set by ShowRead wins. Otherwise the shown lines are joined with Windows line ends, bullets
// included: a title "Plan" and a bullet "Call" give two lines, the second beginning with the dot.
QString HistoryWindow::SummaryPlainText() const {
  if (!summaryPlainText_.isEmpty()) return summaryPlainText_;
  QStringList texts;
  for (const QString& text : summaryTexts_) {
    if (!text.isEmpty()) texts.append(text);
  }
  return texts.join(QStringLiteral("\r\n"));
}

// A refusal or an empty code from the core falls back to the interface language itself.
QString HistoryWindow::InterfaceSummaryLanguage() const {
  try {
    const QString code = CoreBridge::SummaryOutputLanguage(strings_.get_Language()).Code;
    if (!code.isEmpty()) return code;
  } catch (const CoreRefusedException&) {
  }
  return strings_.get_Language();
}

void HistoryWindow::FillSummaryControls(const Json& record) {
  // A button press brings back just an action word, so the record is kept for OnSummaryAction to
  // work on.
  controlsRecord_ = record;
  Set("summaryNoteVisible", false);
  // Facts alone count as a summary, so the row then offers to regenerate and not to generate.
  const bool hasSummary = (record.contains("renderedSummary") && record.at("renderedSummary").is_object()) ||
                          !FactsOf(record).empty();
  const QString state = OptionalText(record, "summaryState").value_or(QStringLiteral("notRequested"));
  QStringList languages;
  try {
    languages = CoreBridge::SummaryLanguages();
  } catch (const CoreRefusedException&) {
    languages = {InterfaceSummaryLanguage()};
  }
  // The language is settled while the field is empty: the rendered summary's, or else the
  // interface's. After that a redraw keeps it, including a choice made in ChooseSummaryLanguage.
  if (summaryLanguage_.isEmpty()) {
    const QString rendered = record.contains("renderedSummary") ? TextOf(record.at("renderedSummary"), "language") : QString();
    summaryLanguage_ = rendered.isEmpty() ? InterfaceSummaryLanguage() : rendered;
  }
  QStringList labels;
  const QString languagePrefix = QStringLiteral("meeting.summary.language.");
  for (const QString& code : languages) labels.append(strings_.get_Item(languagePrefix + code));
  Set("summaryLanguageCodes", languages);
  Set("summaryLanguages", labels);
  // A language missing from the list gives -1, which the maximum turns into 0, the first entry.
  Set("summaryLanguageIndex", std::max<qsizetype>(0, languages.indexOf(summaryLanguage_)));
  QVariantList buttons;
  if (hasSummary) AddSummaryEditControls(record, buttons);
  buttons.append(hasSummary ? SummaryButton(QStringLiteral("\u21BB"), Text("meeting.summary.regenerate"), QStringLiteral("regenerate"))
                            : SummaryButton(Text("meeting.summary.generate"), QString(), QStringLiteral("generate")));
  Set("summaryButtons", buttons);
  if (!hasSummary) {
    Set("summaryNote", state == QStringLiteral("failed") ? Text("meeting.summary.progress.failed")
                                                         : Text("meeting.detail.summary.comingSoon"));
    Set("summaryNoteVisible", true);
  }
}

void HistoryWindow::ChooseSummaryLanguage(int index) {
  // The codes were set from the same list as the labels, so one index fits both. An index outside
  // the list, such as -1, changes nothing.
  const QStringList codes = root_->property("summaryLanguageCodes").toStringList();
  if (index >= 0 && index < codes.size()) summaryLanguage_ = codes[index];
}

// No value means there is nothing to edit, and the edit buttons are then left out. An empty edited
// text counts as no edit and falls through to the generated one.
std::optional<QString> HistoryWindow::EditableMarkdown(const Json& record) {
  const QString edited = TextOf(record, "editedMarkdown");
  if (!edited.isEmpty()) return edited;
  const QString rendered = record.contains("renderedSummary") ? TextOf(record.at("renderedSummary"), "markdown") : QString();
  if (!rendered.isEmpty() && !SummaryMarkdownShown::IsFactLayer(rendered)) return rendered;
  return std::nullopt;
}

void HistoryWindow::AddSummaryEditControls(const Json& record, QVariantList& buttons) {
  if (!EditableMarkdown(record)) return;
  if (!editing_) {
    buttons.append(SummaryButton(Text("meeting.summary.edit.start"), QString(), QStringLiteral("edit")));
    return;
  }
  // The label names the mode that a press leads to, not the one now shown.
  buttons.append(SummaryButton(sourceMode_ ? Text("meeting.summary.edit.mode.showPreview") : Text("meeting.summary.edit.mode.showMarkdown"),
                        QString(), QStringLiteral("mode")));
  if (record.contains("editedMarkdown")) {
    buttons.append(SummaryButton(Text("meeting.summary.edit.restoreGenerated"), QString(), QStringLiteral("restore")));
  }
  buttons.append(SummaryButton(Text("meeting.summary.edit.cancel"), QString(), QStringLiteral("cancel")));
  buttons.append(SummaryButton(Text("meeting.summary.edit.done"), QString(), QStringLiteral("done")));
}

void HistoryWindow::SummaryAction(const QString& action) { Unawaited::Run(OnSummaryAction(action)); }

QCoro::Task<void> HistoryWindow::OnSummaryAction(QString action) {
  // These copies are taken before anything is awaited. While a question is open another meeting
  // may be shown, and the answer must still apply to the one asked about. The record's copy also
  // stays whole while FillSummaryControls writes controlsRecord_.
  const std::optional<Json> record = controlsRecord_;
  const QString id = shownMeeting_;
  const QString language = summaryLanguage_;
  if (action == QStringLiteral("generate")) {
    Q_EMIT SummaryAsked(id, language);
  } else if (action == QStringLiteral("regenerate")) {
    const QPointer<HistoryWindow> alive(this);
    QCoro::Task<bool> asking = Ask(QStringLiteral("meeting.summary.regenerate.confirmTitle"),
                                   QStringLiteral("meeting.summary.regenerate.confirmMessage"),
                                   QStringLiteral("meeting.summary.regenerate.confirm"));
    const bool confirmed = co_await asking;
    // The window may have been destroyed while the question was open, so the pointer is tested
    // before the signal is sent.
    if (alive && confirmed) Q_EMIT SummaryAsked(id, language);
  } else if (action == QStringLiteral("edit") && record) {
    BeginSummaryEdit(*record);
  } else if (action == QStringLiteral("mode") && record) {
    sourceMode_ = !sourceMode_;
    ApplyEditorMode();
    FillSummaryControls(*record);
  } else if (action == QStringLiteral("restore") && record) {
    const QString rendered = record->contains("renderedSummary") ? TextOf(record->at("renderedSummary"), "markdown") : QString();
    // The editor is being watched, so a changed text here schedules a draft just as typing does,
    // and the editor stays open.
    Element(QStringLiteral("SummarySource"))->setProperty("text", rendered);
  } else if (action == QStringLiteral("cancel")) {
    CancelSummaryEdit();
  } else if (action == QStringLiteral("done")) {
    FinishSummaryEdit();
  } else if (action == QStringLiteral("bold")) {
    ApplyEdit(SummaryMarkdownEditing::ToggleInline(QStringLiteral("**"), Source(), Where()));
  } else if (action == QStringLiteral("italic")) {
    ApplyEdit(SummaryMarkdownEditing::ToggleInline(QStringLiteral("*"), Source(), Where()));
  } else if (action == QStringLiteral("strikethrough")) {
    ApplyEdit(SummaryMarkdownEditing::ToggleInline(QStringLiteral("~~"), Source(), Where()));
  } else if (action == QStringLiteral("bullet")) {
    ApplyEdit(SummaryMarkdownEditing::ToggleList(false, Source(), Where()));
  } else if (action == QStringLiteral("numbered")) {
    ApplyEdit(SummaryMarkdownEditing::ToggleList(true, Source(), Where()));
  } else if (action == QStringLiteral("link")) {
    co_await InsertLinkAsync();
  }
}

void HistoryWindow::BeginSummaryEdit(const Json& record) {
  const std::optional<QString> markdown = EditableMarkdown(record);
  if (!markdown) return;
  editing_ = true;
  // Kept apart from shownMeeting_, so that drafts are saved under the meeting they belong to when
  // another one is shown.
  editedMeeting_ = shownMeeting_;
  sourceMode_ = true;
  editedAtStart_ = OptionalText(record, "editedMarkdown");
  // The watch is off while the text is loaded. Otherwise opening the editor would count as typing
  // and store a generated summary as the user's edit.
  WatchSource(false);
  Element(QStringLiteral("SummarySource"))->setProperty("text", *markdown);
  WatchSource(true);
  BuildEditorToolbar();
  ApplyEditorMode();
  FillSummaryControls(record);
}

void HistoryWindow::WatchSource(bool watching) {
  // Dropping the old connection first means that repeated calls leave at most one, so a change
  // schedules one draft. The signal is connected by name because a plain QQuickItem does not
  // declare it.
  disconnect(sourceWatch_);
  if (!watching) return;
  QQuickItem* source = Element(QStringLiteral("SummarySource"));
  sourceWatch_ = connect(source, SIGNAL(textChanged()), this, SLOT(SourceChanged()));
}

void HistoryWindow::SourceChanged() { ScheduleSummaryDraft(); }

void HistoryWindow::ApplyEditorMode() {
  Set("editorVisible", editing_);
  Set("sourceVisible", editing_ && sourceMode_);
  if (!editing_) return;
  // Both modes empty the shown items. The preview is then rebuilt from the editor's present text,
  // not from the stored record.
  summaryTexts_.clear();
  Set("summaryItems", QVariantList());
  Set("summaryVisible", !sourceMode_);
  if (!sourceMode_) ShowMarkdown(Source());
}

void HistoryWindow::BuildEditorToolbar() {
  // The order matters: ChooseParagraphStyle reads position 0 as normal, 1 as heading and 2 as
  // subheading.
  Set("paragraphStyles", QStringList{Text("meeting.summary.edit.toolbar.normal"), Text("meeting.summary.edit.toolbar.heading"),
                                     Text("meeting.summary.edit.toolbar.subheading")});
  Set("paragraphStyleTip", Text("meeting.summary.edit.toolbar.paragraphStyle"));
  QVariantList buttons;
  const QString toolPrefix = QStringLiteral("meeting.summary.edit.toolbar.");
  // The name serves twice, as the action word and as the end of the tip's string key.
  const auto tool = [&](const QString& label, const QString& name) {
    buttons.append(SummaryButton(label, strings_.get_Item(toolPrefix + name), name));
  };
  tool(QStringLiteral("B"), QStringLiteral("bold"));
  tool(QStringLiteral("I"), QStringLiteral("italic"));
  tool(QStringLiteral("S"), QStringLiteral("strikethrough"));
  tool(QStringLiteral("\u2022"), QStringLiteral("bullet"));
  tool(QStringLiteral("1."), QStringLiteral("numbered"));
  const QString link = Text("meeting.summary.edit.toolbar.link");
  buttons.append(SummaryButton(link, link, QStringLiteral("link"), QStringLiteral("link")));
  Set("toolbarButtons", buttons);
}

void HistoryWindow::ChooseParagraphStyle(int index) {
  const int style = index == 1 ? 1 : index == 2 ? 2 : 0;
  ApplyEdit(SummaryMarkdownEditing::ApplyParagraphStyle(style, Source(), Where()));
}

QCoro::Task<void> HistoryWindow::InsertLinkAsync() {
  const QPointer<HistoryWindow> alive(this);
  std::optional<QString> address;
  if (askAddress_) {
    QCoro::Task<std::optional<QString>> asking = askAddress_();
    address = co_await asking;
  } else {
    QCoro::Task<std::optional<QString>> asking =
        AskNameWindow::AskAsync(window_.get(), Text("meeting.summary.edit.toolbar.link.address"),
                                Text("meeting.summary.edit.done"), Text("permissions.cancel"));
    address = co_await asking;
  }
  // The window is tested first, since everything after this line uses it. No address or an empty
  // one leaves the text as it was.
  if (!alive || !address || address->isEmpty()) co_return;
  // Text and selection are read after the wait, so the link goes where the selection is when the
  // answer arrives.
  ApplyEdit(SummaryMarkdownEditing::InsertLink(*address, Source(), Where()));
}

QString HistoryWindow::Source() const { return Element(QStringLiteral("SummarySource"))->property("text").toString(); }

SummaryMarkdownEditing::Selection HistoryWindow::Where() const {
  const QQuickItem* source = Element(QStringLiteral("SummarySource"));
  const int start = source->property("selectionStart").toInt();
  const int end = source->property("selectionEnd").toInt();
  // The order of the two ends does not matter: 9 and 4 give start 4 and length 5.
  return {std::min(start, end), std::abs(end - start)};
}

void HistoryWindow::ApplyEdit(const SummaryMarkdownEditing::Edit& edit) {
  QQuickItem* source = Element(QStringLiteral("SummarySource"));
  // The text is replaced before selecting, because the new selection counts in the new text: start
  // 4 and length 5 select from 4 to 9. Focus then returns from the toolbar to the editor.
  source->setProperty("text", edit.Text);
  QMetaObject::invokeMethod(source, "select", Q_ARG(int, static_cast<int>(edit.Where.Start)),
                            Q_ARG(int, static_cast<int>(edit.Where.Start + edit.Where.Length)));
  source->forceActiveFocus();
}

// Each change cancels the waiting draft and starts the delay anew, so a save comes after a pause
// in typing. The single-shot timer itself is not stopped; its callback sees the cancelled token
// and returns. Id and text are captured now, so a later switch of meeting cannot mix them up.
void HistoryWindow::ScheduleSummaryDraft() {
  DropWaitingDraft();
  auto draft = std::make_shared<CancellationSource>();
  const QString id = editedMeeting_;
  const QString text = Source();
  pendingDraft_ = WaitingDraft{draft, id, text};
  QTimer::singleShot(DraftDelayMilliseconds, this, [this, draft, id, text] {
    if (draft->Token().IsCancellationRequested()) return;
    // Cleared before saving, so that StoreWaitingDraft does not save the same draft again.
    pendingDraft_.reset();
    SaveSummaryDraft(id, text);
  });
}

void HistoryWindow::DropWaitingDraft() {
  if (pendingDraft_) pendingDraft_->Source->Cancel();
  pendingDraft_.reset();
}

void HistoryWindow::StoreWaitingDraft() {
  if (!pendingDraft_) return;
  // Copied first, because DropWaitingDraft empties the field.
  const WaitingDraft waiting = *pendingDraft_;
  DropWaitingDraft();
  SaveSummaryDraft(waiting.Id, waiting.Text);
}

bool HistoryWindow::SaveSummaryDraft(const QString& id, const QString& markdown) {
  try {
    // A null string is stored as an empty one; CancelSummaryEdit passes null when there was no
    // edit at the start.
    meetings_.SaveEditedSummary(id, markdown.isNull() ? QStringLiteral("") : markdown);
    return true;
  } catch (const std::exception&) {
    Raise(std::current_exception());
    return false;
  }
}

void HistoryWindow::FinishSummaryEdit() {
  // The full text is saved next, so the older waiting draft must not fire after it.
  DropWaitingDraft();
  // An edit that could not be stored stays open, so that the text typed is not lost with the editor.
  if (SaveSummaryDraft(editedMeeting_, Source())) LeaveSummaryEdit();
}

void HistoryWindow::CancelSummaryEdit() {
  DropWaitingDraft();
  const std::optional<Json> record = meetings_.Load(editedMeeting_);
  const std::optional<QString> stored = record ? OptionalText(*record, "editedMarkdown") : std::nullopt;
  // Drafts may already have replaced the stored edit, so cancelling writes the starting text back
  // if the two differ. With no edit at the start and a draft "abc" stored, an empty text is
  // written; with no draft stored, nothing is.
  if (stored != editedAtStart_) SaveSummaryDraft(editedMeeting_, editedAtStart_.value_or(QString()));
  LeaveSummaryEdit();
}

void HistoryWindow::LeaveSummaryEdit() {
  editing_ = false;
  editedMeeting_.clear();
  editedAtStart_.reset();
  WatchSource(false);
  Set("editorVisible", false);
  // The redraw reads the store, so callers save first. The editing flag is already down, or
  // ShowRead would bring the editor back.
  ShowMeeting(shownMeeting_);
}

// The argument is the id of the meeting about to be shown, or empty for anything else. A redraw of
// the edited meeting returns at once and keeps the editor. Otherwise the edit closes without a
// redraw of its own, since the caller draws next.
void HistoryWindow::EndEditOf(const QString& shownNext) {
  if (!editing_ || shownNext == editedMeeting_) return;
  DropWaitingDraft();
  SaveSummaryDraft(editedMeeting_, Source());
  editing_ = false;
  editedMeeting_.clear();
  editedAtStart_.reset();
  WatchSource(false);
  Set("editorVisible", false);
  Set("sourceVisible", false);
}
