#pragma once

#include <QtCore/QObject>

#include <functional>

#include "Foundation/Strings.h"

class QQuickItem;

// The wizard's usage-consent step: the page and its answer buttons. The reports' consent is saved
// on every change of its toggle; the usage consent only by an answer, which then raises `Answered`.
class UsageConsentStep : public QObject {
  Q_OBJECT
 public:
  // Page and buttons are made here and handed to their hosts, which own them from then on. The
  // newsletter choice is offered to a signed-in user; the wizard's form records its answer among
  // the wizard's events, the login window's does not.
  UsageConsentStep(const Strings& strings, bool showNewsletter, bool wizardForm, QObject* parent = nullptr);

  // The login window's form: the page with its answers below it, in one frame; `answered` runs
  // after the click that answered has returned.
  static QQuickItem* LoginForm(const Strings& strings, std::function<void()> answered);

  QQuickItem* Page() const { return page_; }
  QQuickItem* Buttons() const { return buttons_; }

 Q_SIGNALS:
  void Answered();

 private Q_SLOTS:
  void Answer(bool accepted);
  void ReportConsentToggled(bool consent);
  void NewsletterTouched() { newsletterTouched_ = true; }

 private:
  bool showNewsletter_;
  bool wizardForm_;
  bool newsletterTouched_ = false;
  QQuickItem* page_ = nullptr;
  QQuickItem* buttons_ = nullptr;
};
