/*
 * Backs two QML pickers for subtitle languages: a popover with modes, source languages and target,
 * and a picker with the target alone. What they show is read anew from the look settings and the
 * languages model at each Redraw. A click reaches an On slot, which stores the choice, emits
 * Changed and has the picker redrawn. Downloads and catalogue reads are coroutines that may
 * outlast this object, so they carry their own copies and check a QPointer before touching it.
 * retry_ holds the last failed download and decides whether the status action retries or
 * downloads.
 */
#include "Subtitles/Windows/SubtitleLanguageControls.h"

#include <QtQuick/QQuickItem>
#include <QtWidgets/QMenu>

#include <algorithm>

#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/PhrasesStyledTextAndSubtitles.h"
#include "Foundation/CoreBridge/TranslationRouteFailureAndChecks.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/Network/HttpRequestFailure.h"
#include "Foundation/Stores/StoreFile.h"
#include "Foundation/Stores/TranslationLanguagesStore.h"
#include "Foundation/SystemFailureException.h"
#include "Subtitles/SubtitleTranslationStatus.h"
#include "Subtitles/Windows/SubtitleWindowsQml.h"
#include "Translation/DownloadFailure.h"
#include "Translation/LanguageNames.h"
#include "Translation/TranslationAvailability.h"
#include "Translation/TranslationLanguageStatusText.h"
#include "Translation/TranslationLanguagesModel.h"
#include "Foundation/Unawaited.h"

namespace {

using Json = CoreBridge::Json;

// A missing value and one that is not text both read as empty, which callers take as not set.
QString LookText(const Json& look, const char* key) {
  const auto found = look.find(key);
  return found != look.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

Json Texts(const QStringList& codes) {
  Json array = Json::array();
  for (const QString& code : codes) array.push_back(code.toStdString());
  return array;
}

}  // namespace

SubtitleLanguageControls::SubtitleLanguageControls(const Strings& strings, Wiring wiring, QObject* parent)
    : QObject(parent), strings_(strings), wiring_(std::move(wiring)) {
  // These two get a default, so they are called without a check; ReadLook, WriteLook and
  // ReportFailure may stay empty and are checked at each use.
  if (!wiring_.RefreshCatalog) wiring_.RefreshCatalog = [] { return TranslationAvailability::RefreshCatalog(); };
  if (!wiring_.AlignTarget) {
    wiring_.AlignTarget = [](const QString& target) { TranslationLanguagesStore().Align(target); };
  }
}

SubtitleLanguageControls::~SubtitleLanguageControls() {
  delete popover_;
  delete picker_;
}

QString SubtitleLanguageControls::Text(const char* key) const { return strings_.get_Item(QString::fromLatin1(key)); }

Json SubtitleLanguageControls::Look() const {
  const Json look = wiring_.ReadLook ? wiring_.ReadLook() : Json::object();
  return look.is_object() ? look : Json::object();
}

QString SubtitleLanguageControls::CurrentTarget() const { return LookText(Look(), "translationTarget"); }

void SubtitleLanguageControls::Write(const QString& key, const Json& value) {
  if (wiring_.WriteLook) wiring_.WriteLook(key, value);
}

QString SubtitleLanguageControls::LanguageName(const QString& code) const { return LanguageNames::Of(code, strings_); }

QString SubtitleLanguageControls::ModeName(const QString& mode) const {
  if (mode == QLatin1String("english")) return Text("subtitle.language.original");
  if (mode == QLatin1String("russian")) return Text("subtitle.language.translated");
  return Text("subtitle.language.both");
}

QStringList SubtitleLanguageControls::Modes() const { return CoreBridge::SubtitleModes(); }

int SubtitleLanguageControls::ModeIndex() const {
  // A mode that is not in the list gives -1, raised here to 0, so the first mode shows as chosen.
  return std::max<int>(0, static_cast<int>(Modes().indexOf(LookText(Look(), "languageMode"))));
}

// An index outside the list, such as -1, is ignored. The value is written before Changed is
// emitted, so a listener that reads the look finds the new one.
void SubtitleLanguageControls::ChooseMode(int index) {
  const QStringList modes = Modes();
  if (index < 0 || index >= modes.size()) return;
  Write(QStringLiteral("languageMode"), modes[index].toStdString());
  Q_EMIT Changed(QStringLiteral("languageMode"), modes[index].toStdString());
}

QStringList SubtitleLanguageControls::ChosenLanguages() const {
  const Json look = Look();
  const auto found = look.find("sourceLanguages");
  QStringList chosen;
  if (found == look.end() || !found->is_array()) return chosen;
  for (const Json& code : *found) {
    if (code.is_string() && !code.get<std::string>().empty()) chosen.append(QString::fromStdString(code.get<std::string>()));
  }
  return chosen;
}

// Gives one row per language the core offers, in its order. A checked row is locked when the core
// does not let it go; an unchecked one is locked when a chosen language excludes it, and its label
// then names that language, as "A — B" for A excluded by B.
QList<SubtitleLanguageControls::SourceRow> SubtitleLanguageControls::SourceRows() const {
  const QStringList chosen = ChosenLanguages();
  QList<SourceRow> rows;
  for (const QString& code : CoreBridge::ProvenSourceLanguages()) {
    SourceRow row{code, LanguageName(code), chosen.contains(code), true};
    if (row.Checked) {
      row.Enabled = CoreBridge::CanUncheckSourceLanguage(code, chosen);
    } else if (const QString by = CoreBridge::SourceLanguageExcludedBy(code, chosen); !by.isEmpty()) {
      row.Enabled = false;
      row.Label += QStringLiteral(" — ") + LanguageName(by);
    }
    rows.append(row);
  }
  return rows;
}

// Checking a language twice does not add it twice, and unchecking removes each copy. The target
// moves after the sources are written, and the redraw comes last because one tick can lock or free
// other rows.
void SubtitleLanguageControls::ToggleSource(const QString& code, bool checked) {
  QStringList chosen = ChosenLanguages();
  if (checked && !chosen.contains(code)) chosen.append(code);
  if (!checked) chosen.removeAll(code);
  Write(QStringLiteral("sourceLanguages"), Texts(chosen));
  Q_EMIT Changed(QStringLiteral("sourceLanguages"), Texts(chosen));
  MoveTranslationTarget(chosen);
  Redraw();
}

void SubtitleLanguageControls::MoveTranslationTarget(const QStringList& sourceLanguages) {
  const QString current = CurrentTarget();
  if (current.isEmpty()) return;
  const QString after = CoreBridge::TranslationTargetAfter(current, sourceLanguages);
  if (after != current) SetTranslationTarget(after);
}

void SubtitleLanguageControls::SetTranslationTarget(const QString& code) {
  retry_ = nullptr;  // a failure told for the target before is no longer this one's
  try {
    // The target goes through AlignTarget, not Write. When that fails the method returns before
    // Changed, so listeners do not hear of a target that was not taken.
    wiring_.AlignTarget(code);
  } catch (const CoreRefusedException& failure) {
    if (wiring_.ReportFailure) wiring_.ReportFailure(failure);
    return;
  } catch (const StoreException& failure) {
    if (wiring_.ReportFailure) wiring_.ReportFailure(failure);
    return;
  }
  Q_EMIT Changed(QStringLiteral("translationTarget"), code.toStdString());
}

SubtitleLanguageControls::TargetList SubtitleLanguageControls::Targets() const {
  TargetList list;
  if (!wiring_.Languages) return list;
  const CoreBridge::TranslationLanguagesSummaryRecord snapshot = wiring_.Languages->Snapshot();
  list.Codes = snapshot.Languages;
  for (const QString& code : list.Codes) list.Items.append(LanguageName(code));
  // The entry for adding sits after the languages: with three of them, indices 0 to 2 are
  // languages and 3 adds one. ChooseTarget relies on this order.
  list.HasAdd = !snapshot.Candidates.isEmpty();
  if (list.HasAdd) list.Items.append(Text("hover.languages.add"));
  list.Index = std::max<int>(0, static_cast<int>(list.Codes.indexOf(CurrentTarget())));
  return list;
}

void SubtitleLanguageControls::ChooseTarget(int index) {
  const TargetList list = Targets();
  if (list.HasAdd && index == list.Codes.size()) {
    Redraw();  // the selection goes back to the current target
    QQuickItem* target = TargetItem();
    QQuickItem* anchor = target != nullptr ? target->findChild<QQuickItem*>(QStringLiteral("TargetPicker")) : nullptr;
    AskAddLanguage(anchor, [self = QPointer<SubtitleLanguageControls>(this)] {
      if (self) self->Redraw();
    });
    return;
  }
  // Choosing the current target again does nothing, so a failure on show keeps its offer to retry.
  if (index < 0 || index >= list.Codes.size() || list.Codes[index] == CurrentTarget()) return;
  SetTranslationTarget(list.Codes[index]);
  Redraw();
}

// Offers the languages not yet chosen and returns null when none remain. popup() returns at once,
// so the menu has to live on in menu_; the next menu replaces it, and the pointer returned earlier
// is then dead.
QMenu* SubtitleLanguageControls::AskAddLanguage(QQuickItem* anchor, std::function<void()> done) {
  QStringList chosen;
  if (wiring_.Languages) chosen = wiring_.Languages->Snapshot().Languages;
  QStringList remaining;
  for (const QString& code : CoreBridge::TranslationTargetOrder()) {
    if (!chosen.contains(code)) remaining.append(code);
  }
  if (remaining.isEmpty()) return nullptr;
  menu_ = std::make_unique<QMenu>();
  for (const QString& code : remaining) {
    QAction* item = menu_->addAction(Text("translation.languages.addNamed").arg(LanguageName(code)));
    connect(item, &QAction::triggered, this, [this, code, done] { Unawaited::Run(AddLanguage(code, done)); });
  }
  const QPoint below = anchor != nullptr ? anchor->mapToGlobal(QPointF(0, anchor->height())).toPoint() : QPoint();
  menu_->popup(below);
  return menu_.get();
}

// The parameters are taken by value because the coroutine may go on after its caller's arguments
// are gone. The language becomes the target in after, which Told runs once the download has
// succeeded.
QCoro::Task<void> SubtitleLanguageControls::AddLanguage(QString code, std::function<void()> done) {
  const std::shared_ptr<TranslationLanguagesModel> model = wiring_.Languages;
  if (!model) co_return;
  const std::function<QCoro::Task<bool>()> add = [model, code] { return model->AddAsync(code); };
  QPointer<SubtitleLanguageControls> self(this);
  const std::function<void()> after = [self, code, done] {
    if (!self) return;
    self->SetTranslationTarget(code);
    if (done) done();
  };
  co_await Told(code, add, after);
}

QCoro::Task<void> SubtitleLanguageControls::Refresh() {
  const std::shared_ptr<TranslationLanguagesModel> model = wiring_.Languages;
  const std::function<QCoro::Task<void>()> catalogue = wiring_.RefreshCatalog;
  // A lambda coroutine reads its captures through the closure, so the closure must outlive it;
  // Guarded holds it by value in its own frame while waiting. The model is refreshed once the
  // catalogue has been read, not before.
  const std::function<QCoro::Task<void>()> refresh = [model, catalogue]() -> QCoro::Task<void> {
    co_await catalogue();
    if (model) model->Refresh();
  };
  QPointer<SubtitleLanguageControls> self(this);
  const std::function<void()> after = [self] {
    if (self) self->Redraw();
  };
  co_await Guarded(refresh, after);
}

// The failures a catalogue read may end with go to the reporter; `after` then does not run, so the
// picker stays as drawn.
QCoro::Task<void> SubtitleLanguageControls::Guarded(std::function<QCoro::Task<void>()> job, std::function<void()> after) {
  // Copied before the first wait, since this object may be gone when the job ends; nothing below
  // touches a member.
  const std::function<void(const std::exception&)> report = wiring_.ReportFailure;
  const auto reported = [&report](const std::exception& failure) {
    if (report) report(failure);
  };
  try {
    co_await job();
  } catch (const CoreRefusedException& failure) {
    reported(failure);
    co_return;
  } catch (const SystemFailureException& failure) {
    reported(failure);
    co_return;
  } catch (const HttpRequestFailure& failure) {
    reported(failure);
    co_return;
  } catch (const StoreException& failure) {
    reported(failure);
    co_return;
  }
  after();
}

void SubtitleLanguageControls::DownloadTarget() {
  const QString target = CurrentTarget();
  if (!target.isEmpty() && wiring_.Languages) {
    const std::function<QCoro::Task<bool>()> download = [model = wiring_.Languages, target] { return model->DownloadAsync(target); };
    // Told runs up to its first suspension inside this call, so the redraw below already sees
    // retry_ cleared.
    Unawaited::Run(Told(target, download, [] {}));
  }
  Redraw();
}

// Runs one download and remembers how to repeat it when it fails. The repeat carries the same
// after, so an added language still becomes the target when the second try succeeds.
QCoro::Task<void> SubtitleLanguageControls::Told(QString code, std::function<QCoro::Task<bool>()> download,
                                                 std::function<void()> after) {
  const std::shared_ptr<TranslationLanguagesModel> model = wiring_.Languages;
  QPointer<SubtitleLanguageControls> self(this);
  retry_ = nullptr;
  const std::optional<QString> failure = co_await DownloadFailureOf(model, code, download);
  if (!self) co_return;
  if (!failure) {
    after();
    co_return;
  }
  AppLog::Note(QStringLiteral("субтитры: словарь перевода не скачался — ") + *failure);
  self->retry_ = [self, code, download, after] {
    if (self) Unawaited::Run(self->Told(code, download, after));
  };
  self->Redraw();
}

// These kinds are drawn as an indicator and the others as a status line, so DrawTarget fills at
// most one of the two.
bool SubtitleLanguageControls::ShowsIndicator(const CoreBridge::TranslationLanguageReadiness& readiness) {
  return readiness.Kind == QLatin1String("ready") || readiness.Kind == QLatin1String("downloading");
}

// Builds the popover, with its close button visible when a close function is given. The popover
// before it is deleted, so a pointer from an earlier call must not be used again.
QQuickItem* SubtitleLanguageControls::Popover(std::function<void()> close) {
  close_ = std::move(close);
  delete popover_;
  popover_ = SubtitleWindowsQml::Create(
      QStringLiteral("SubtitleLanguagePopover"),
      {{QStringLiteral("title"), Text("settings.subtitles.show")},
       {QStringLiteral("fromHeading"), Text("settings.subtitles.translateFrom")},
       {QStringLiteral("toHeading"), Text("settings.subtitles.translateTo")},
       {QStringLiteral("closeVisible"), static_cast<bool>(close_)},
       {QStringLiteral("closeName"), Text("common.close")}});
  // Connected by name, because these signals are declared in QML and have no C++ member to point
  // to; a wrong name or parameter type shows up at run time, not when building.
  connect(popover_, SIGNAL(modeActivated(int)), this, SLOT(OnMode(int)));
  connect(popover_, SIGNAL(sourceToggled(QString, bool)), this, SLOT(OnSource(QString, bool)));
  connect(popover_, SIGNAL(closeClicked()), this, SLOT(OnClose()));
  ListenToTarget(*popover_);
  Redraw();
  // The popover appears with what is known now and is redrawn once the catalogue is in.
  if (wiring_.RefreshOnBuild) Unawaited::Run(Refresh());
  return popover_;
}

QQuickItem* SubtitleLanguageControls::TargetPicker() {
  delete picker_;
  picker_ = SubtitleWindowsQml::Create(QStringLiteral("SubtitleTargetPicker"));
  ListenToTarget(*picker_);
  Redraw();
  if (wiring_.RefreshOnBuild) Unawaited::Run(Refresh());
  return picker_;
}

QQuickItem* SubtitleLanguageControls::TargetItem() const { return popover_ ? popover_.data() : picker_.data(); }

void SubtitleLanguageControls::ListenToTarget(QQuickItem& item) {
  connect(&item, SIGNAL(targetActivated(int)), this, SLOT(OnTarget(int)));
  connect(&item, SIGNAL(statusActionClicked()), this, SLOT(OnStatusAction()));
}

void SubtitleLanguageControls::Redraw() {
  if (QQuickItem* target = TargetItem()) DrawTarget(*target);
  if (popover_ == nullptr) return;
  QStringList modeNames;
  for (const QString& mode : Modes()) modeNames.append(ModeName(mode));
  popover_->setProperty("modeNames", modeNames);
  popover_->setProperty("modeIndex", ModeIndex());

  QVariantList rows;
  for (const SourceRow& row : SourceRows()) {
    rows.append(QVariantMap{{QStringLiteral("code"), row.Code},
                            {QStringLiteral("label"), row.Label},
                            {QStringLiteral("checked"), row.Checked},
                            {QStringLiteral("enabled"), row.Enabled}});
  }
  popover_->setProperty("sourceRows", rows);
}

void SubtitleLanguageControls::DrawTarget(QQuickItem& item) {
  const TargetList targets = Targets();
  item.setProperty("targetItems", targets.Items);
  item.setProperty("targetIndex", targets.Index);

  QString indicator;
  QString indicatorText;
  SubtitleTranslationStatus status;
  const QString target = CurrentTarget();
  // A failed download outranks the model's state and stays on show until a retry, another download
  // or a new target clears retry_.
  if (retry_) {
    status = SubtitleTranslationStatus::DownloadFailed(strings_);
  } else if (wiring_.Languages && !target.isEmpty()) {
    const CoreBridge::TranslationLanguagesSummaryRecord snapshot = wiring_.Languages->Snapshot();
    std::optional<CoreBridge::TranslationLanguageSummary> summary;
    if (snapshot.Rows.contains(target)) summary = snapshot.Rows.value(target);
    if (summary && ShowsIndicator(summary->Readiness)) {
      indicator = summary->Readiness.Kind;
      indicatorText = TranslationLanguageStatusText::Describe(strings_, *summary, false);
    } else {
      // A missing summary gives an invisible line here; otherwise the line carries the download
      // action that OnStatusAction answers.
      status = SubtitleTranslationStatus::Line(strings_, summary, false);
    }
  }
  // All four are set each time, so that an empty value wipes what was drawn before.
  item.setProperty("indicatorKind", indicator);
  item.setProperty("indicatorText", indicatorText);
  item.setProperty("statusText", status.Visible ? status.Text : QString());
  item.setProperty("statusAction", status.Visible ? status.ActionText : QString());
}

void SubtitleLanguageControls::OnMode(int index) {
  ChooseMode(index);
  Redraw();
}

// No redraw here: ToggleSource ends with its own.
void SubtitleLanguageControls::OnSource(const QString& code, bool checked) { ToggleSource(code, checked); }

void SubtitleLanguageControls::OnTarget(int index) { ChooseTarget(index); }

void SubtitleLanguageControls::OnStatusAction() {
  if (!retry_) {
    DownloadTarget();
    return;
  }
  // Moved out before the call, because Told clears retry_ and would otherwise destroy the function
  // while it runs. A moved-from function need not be empty, so it is reset by hand.
  const std::function<void()> retry = std::move(retry_);
  retry_ = nullptr;
  retry();
  Redraw();
}

void SubtitleLanguageControls::OnClose() {
  if (close_) close_();
}
