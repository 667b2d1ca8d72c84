/*
 * Declares the coroutine calls that sign in, read the session and edit the account, with small
 * comparable structs as results. Sign-in and sign-up addresses come from IEndpoints, while the
 * account requests are given an endpoint name. Edits answer an error word beside an optional
 * value, so a caller first asks Succeeded() and then tests the optional. A member coroutine holds
 * only `this`, so the client has to outlive a call in progress.
 */
#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <utility>

#include "Foundation/Cancellation.h"
#include "Foundation/Network/PelkoHttp.h"
#include "Web/InstallProof.h"

// The program's client of the account service for e-mail and password accounts. The service
// keeps the session in cookies, which the HTTP sender attaches and saves; the core decides what
// every answer means. No request follows a redirect, and no password or answer body is logged.
class AccountClient {
 public:
  class IEndpoints {
   public:
    virtual ~IEndpoints() = default;
    virtual QUrl SignIn() const = 0;
    virtual QUrl SignUp() const = 0;
  };
  // The core's "signIn" and "signUp" endpoints over https.
  class DefaultEndpoints : public IEndpoints {
   public:
    QUrl SignIn() const override;
    QUrl SignUp() const override;
  };

  struct Entry {
    // Empty by default, so an Entry nobody filled in counts as failed. Registered plays no part in
    // Succeeded().
    QString Outcome;
    bool Registered = false;
    // The match is exact and case-sensitive: "Success" or an unknown word is a failure.
    bool Succeeded() const { return Outcome == QLatin1String("success"); }
    bool operator==(const Entry&) const = default;
  };
  struct Identity {
    QString Name;
    QString Email;
    bool operator==(const Identity&) const = default;
  };
  struct EditResult {
    // Here empty means success, the reverse of Entry: a path that fails must set a word, or the
    // default result passes for a saved edit.
    QString Error;
    // Succeeded() does not look at this, so test it before dereferencing even after a success.
    std::optional<Identity> User;
    bool Succeeded() const { return Error.isEmpty(); }
    bool operator==(const EditResult&) const = default;
  };
  struct NewsletterResult {
    QString Error;
    // Has three states: absent, false and true. `if (News)` only asks whether a value is there;
    // the choice itself is `*News`.
    std::optional<bool> News;
    bool Succeeded() const { return Error.isEmpty(); }
    bool operator==(const NewsletterResult&) const = default;
  };
  struct Providers {
    bool Google = false;
    bool Password = false;
    bool operator==(const Providers&) const = default;
  };

  AccountClient(std::shared_ptr<PelkoHttp> http, std::shared_ptr<const IEndpoints> where);

  // Strings are taken by value because the coroutine frame must own them: a reference could dangle
  // once the caller moves on during a suspension.
  QCoro::Task<Entry> EnterAsync(QString email, QString password, InstallProof proof, CancellationToken token,
                                QString locale);
  QCoro::Task<std::optional<Identity>> SessionAsync(CancellationToken token);
  QCoro::Task<std::optional<Providers>> GoogleProvidersAsync(CancellationToken token);
  QCoro::Task<EditResult> UpdateNameAsync(QString name, CancellationToken token);
  QCoro::Task<EditResult> ChangePasswordAsync(QString current, QString newPassword, QString confirmation,
                                              CancellationToken token);
  QCoro::Task<NewsletterResult> SetNewsletterAsync(bool news, CancellationToken token);
  QCoro::Task<NewsletterResult> NewsletterResponseAsync(QString endpointName, std::optional<nlohmann::json> body,
                                                        CancellationToken token);
  QCoro::Task<bool> SendProfileSurveyAsync(nlohmann::json survey, CancellationToken token);

  static QString Text(const nlohmann::json* node, const char* key);
  static std::optional<Identity> ReadIdentity(const nlohmann::json* node);

 private:
  QCoro::Task<QString> PostAsync(QUrl address, nlohmann::ordered_json body, CancellationToken token, bool signUp);
  // Bodies go out in the order they were built.
  QCoro::Task<std::pair<std::optional<nlohmann::json>, int>> AccountRequestAsync(
      QString endpointName, std::optional<nlohmann::ordered_json> body, CancellationToken token);
  QCoro::Task<EditResult> MutateAsync(QString endpointName, nlohmann::ordered_json body, CancellationToken token);
  QCoro::Task<nlohmann::json> ResponseVerdictAsync(QString endpointName, std::optional<nlohmann::ordered_json> body,
                                                   CancellationToken token);

  std::shared_ptr<PelkoHttp> http_;
  std::shared_ptr<const IEndpoints> where_;
};
