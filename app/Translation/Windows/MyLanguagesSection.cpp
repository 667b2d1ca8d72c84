/*
 * Shows the user's languages as a card of rows and turns its clicks into work on the languages
 * model. Redraw computes the rows from a model snapshot, and a change signal from the model brings
 * it back for the next drawing. Work that may wait or fail goes through Run, which starts it
 * unawaited and hands four known kinds of failure to the owner's reporter. Since such work can
 * outlast the section, the coroutines copy what they need before their first await and do not
 * touch the section after it.
 */
#include "Translation/Windows/MyLanguagesSection.h"

#include <QtQuick/QQuickItem>
#include <QtWidgets/QMenu>

#include "Foundation/CoreBridge/TranslationRouteFailureAndChecks.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/SystemFailureException.h"
#include "Translation/LanguageNames.h"
#include "Foundation/Network/HttpRequestFailure.h"
#include "Foundation/Stores/StoreFile.h"
#include "Translation/TranslationAvailability.h"
#include "Translation/TranslationLanguageStatusText.h"
#include "Translation/TranslationLanguagesModel.h"
#include "Translation/Windows/TranslationWindowsQml.h"
#include "Windows/DisplayFacts.h"
#include "Foundation/Unawaited.h"

namespace {

// A chosen language without a readiness entry has not been checked yet.
CoreBridge::TranslationLanguageSummary SummaryOf(const CoreBridge::TranslationLanguagesSummaryRecord& snapshot,
                                                 const QString& code) {
  CoreBridge::TranslationLanguageSummary unchecked;
  unchecked.Readiness.Kind = QStringLiteral("notChecked");
  // The default is used when the snapshot has no row for the code, so callers can read the result
  // without checking.
  return snapshot.Rows.value(code, unchecked);
}

}  // namespace

MyLanguagesSection::MyLanguagesSection(const Strings& strings, std::shared_ptr<TranslationLanguagesModel> model,
                                       ReportTrouble reportTrouble, Options options, QObject* parent)
    : QObject(parent),
      strings_(strings),
      model_(std::move(model)),
      reportTrouble_(std::move(reportTrouble)),
      options_(std::move(options)) {
  // Filling in the default here lets RefreshCatalogAsync call the function without testing it.
  if (!options_.RefreshCatalog) options_.RefreshCatalog = [] { return TranslationAvailability::RefreshCatalog(); };
}

// The section deletes its card itself; if Build was not called there is no card, and deleting a
// null pointer does nothing.
MyLanguagesSection::~MyLanguagesSection() { delete card_; }

QQuickItem* MyLanguagesSection::Build() {
  // A second call returns the existing card, so its signals are not connected twice and the
  // catalogue is not refreshed again.
  if (card_ != nullptr) return card_;
  card_ = TranslationWindowsQml::Create(
      QStringLiteral("MyLanguagesView"),
      {{QStringLiteral("addText"), strings_.get_Item(QStringLiteral("translation.languages.add"))},
       {QStringLiteral("totalText"), strings_.get_Item(QStringLiteral("translation.languages.total"))}});
  connect(card_, SIGNAL(actionClicked(QString)), this, SLOT(OnAction(QString)));
  connect(card_, SIGNAL(removeClicked(QString)), this, SLOT(OnRemove(QString)));
  connect(card_, SIGNAL(addClicked()), this, SLOT(OnAdd()));
  // The model announces its changes on the thread that changed it.
  if (auto* changing = dynamic_cast<QObject*>(model_.get())) {
    if (changing->metaObject()->indexOfSignal("Changed()") >= 0) {
      // The queued connection moves the redraw to this object's own thread, which matters because
      // it touches QML items.
      connect(changing, SIGNAL(Changed()), this, SLOT(OnModelChanged()), Qt::QueuedConnection);
    }
  }
  // The first drawing calls Redraw directly: the card may have no parent item yet, and
  // OnModelChanged would skip it.
  Redraw();
  if (options_.RefreshCatalogOnBuild) Run([this] { return RefreshCatalogAsync(); });
  return card_;
}

void MyLanguagesSection::OnModelChanged() {
  // A card its host has let go of is no longer drawn.
  if (card_ != nullptr && card_->parentItem() != nullptr) Redraw();
}

QString MyLanguagesSection::Name(const QString& code) const { return LanguageNames::Of(code, strings_); }

void MyLanguagesSection::Redraw() {
  if (card_ == nullptr) return;
  const CoreBridge::TranslationLanguagesSummaryRecord snapshot = model_->Snapshot();
  // The last language cannot be removed: with two languages both rows get a remove text, with one
  // the text is empty.
  const bool removable = options_.AllowRemove && snapshot.Languages.size() > 1;
  QVariantList rows;
  for (const QString& code : snapshot.Languages) {
    rows.append(QVariantMap{
        {QStringLiteral("code"), code},
        {QStringLiteral("name"), Name(code)},
        {QStringLiteral("status"),
         TranslationLanguageStatusText::Describe(strings_, SummaryOf(snapshot, code), options_.ForOnboarding)},
        {QStringLiteral("action"), RowAction(code)},
        {QStringLiteral("remove"),
         removable ? strings_.get_Item(QStringLiteral("translation.languages.remove")).arg(Name(code)) : QString()}});
  }
  card_->setProperty("rows", rows);
  // The total passes a fixed true where the rows pass ForOnboarding, so its wording does not
  // change with the mode.
  card_->setProperty("total", TranslationLanguageStatusText::Describe(strings_, snapshot.Summary, true));
}

QString MyLanguagesSection::RowAction(const QString& code) const {
  const CoreBridge::TranslationLanguageSummary summary = SummaryOf(model_->Snapshot(), code);
  // No button text during onboarding or for a language without supported directions, whatever its
  // readiness. Kinds not handled below, such as "ready", end in an empty text too.
  if (options_.ForOnboarding || summary.Availability.HasNoSupportedDirections) return {};
  const QString& kind = summary.Readiness.Kind;
  const auto text = [this](const char* key) { return strings_.get_Item(QString::fromLatin1(key)); };
  if (kind == QLatin1String("needsDownload")) {
    return text("translation.languages.download").arg(TranslationLanguageStatusText::Size(strings_, summary.LocalBytes));
  }
  if (kind == QLatin1String("failed")) {
    // A failure has two texts: a broken download offers a retry, any other failed check offers
    // checking again. Both lead to the same download call in OnAction.
    return summary.Readiness.Key == QLatin1String("settings.translation.readiness.downloadFailed")
               ? text("translation.languages.retryDownload")
               : text("settings.translation.readiness.checkAgain");
  }
  if (kind == QLatin1String("notChecked")) return text("translation.languages.prepare");
  if (kind == QLatin1String("downloading")) return text("translation.languages.cancel");
  return {};
}

void MyLanguagesSection::OnAction(const QString& code) {
  const std::shared_ptr<TranslationLanguagesModel> model = model_;
  // The state is read again at the click and not taken from the drawn text, since the download may
  // have started or ended since the last drawing. "downloading" means cancel; any other state
  // starts DownloadAsync, which so also serves the retry and prepare buttons.
  if (SummaryOf(model->Snapshot(), code).Readiness.Kind == QLatin1String("downloading")) {
    model->Cancel(code);
    return;
  }
  Run([model, code]() -> QCoro::Task<void> { co_await model->DownloadAsync(code); });
}

void MyLanguagesSection::OnRemove(const QString& code) {
  Run([this, code] { return RemoveAsync(code); });
}

// Everything the question's await needs is a copy: the card may be gone when the user answers.
QCoro::Task<void> MyLanguagesSection::RemoveAsync(QString code) {
  const std::shared_ptr<TranslationLanguagesModel> model = model_;
  const Confirm confirm = options_.AskConfirm;
  // The language is removed before the question is asked; the question is just about its leftover
  // files. Without an offer or without a way to ask, the method ends here and the files stay.
  const std::optional<UnusedFilesOffer> offer = model->Remove(code);
  if (!offer || !confirm) co_return;
  // The message is put together before the await, while strings_ can still be reached.
  const QString message = strings_.get_Item(QStringLiteral("translation.languages.cleanupMessage"))
                              .arg(Name(offer->RemovedLanguage), ByteSize::Spell(offer->Bytes));
  const bool confirmed = co_await confirm(strings_.get_Item(QStringLiteral("translation.languages.cleanupTitle")), message,
                                          strings_.get_Item(QStringLiteral("translation.languages.delete")));
  // A refusal leaves the files in place but does not bring the language back.
  if (confirmed) co_await model->DeleteAsync(*offer);
}

// The card keeps its last drawing when the catalogue cannot be read.
QCoro::Task<void> MyLanguagesSection::RefreshCatalogAsync() {
  // Both copies are taken before the await, so the lines after it do not reach into the section.
  const std::shared_ptr<TranslationLanguagesModel> model = model_;
  const std::function<QCoro::Task<void>()> refresh = options_.RefreshCatalog;
  co_await refresh();
  // The model is refreshed after the catalogue has been read. If reading throws, this line is
  // skipped and the failure goes to the handlers in Run.
  model->Refresh();
}

void MyLanguagesSection::OnAdd() {
  const CoreBridge::TranslationLanguagesSummaryRecord snapshot = model_->Snapshot();
  menu_ = std::make_unique<QMenu>();
  // The menu follows the core's order of target languages, not the order of the snapshot; a code
  // that is not a candidate, for instance one already chosen, is left out.
  for (const QString& code : CoreBridge::TranslationTargetOrder()) {
    const auto candidate = snapshot.Candidates.find(code);
    if (candidate == snapshot.Candidates.end()) continue;
    // This text stays when none of the cases below applies. Lack of supported directions is tested
    // first, so it wins over any readiness, and a language that needs a download shows its size
    // instead of a word.
    QString status = strings_.get_Item(QStringLiteral("translation.languages.unknown"));
    if (candidate->Availability.HasNoSupportedDirections) {
      status = strings_.get_Item(QStringLiteral("translation.languages.noSupportedDirections"));
    } else if (candidate->Readiness.Kind == QLatin1String("ready")) {
      status = strings_.get_Item(QStringLiteral("translation.languages.ready"));
    } else if (candidate->Readiness.Kind == QLatin1String("needsDownload")) {
      status = TranslationLanguageStatusText::Size(strings_, candidate->LocalBytes);
    }
    QAction* item = menu_->addAction(LanguageNames::Of(code, strings_) + QStringLiteral(" · ") + status);
    if (candidate->Availability.HasNoSupportedDirections) {
      QStringList directions;
      for (const CoreBridge::LanguageDirection& direction : candidate->UnsupportedDirections) {
        directions << LanguageNames::Of(direction.From, strings_) + QStringLiteral(" → ") +
                          LanguageNames::Of(direction.To, strings_);
      }
      item->setToolTip(strings_.get_Item(QStringLiteral("translation.languages.unsupported")).arg(directions.join(QStringLiteral(", "))));
    }
    // The handler captures the code by value because the loop variable is gone when the user
    // clicks. Passing this as context drops the connection together with the section.
    connect(item, &QAction::triggered, this, [this, code] {
      if (options_.ForOnboarding) {
        // The first run prepares every language at once, later.
        Run([model = model_, code]() -> QCoro::Task<void> {
          model->Choose(code);
          co_return;
        });
        return;
      }
      // The job captures a copy of the model pointer and not the section, so the add can finish
      // after the section is gone.
      Run([model = model_, code]() -> QCoro::Task<void> { co_await model->AddAsync(code); });
    });
  }
  // With no candidates the menu would open empty, so it gets one disabled line as a hint.
  if (menu_->isEmpty()) menu_->addAction(strings_.get_Item(QStringLiteral("translation.languages.noPairsHint")))->setEnabled(false);
  QQuickItem* add = card_->findChild<QQuickItem*>(QStringLiteral("Add"));
  menu_->popup(add->mapToGlobal(QPointF(0, add->height())).toPoint());
}

void MyLanguagesSection::Run(std::function<QCoro::Task<void>()> job) {
  const ReportTrouble report = reportTrouble_;
  // A coroutine lambda reads its captures from the lambda object, not from its own frame. The job
  // is therefore taken by value, which keeps that object alive in this coroutine's frame until the
  // await ends; a reference would dangle once Run returns. The outer lambda captures nothing for
  // the same reason.
  Unawaited::Run([](std::function<QCoro::Task<void>()> job, ReportTrouble report) -> QCoro::Task<void> {
    try {
      co_await job();
    } catch (const CoreRefusedException& failure) {
      if (report) report(failure);
    } catch (const SystemFailureException& failure) {
      if (report) report(failure);
    } catch (const HttpRequestFailure& failure) {
      if (report) report(failure);
    } catch (const StoreException& failure) {
      if (report) report(failure);
    }
  }(std::move(job), report));
}
