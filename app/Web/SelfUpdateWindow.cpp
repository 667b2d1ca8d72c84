#include "Web/SelfUpdateWindow.h"

#include "Look/QmlSurfaces.h"
#include "Windows/VisibleQuestion.h"

// Generated with the module's registration. The module is a static library: a reference to the
// function keeps that object file, whose static initialiser registers the module.
void qml_register_types_Pelkovox_Web();

namespace {

void (*volatile moduleRegistration)() = &qml_register_types_Pelkovox_Web;

QString Title(const Strings& strings, const UpdateOffer& offer) {
  return strings.get_Item(QStringLiteral("settings.about.updateAvailable")).arg(offer.Version);
}

QQuickItem* Surface(const Strings& strings, const UpdateOffer& offer) {
  static_cast<void>(moduleRegistration);
  return QmlSurfaces::Create(QStringLiteral("Web"), QStringLiteral("SelfUpdateWindow"),
                             {{QStringLiteral("title"), Title(strings, offer)},
                              {QStringLiteral("notes"), offer.Notes},
                              {QStringLiteral("laterText"), strings.get_Item(QStringLiteral("modelUpdate.alert.later"))},
                              {QStringLiteral("installText"), strings.get_Item(QStringLiteral("settings.about.install"))}});
}

}  // namespace

SelfUpdateWindow::SelfUpdateWindow(const Strings& strings, const UpdateOffer& offer)
    : YesNoQuestion(Title(strings, offer), Surface(strings, offer), 480, SIGNAL(installClicked()), SIGNAL(laterClicked())) {}

QCoro::Task<bool> SelfUpdateWindow::Ask(Strings strings, UpdateOffer offer) {
  const auto question = std::make_unique<SelfUpdateWindow>(strings, offer);
  VisibleQuestion::Show(question->Window());
  co_return co_await question->AnswerAsync();
}
