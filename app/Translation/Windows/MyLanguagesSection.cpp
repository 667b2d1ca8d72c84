#include "Translation/Windows/MyLanguagesSection.h"

#include <QtQuick/QQuickItem>
#include <QtWidgets/QMenu>

#include "Foundation/CoreBridge/TranslationRouteFailureAndChecks.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/SystemFailureException.h"
#include "Translation/LanguageNames.h"
#include "Translation/TranslationLanguageStatusText.h"
#include "Translation/TranslationLanguagesModel.h"
#include "Translation/Windows/TranslationWindowsQml.h"
#include "Windows/DisplayFacts.h"

namespace {

// A chosen language without a readiness entry has not been checked yet.
CoreBridge::TranslationLanguageSummary SummaryOf(const CoreBridge::TranslationLanguagesSummaryRecord& snapshot,
                                                 const QString& code) {
  CoreBridge::TranslationLanguageSummary unchecked;
  unchecked.Readiness.Kind = QStringLiteral("notChecked");
  return snapshot.Rows.value(code, unchecked);
}

}  // namespace

MyLanguagesSection::MyLanguagesSection(const Strings& strings, std::shared_ptr<TranslationLanguagesModel> model,
                                       ReportTrouble reportTrouble, QObject* parent)
    : QObject(parent), strings_(strings), model_(std::move(model)), reportTrouble_(std::move(reportTrouble)) {}

MyLanguagesSection::~MyLanguagesSection() { delete card_; }

QQuickItem* MyLanguagesSection::Build() {
  if (card_ != nullptr) return card_;
  card_ = TranslationWindowsQml::Create(
      QStringLiteral("MyLanguagesView"),
      {{QStringLiteral("addText"), strings_.get_Item(QStringLiteral("translation.languages.add"))},
       {QStringLiteral("totalText"), strings_.get_Item(QStringLiteral("translation.languages.total"))}});
  connect(card_, SIGNAL(actionClicked(QString)), this, SLOT(OnAction(QString)));
  connect(card_, SIGNAL(addClicked()), this, SLOT(OnAdd()));
  Redraw();
  return card_;
}

void MyLanguagesSection::Redraw() {
  if (card_ == nullptr) return;
  const CoreBridge::TranslationLanguagesSummaryRecord snapshot = model_->Snapshot();
  QVariantList rows;
  for (const QString& code : snapshot.Languages) {
    rows.append(QVariantMap{
        {QStringLiteral("code"), code},
        {QStringLiteral("name"), LanguageNames::Of(code, strings_)},
        {QStringLiteral("status"), TranslationLanguageStatusText::Describe(strings_, SummaryOf(snapshot, code), false)},
        {QStringLiteral("action"), RowAction(code)}});
  }
  card_->setProperty("rows", rows);
  card_->setProperty("total", TranslationLanguageStatusText::Describe(strings_, snapshot.Summary, true));
}

QString MyLanguagesSection::RowAction(const QString& code) const {
  const CoreBridge::TranslationLanguageSummary summary = SummaryOf(model_->Snapshot(), code);
  if (summary.Availability.HasNoSupportedDirections) return {};
  const QString& kind = summary.Readiness.Kind;
  const auto text = [this](const char* key) { return strings_.get_Item(QString::fromLatin1(key)); };
  if (kind == QLatin1String("needsDownload")) {
    return text("translation.languages.download")
        .arg(summary.LocalBytes > 0 ? ByteSize::Spell(summary.LocalBytes) : text("translation.languages.unknownSize"));
  }
  if (kind == QLatin1String("failed")) {
    return summary.Readiness.Key == QLatin1String("settings.translation.readiness.downloadFailed")
               ? text("translation.languages.retryDownload")
               : text("settings.translation.readiness.checkAgain");
  }
  if (kind == QLatin1String("notChecked")) return text("translation.languages.prepare");
  return {};
}

void MyLanguagesSection::OnAction(const QString& code) {
  Run([model = model_, code]() { return model->DownloadAsync(code); });
}

void MyLanguagesSection::OnAdd() {
  const CoreBridge::TranslationLanguagesSummaryRecord snapshot = model_->Snapshot();
  menu_ = std::make_unique<QMenu>();
  for (const QString& code : CoreBridge::TranslationTargetOrder()) {
    const auto candidate = snapshot.Candidates.find(code);
    if (candidate == snapshot.Candidates.end()) continue;
    QString status = strings_.get_Item(QStringLiteral("translation.languages.unknown"));
    if (candidate->Availability.HasNoSupportedDirections) {
      status = strings_.get_Item(QStringLiteral("translation.languages.noSupportedDirections"));
    } else if (candidate->Readiness.Kind == QLatin1String("ready")) {
      status = strings_.get_Item(QStringLiteral("translation.languages.ready"));
    } else if (candidate->Readiness.Kind == QLatin1String("needsDownload")) {
      status = candidate->LocalBytes > 0 ? ByteSize::Spell(candidate->LocalBytes)
                                         : strings_.get_Item(QStringLiteral("translation.languages.unknownSize"));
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
    connect(item, &QAction::triggered, this, [this, code] {
      Run([model = model_, code]() { return model->AddAsync(code); });
    });
  }
  if (menu_->isEmpty()) menu_->addAction(strings_.get_Item(QStringLiteral("translation.languages.noPairsHint")))->setEnabled(false);
  QQuickItem* add = card_->findChild<QQuickItem*>(QStringLiteral("Add"));
  menu_->popup(add->mapToGlobal(QPointF(0, add->height())).toPoint());
}

void MyLanguagesSection::Run(std::function<QCoro::Task<void>()> job) {
  const ReportTrouble report = reportTrouble_;
  [](std::function<QCoro::Task<void>()> job, ReportTrouble report) -> QCoro::Task<void> {
    try {
      co_await job();
    } catch (const CoreRefusedException& refusal) {
      if (report) report(refusal.LogMessage());
    } catch (const SystemFailureException& failure) {
      if (report) report(failure.Reason());
    }
  }(std::move(job), report);
}
