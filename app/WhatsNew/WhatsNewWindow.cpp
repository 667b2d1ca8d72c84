#include "WhatsNew/WhatsNewWindow.h"

#include <QtCore/QLocale>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Foundation/AppLog.h"
#include "Foundation/CoreRefusedException.h"
#include "Look/QmlSurfaces.h"

// Generated with the module's registration. The module is a static library: a reference to the
// function keeps that object file, whose static initialiser registers the module.
void qml_register_types_Pelkovox_WhatsNew();

namespace {

void (*volatile whatsNewRegistration)() = &qml_register_types_Pelkovox_WhatsNew;

constexpr int WhatsNewWidth = 680;
constexpr int WhatsNewHeight = 700;

}  // namespace

WhatsNewWindow::WhatsNewWindow(Strings strings, WhatsNewSession& session, Hooks hooks, QObject* parent)
    : QObject(parent), strings_(std::move(strings)), session_(session), hooks_(std::move(hooks)),
      window_(std::make_unique<QQuickWindow>()) {
  static_cast<void>(whatsNewRegistration);
  window_->setTitle(strings_.get_Item(QStringLiteral("whatsNew.title")));
  root_ = QmlSurfaces::Create(QStringLiteral("WhatsNew"), QStringLiteral("WhatsNewView"),
                              {{QStringLiteral("heading"), window_->title()},
                               {QStringLiteral("previousName"), strings_.get_Item(QStringLiteral("whatsNew.previous"))},
                               {QStringLiteral("skipAllText"), strings_.get_Item(QStringLiteral("onboarding.tour.skipAll"))},
                               {QStringLiteral("skipText"), strings_.get_Item(QStringLiteral("onboarding.skip"))}});
  root_->setParent(window_.get());
  QmlSurfaces::HostFixed(*window_, *root_, WhatsNewWidth);
  connect(root_, SIGNAL(actionClicked(QString)), this, SLOT(OnAction(QString)));
  connect(root_, SIGNAL(escapePressed()), this, SLOT(OnEscape()));
  connect(window_.get(), &QWindow::visibleChanged, this, [this](bool visible) {
    if (!visible) Close();
  });
  connect(&session_, &WhatsNewSession::Changed, this, &WhatsNewWindow::Render);
  connect(&session_, &WhatsNewSession::Finished, this, &WhatsNewWindow::Close);
  Render();
}

WhatsNewWindow::~WhatsNewWindow() { Close(); }

QQuickItem* WhatsNewWindow::Element(const QString& name) const {
  if (root_->objectName() == name) return root_;
  return root_->findChild<QQuickItem*>(name);
}

void WhatsNewWindow::Show() {
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    window_->setPosition(screen->availableGeometry().center() - QPoint(WhatsNewWidth / 2, WhatsNewHeight / 2));
  }
  window_->show();
  window_->raise();
  window_->requestActivate();
  QMetaObject::invokeMethod(root_, "focusNext");
}

void WhatsNewWindow::Close() {
  if (closed_) return;
  closed_ = true;
  disconnect(&session_, nullptr, this, nullptr);
  if (!replacing_) session_.Send(QStringLiteral("close"));
  ClearSlide();
  window_->close();
  Q_EMIT Closed();
}

void WhatsNewWindow::OnAction(const QString& action) {
  // A click is no caller that could hear a refusal: a slide the core cannot build ends the deck
  // here instead of in the event loop.
  try {
    session_.Send(action);
  } catch (const CoreRefusedException& refusal) {
    AppLog::Note(QStringLiteral("что нового: слайд не построен — ") + refusal.LogMessage());
    Close();
  }
}

void WhatsNewWindow::OnEscape() { Close(); }

void WhatsNewWindow::Render() {
  const WhatsNewSlide* slide = session_.Current();
  if (closed_ || session_.IsFinished() || slide == nullptr) return;
  const int number = session_.Index() + 1;
  root_->setProperty("counter",
                     strings_.get_Item(QStringLiteral("onboarding.tour.pageOf")).arg(QLocale().toString(number),
                                                                                      QLocale().toString(session_.SlideCount())));
  root_->setProperty("previousEnabled", session_.Index() > 0);
  root_->setProperty("nextText", strings_.get_Item(number == session_.SlideCount() ? QStringLiteral("whatsNew.done")
                                                                                   : QStringLiteral("onboarding.next")));
  if (slide->Id == shownId_) return;
  shownId_ = slide->Id;
  ShowSlide(*slide);
}

void WhatsNewWindow::ShowSlide(const WhatsNewSlide& slide) {
  ClearSlide();
  std::unique_ptr<WhatsNewDemonstration> demonstration = WhatsNewDemonstration::For(slide.Visual, strings_, hooks_);
  auto* host = root_->property("slideHost").value<QQuickItem*>();
  QQuickItem* page = QmlSurfaces::Create(QStringLiteral("WhatsNew"), QStringLiteral("WhatsNewSlide"),
                                         {{QStringLiteral("title"), strings_.get_Item(slide.TitleKey)},
                                          {QStringLiteral("body"), strings_.get_Item(slide.BodyKey)},
                                          {QStringLiteral("hasDemonstration"), demonstration != nullptr}});
  page->setParent(host);
  page->setParentItem(host);
  page->setSize(host->size());
  connect(host, &QQuickItem::heightChanged, page, [page, host] { page->setSize(host->size()); });
  slide_ = page;
  if (demonstration && demonstration->View()) {
    auto* slot = page->property("demonstrationSlot").value<QQuickItem*>();
    demonstration->View()->setParent(slot);
    demonstration->View()->setParentItem(slot);
  }
  demonstration_ = std::move(demonstration);
}

void WhatsNewWindow::ClearSlide() {
  if (demonstration_) demonstration_->Stop();
  delete slide_.data();
  demonstration_.reset();
}
