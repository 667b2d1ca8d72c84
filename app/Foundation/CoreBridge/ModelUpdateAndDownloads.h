#pragma once

#include <optional>

#include "Foundation/CoreBridge.h"

// The recognition model's update offer and the downloads' states, resources and time estimate.
namespace CoreBridge {

struct ModelUpdateDecisionRecord {
  bool UseOffered = false;
  bool Ask = false;
  bool UpdateAvailable = false;
  bool operator==(const ModelUpdateDecisionRecord&) const = default;
};

char* pelko_model_update_decision(const std::string& request);
char* pelko_model_update_answer(const std::string& request);
char* pelko_download_resource_kind(const std::string& request);
char* pelko_downloads_worth_checking(const std::string& request);
char* pelko_download_state_active(const std::string& request);
char* pelko_download_state_offers_retry(const std::string& request);
char* pelko_download_eta(const std::string& request);

// `record` is the stored update record, or none.
ModelUpdateDecisionRecord ModelUpdateDecision(const QString& installedRevision, const QString& offeredRevision,
                                              const std::optional<Json>& record, double now);
// The new update record to store.
Json ModelUpdateAnswer(const QString& offeredRevision, bool update, const std::optional<Json>& record, double now);
Json DownloadResourceKind(const QString& id);
QStringList DownloadsWorthChecking(const QStringList& all, const QStringList& sourceLanguages);
// Whether a download in that state is under way.
bool DownloadStateActive(const QString& state);
bool DownloadStateOffersRetry(const QString& state);
// Seconds left for a download from (seconds since it started, fraction done) samples; none while
// the core cannot tell yet.
std::optional<double> DownloadEta(const std::vector<std::pair<double, double>>& samples);

}  // namespace CoreBridge
