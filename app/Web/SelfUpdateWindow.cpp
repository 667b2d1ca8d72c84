#include "Web/SelfUpdateWindow.h"

#include <QCoro/QCoroFuture>

#include "Look/QmlSurfaces.h"
#include "Windows/VisibleQuestion.h"

// Generated with the module's registration. The module is a static library: a reference to the
// function keeps that object file, whose static initialiser registers the module.
void qml_register_types_Pelkovox_Web();

namespace {

void (*volatile moduleRegistration)() = &qml_register_types_Pelkovox_Web;

}  // namespace

SelfUpdateWindow::SelfUpdateWindow(const Strings& strings, const UpdateOffer& offer) {
  static_cast<void>(moduleRegistration);
  const QString title = strings.get_Item(QStringLiteral("settings.about.updateAvailable")).arg(offer.Version);
  window_ = std::make_unique<QQuickWindow>();
  window_->setTitle(title);
  surface_ = QmlSurfaces::Create(QStringLiteral("Web"), QStringLiteral("SelfUpdateWindow"),
                                 {{QStringLiteral("title"), title},
                                  {QStringLiteral("notes"), offer.Notes},
                                  {QStringLiteral("laterText"), strings.get_Item(QStringLiteral("modelUpdate.alert.later"))},
                                  {QStringLiteral("installText"), strings.get_Item(QStringLiteral("settings.about.install"))}});
  QmlSurfaces::HostFixed(*window_, *surface_, 480);
  connect(surface_, SIGNAL(laterClicked()), this, SLOT(LaterClicked()));
  connect(surface_, SIGNAL(installClicked()), this, SLOT(InstallClicked()));
  connect(window_.get(), SIGNAL(closing(QQuickCloseEvent*)), this, SLOT(Closing()));
  answer_.start();
  future_ = answer_.future();
}

SelfUpdateWindow::~SelfUpdateWindow() = default;

QCoro::Task<bool> SelfUpdateWindow::Ask(Strings strings, UpdateOffer offer) {
  const auto question = std::make_unique<SelfUpdateWindow>(strings, offer);
  VisibleQuestion::Show(question->Window());
  co_return co_await question->AnswerAsync();
}

QQuickItem* SelfUpdateWindow::Element(const QString& name) const { return surface_->findChild<QQuickItem*>(name); }

QCoro::Task<bool> SelfUpdateWindow::AnswerAsync() { co_return co_await future_; }

void SelfUpdateWindow::Complete(bool install) {
  if (answered_) return;
  answered_ = true;
  answer_.addResult(install);
  answer_.finish();
}

void SelfUpdateWindow::InstallClicked() {
  Complete(true);
  LaterClicked();
}

void SelfUpdateWindow::LaterClicked() {
  if (open_) window_->close();
  Closing();
}

void SelfUpdateWindow::Closing() {
  open_ = false;
  Complete(false);
}
