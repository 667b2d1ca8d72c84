/*
 * Shows a small QML form in its own window and runs one save at a time through the owner's
 * SaveChanges. Button signals from the surface lead to Save, Close and Forgot; SaveAsync collects
 * the boxes with Typed, awaits the owner and either shows a failure or emits Saved and closes. The
 * flags saving_ and closed_ decide what a click or a late answer may still do, and closing_
 * supplies the token that ends a save when the window goes.
 */
#include "Web/AccountProfileEditor.h"

#include <QtCore/QPointer>

#include "Foundation/CoreBridge/AccountAndNetwork.h"
#include "Look/QmlSurfaces.h"
#include "Web/WebQml.h"
#include "Foundation/Unawaited.h"

namespace {

// Object names of the items that Closing empties. "Name" is left out, so the typed name outlasts
// the close.
const char* const kPasswordBoxes[] = {"Current", "Password", "Confirmation"};

}  // namespace

AccountProfileEditor::AccountProfileEditor(const Strings& strings, const QString& mode, const QString& currentName)
    : strings_(strings), window_(std::make_unique<QQuickWindow>()) {
  const bool nameMode = mode == QLatin1String("name");
  const auto text = [&strings](const char* key) { return strings.get_Item(QString::fromLatin1(key)); };
  const QString heading = text(nameMode ? "account.editName" : "account.changePassword");
  const QVariantMap texts{{QStringLiteral("heading"), heading},
                          {QStringLiteral("name"), text("account.name")},
                          {QStringLiteral("current"), text("account.currentPassword")},
                          {QStringLiteral("password"), text("account.newPassword")},
                          {QStringLiteral("confirmation"), text("account.confirmPassword")},
                          {QStringLiteral("hint"), text("account.passwordHint")},
                          {QStringLiteral("forgot"), text("login.forgotPassword")},
                          {QStringLiteral("cancel"), text("account.edit.cancel")},
                          {QStringLiteral("save"), text("account.edit.save")},
                          {QStringLiteral("saving"), text("account.edit.saving")}};
  surface_ = WebQml::Create(QStringLiteral("AccountProfileEditor"),
                            {{QStringLiteral("nameMode"), nameMode}, {QStringLiteral("texts"), texts}});
  window_->setTitle(heading);
  QmlSurfaces::HostFixed(*window_, *surface_, 480);
  // Runs in both modes, so the surface needs an item with the object name "Name" even when it
  // edits a password; Typed likewise reads all four boxes.
  Element(QStringLiteral("Name"))->setProperty("text", currentName);
  // Connected by name because the QML signals are not members of QQuickItem, the C++ type of
  // surface_. A renamed signal therefore shows up as a warning at run time, not as a build error.
  connect(surface_, SIGNAL(saveClicked()), this, SLOT(Save()));
  connect(surface_, SIGNAL(cancelClicked()), this, SLOT(Close()));
  connect(surface_, SIGNAL(forgotClicked()), this, SLOT(Forgot()));
  connect(window_.get(), SIGNAL(closing(QQuickCloseEvent*)), this, SLOT(Closing()));
}

AccountProfileEditor::~AccountProfileEditor() { Closing(); }

QQuickItem* AccountProfileEditor::Element(const QString& name) const { return surface_->findChild<QQuickItem*>(name); }

AccountProfileEditor::Input AccountProfileEditor::Typed() const {
  const auto typed = [this](const char* box) { return Element(QString::fromLatin1(box))->property("text").toString(); };
  return {typed("Name"), typed("Current"), typed("Password"), typed("Confirmation")};
}

void AccountProfileEditor::Save() { Unawaited::Run(SaveAsync()); }

void AccountProfileEditor::Forgot() { Q_EMIT SitePageAsked(QStringLiteral("forgotPassword")); }

void AccountProfileEditor::Close() {
  window_->close();
  // Usually the window's closing signal has already run this, and closed_ turns the second call
  // into a no-op.
  Closing();
}

void AccountProfileEditor::Closing() {
  if (closed_) return;
  // Set before the cancel, so a save that resumes because of it already finds the editor closed.
  closed_ = true;
  closing_.Cancel();
  for (const char* box : kPasswordBoxes) Element(QString::fromLatin1(box))->setProperty("text", QString());
}

void AccountProfileEditor::ShowFailure(const QString& error) {
  surface_->setProperty("failure", strings_.get_Item(CoreBridge::AccountEditMessage(error)));
}

QCoro::Task<void> AccountProfileEditor::SaveAsync() {
  if (!SaveChanges || saving_ || closed_) co_return;
  saving_ = true;
  surface_->setProperty("saving", true);
  surface_->setProperty("failure", QString());
  // An editor that goes away while it saves is not touched by the late answer.
  const QPointer<AccountProfileEditor> self(this);
  // The copy lives in the coroutine frame: if the editor is destroyed during the save, its
  // SaveChanges member goes too, but the running callable and its captures stay alive.
  const std::function<QCoro::Task<QString>(Input, CancellationToken)> save = SaveChanges;
  QString error;
  bool failed = false;
  try {
    error = co_await save(Typed(), closing_.Token());
  } catch (const std::exception&) {
    // Only noted here, because the checks for a destroyed or closed editor must come before
    // anything is shown.
    failed = true;
  }
  if (!self) co_return;
  saving_ = false;
  surface_->setProperty("saving", false);
  // After a close the outcome is dropped: no failure text appears and Saved is not emitted, even
  // if the owner's save went through.
  if (closed_) co_return;
  if (failed) {
    ShowFailure(QStringLiteral("unavailable"));
  } else if (!error.isEmpty()) {
    ShowFailure(error);
  } else {
    Q_EMIT Saved();
    Close();
  }
}
