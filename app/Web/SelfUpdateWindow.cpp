/*
 * Fits an update offer into the general yes/no question, with installClicked as the yes signal and
 * laterClicked as the no.
 */
#include "Web/SelfUpdateWindow.h"

#include "Web/WebQml.h"
#include "Windows/VisibleQuestion.h"

namespace {

QString Title(const Strings& strings, const UpdateOffer& offer) {
  // The version fills the text's numbered placeholder; the window and the surface show the same
  // title.
  return strings.get_Item(QStringLiteral("settings.about.updateAvailable")).arg(offer.Version);
}

QQuickItem* Surface(const Strings& strings, const UpdateOffer& offer) {
  return WebQml::Create(QStringLiteral("SelfUpdateWindow"),
                        {{QStringLiteral("title"), Title(strings, offer)},
                         {QStringLiteral("notes"), offer.Notes},
                         {QStringLiteral("laterText"), strings.get_Item(QStringLiteral("modelUpdate.alert.later"))},
                         {QStringLiteral("installText"), strings.get_Item(QStringLiteral("settings.about.install"))}});
}

}  // namespace

SelfUpdateWindow::SelfUpdateWindow(const Strings& strings, const UpdateOffer& offer)
    : YesNoQuestion(Title(strings, offer), Surface(strings, offer), 480, SIGNAL(installClicked()), SIGNAL(laterClicked())) {}

// Strings and offer come by value because the coroutine may outlive the caller's own; the question
// lives in its frame, so the window stays until the answer is in.
QCoro::Task<bool> SelfUpdateWindow::Ask(Strings strings, UpdateOffer offer) {
  const auto question = std::make_unique<SelfUpdateWindow>(strings, offer);
  VisibleQuestion::Show(question->Window());
  co_return co_await question->AnswerAsync();
}
