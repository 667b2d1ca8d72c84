#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "Foundation/Cancellation.h"
#include "Foundation/Network/PelkoHttp.h"
#include "Web/InstallProof.h"

// One upload of usage events: signed in with the account's session, or anonymously with an
// install proof. A session the server finds dead switches uploads to anonymous for an hour.
class UsageSender {
 public:
  enum class PostOutcome { Sent, Failed, SessionDead };

  // The two "https" addresses of the uploads.
  struct Where {
    QUrl SignedIn;
    QUrl Anonymous;
  };

  // Shared by every sender the shell makes.
  class Fallback {
   public:
    bool ActiveAt(std::int64_t now) const;
    void Until(std::int64_t end);
    void Clear();

   private:
    mutable std::mutex lock_;
    bool active_ = false;
    std::int64_t end_ = 0;
  };

  using ProofMaker = std::function<InstallProof(const QString& nonce)>;

  static constexpr std::int64_t FallbackSeconds = 3600;

  // `http` is required and both addresses must be https. The clock is whole Unix seconds.
  UsageSender(std::shared_ptr<PelkoHttp> http, Where where, std::shared_ptr<Fallback> fallback = nullptr,
              std::function<std::int64_t()> clock = {}, std::function<void(const QString&)> log = {});

  // The install proof of an anonymous upload.
  static InstallProof Sign(const QString& nonce);

  // Whether the batch was delivered.
  QCoro::Task<bool> SendAsync(nlohmann::json events, bool signedIn, ProofMaker proof,
                              CancellationToken cancellation = {});
  QCoro::Task<PostOutcome> PostAsync(nlohmann::json events, bool signedIn, ProofMaker proof,
                                     CancellationToken cancellation = {});

  // Batches held back because the program's own admission refused them.
  int Held() const { return held_; }

 private:
  void Note(const QString& line) const;

  std::shared_ptr<PelkoHttp> http_;
  Where where_;
  std::shared_ptr<Fallback> fallback_;
  std::function<std::int64_t()> clock_;
  std::function<void(const QString&)> log_;
  std::atomic<int> held_{0};
};
