#include "Reports/BugReportWindow.h"

#include <QtGui/QKeyEvent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <cmath>

#include "Reports/ReportsPresentation.h"
#include "Reports/ReportsWindowFrame.h"
#include "Windows/WindowFront.h"
#include "Foundation/Unawaited.h"

using SessionOutcome = ReportsSession::Outcome;

BugReportWindow::BugReportWindow(Strings strings, std::unique_ptr<ReportsSession> session, bool consent,
                                 bool signedIn, Actions actions)
    : strings_(std::move(strings)),
      session_(std::move(session)),
      form_(std::make_unique<BugReportFormModel>(*session_, consent, signedIn)),
      actions_(std::move(actions)),
      window_(std::make_unique<QQuickWindow>()) {
  root_ = ReportsWindowFrame::Host(*window_, QStringLiteral("BugReportWindow"), {660, 730}, {460, 420});
  connect(form_.get(), &BugReportFormModel::Changed, this, &BugReportWindow::Render);
  connect(root_, SIGNAL(categoryChosen(int)), this, SLOT(OnCategory(int)));
  connect(root_, SIGNAL(contextEdited(QString)), this, SLOT(OnContext(QString)));
  connect(root_, SIGNAL(problemEdited(QString)), this, SLOT(OnProblem(QString)));
  connect(root_, SIGNAL(expectedEdited(QString)), this, SLOT(OnExpected(QString)));
  connect(root_, SIGNAL(meTooClicked(double)), this, SLOT(OnMeToo(double)));
  connect(root_, SIGNAL(sendClicked()), this, SLOT(OnSend()));
  connect(root_, SIGNAL(signInClicked()), this, SLOT(OnSignIn()));
  connect(root_, SIGNAL(consentClicked()), this, SLOT(OnConsent()));
  connect(root_, SIGNAL(openReportsClicked()), this, SLOT(OnOpenReports()));
  connect(root_, SIGNAL(escapePressed()), this, SLOT(Close()));
  connect(window_.get(), &QWindow::visibleChanged, this, [this](bool visible) {
    if (!visible) Close();
  });
  ScreenshotPicker::Source source;
  source.Attached = [this] { return session_->Draft.Screenshots; };
  source.Attach = [this](const Screenshot& shot) { return form_->AttachScreenshot(shot); };
  source.RemoveAt = [this](int index) { form_->RemoveScreenshot(index); };
  picker_ = std::make_unique<ScreenshotPicker>(strings_, std::move(source),
                                               root_->findChild<QQuickItem*>(QStringLiteral("ScreenshotPicker")),
                                               actions_.ChooseFiles);
  window_->installEventFilter(this);
  Relanguage(strings_);
}

bool BugReportWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_.get() && event->type() == QEvent::KeyPress && !closed_ &&
      picker_->HandleKey(*static_cast<QKeyEvent*>(event))) {
    return true;
  }
  return QObject::eventFilter(watched, event);
}

BugReportWindow::~BugReportWindow() { Close(); }

QString BugReportWindow::Text(const char* key) const { return strings_.get_Item(QString::fromLatin1(key)); }

void BugReportWindow::Show() {
  ReportsWindowFrame::ShowCentred(*window_);
  root_->forceActiveFocus();
}

void BugReportWindow::BringForward() { WindowFront::Restore(*window_); }

void BugReportWindow::Close() {
  if (closed_) return;
  closed_ = true;
  disconnect(form_.get(), nullptr, this, nullptr);
  picker_->Leave();
  form_->Dispose();
  window_->close();
  Q_EMIT Closed();
}

void BugReportWindow::Relanguage(Strings strings) {
  strings_ = std::move(strings);
  window_->setTitle(Text("bugReport.form.title"));
  QStringList categories;
  for (const auto& category : BugReportFormModel::Categories()) categories << strings_.get_Item(category.LabelKey);
  const auto [appVersion, osVersion] = session_->Versions();
  root_->setProperty("texts",
                     QVariantMap{{QStringLiteral("promoTitle"), Text("reports.promo.title")},
                                 {QStringLiteral("promoBody"), Text("reports.promo.body")},
                                 {QStringLiteral("signIn"), Text("account.signIn")},
                                 {QStringLiteral("category"), Text("bugReport.form.category")},
                                 {QStringLiteral("related"), Text("bugReport.form.related")},
                                 {QStringLiteral("meToo"), Text("bugReport.form.meToo")},
                                 {QStringLiteral("send"), Text("bugReport.send")},
                                 {QStringLiteral("openReports"), Text("bugReport.form.openReports")},
                                 {QStringLiteral("consentBanner"), ReportsPresentation::ConsentBannerText(strings_)},
                                 {QStringLiteral("consentAction"), Text("reports.consent.go")},
                                 {QStringLiteral("versions"),
                                  ReportsPresentation::Formatted(
                                      Text("bugReport.form.versions"),
                                      CoreBridge::Json{{"0", appVersion.toStdString()}, {"1", osVersion.toStdString()}})}});
  root_->setProperty("categories", categories);
  picker_->Relanguage(strings_);
  Render();
}

QString BugReportWindow::StatusText(const SessionOutcome& outcome) const {
  if (!outcome.MessageKey) return QString();
  QString text = ReportsPresentation::Formatted(strings_.get_Item(*outcome.MessageKey), outcome.MessageArgs);
  if (outcome.RetryAfter && outcome.RetryAfter->count() > 0) {
    const auto minutes = static_cast<long long>(std::ceil(static_cast<double>(outcome.RetryAfter->count()) / 60.0));
    text += QStringLiteral("\r\n") + ReportsPresentation::Formatted(Text("bugReport.form.retryAfter"),
                                                                     CoreBridge::Json{{"minutes", minutes}});
  }
  return text;
}

void BugReportWindow::Render() {
  if (closed_) return;
  const BugReportFormModel& form = *form_;
  const ReportsSession& session = *session_;
  QString view = QStringLiteral("form");
  QString accepted;
  if (!form.SignedIn()) {
    view = QStringLiteral("signedOut");
  } else if (form.Outcome() && form.Outcome()->Ok) {
    view = QStringLiteral("accepted");
    if (form.AcceptedByMeToo()) {
      accepted = Text("bugReport.form.meTooAccepted");
    } else if (form.Outcome()->HuntNumber) {
      accepted = ReportsPresentation::Formatted(Text("bugReport.form.acceptedNumber"),
                                                CoreBridge::Json{{"number", *form.Outcome()->HuntNumber}});
    } else {
      accepted = Text("bugReport.sent");
    }
  }
  const auto& category = form.SelectedCategory();
  const auto& categories = BugReportFormModel::Categories();
  int index = 0;
  for (int i = 0; i < static_cast<int>(categories.size()); ++i) {
    if (categories[static_cast<std::size_t>(i)].Id == category.Id) index = i;
  }
  QVariantList similar;
  for (const auto& report : session.Similar()) {
    similar.append(QVariantMap{{QStringLiteral("number"), static_cast<double>(report.Number)},
                               {QStringLiteral("title"), report.Title},
                               {QStringLiteral("status"), strings_.get_Item(report.StatusKey)},
                               {QStringLiteral("meTooAllowed"), report.MeTooAllowed}});
  }
  QString status;
  bool sendable = false;
  if (view == QLatin1String("form")) {
    const SessionOutcome validation = form_->Validate();
    sendable = validation.Ok;
    if (form.Busy()) {
      status = Text("bugReport.sending");
    } else if (form.Outcome() && form.Outcome()->MessageKey) {
      status = StatusText(*form.Outcome());
    } else if (!session.Draft.IsEmpty()) {
      status = StatusText(validation);
    }
  }
  root_->setProperty("view", view);
  root_->setProperty("dimmed", !form.Consent());
  root_->setProperty("acceptedText", accepted);
  root_->setProperty("acceptedNumber", form.Outcome() && form.Outcome()->Ok && !form.AcceptedByMeToo() &&
                                           form.Outcome()->HuntNumber.has_value());
  root_->setProperty("categoryIndex", index);
  root_->setProperty("contextLabel", strings_.get_Item(category.ContextKey));
  root_->setProperty("problemLabel", strings_.get_Item(category.ProblemKey));
  root_->setProperty("expectedLabel", category.ExpectedKey ? strings_.get_Item(*category.ExpectedKey) : QString());
  root_->setProperty("contextText", session.Draft.Context);
  root_->setProperty("problemText", session.Draft.Problem);
  root_->setProperty("expectedText", session.Draft.Expected);
  root_->setProperty("similar", similar);
  if (picker_->Shown() != session.Draft.Screenshots.size()) picker_->Refresh();
  root_->setProperty("busy", form.Busy());
  root_->setProperty("sendable", sendable && !form.Busy());
  root_->setProperty("status", status);
}

void BugReportWindow::OnCategory(int index) {
  const auto& categories = BugReportFormModel::Categories();
  if (index >= 0 && index < static_cast<int>(categories.size())) {
    form_->SelectCategory(categories[static_cast<std::size_t>(index)].Id);
  }
}

void BugReportWindow::OnContext(const QString& text) { Unawaited::Run(form_->SetContextAsync(text)); }

void BugReportWindow::OnProblem(const QString& text) { form_->SetProblem(text); }

void BugReportWindow::OnExpected(const QString& text) { form_->SetExpected(text); }

void BugReportWindow::OnMeToo(double number) { Unawaited::Run(form_->MeTooAsync(static_cast<std::int64_t>(number))); }

void BugReportWindow::OnSend() { Unawaited::Run(form_->SendAsync()); }

void BugReportWindow::OnSignIn() {
  if (actions_.SignIn) actions_.SignIn();
}

void BugReportWindow::OnConsent() {
  if (actions_.GoToSetting) actions_.GoToSetting(QStringLiteral("general"), QStringLiteral("reportConsent.toggle"));
}

void BugReportWindow::OnOpenReports() {
  if (actions_.OpenReports && form_->Outcome()) actions_.OpenReports(form_->Outcome()->HuntNumber);
}
