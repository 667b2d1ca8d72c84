/*
 * Asks the core about the recognition model's update and about downloads, and turns its JSON
 * answers into plain values. Each wrapper writes its request to text once, then gives that same
 * text to the stub and to Answer, so the checks on the reply know what was asked. No state is kept
 * here: the stored update record and the current time come in from the caller, and a changed
 * record goes back for the caller to store.
 */
#include "Foundation/CoreBridge/ModelUpdateAndDownloads.h"

#include "Foundation/CoreBridge/PhrasesStyledTextAndSubtitles.h"

namespace CoreBridge {
namespace {

// With no record this gives a JSON null, so the request still carries the "record" key instead of
// dropping it.
Json RecordNode(const std::optional<Json>& record) { return record ? *record : Json(); }

bool AssumedTruth(const Json& answer, const char* field, const QString& entry, const std::string& request) {
  return Required<bool>(answer, field, entry, request);
}

}  // namespace

// The names here have to agree with the header's declarations and with the entry texts that the
// wrappers below pass to Answer.
PELKO_REQUEST_STUB(pelko_model_update_decision)
PELKO_REQUEST_STUB(pelko_model_update_answer)
PELKO_REQUEST_STUB(pelko_download_resource_kind)
PELKO_REQUEST_STUB(pelko_downloads_worth_checking)
PELKO_REQUEST_STUB(pelko_download_state_active)
PELKO_REQUEST_STUB(pelko_download_state_offers_retry)
PELKO_REQUEST_STUB(pelko_download_eta)

ModelUpdateDecisionRecord ModelUpdateDecision(const QString& installedRevision, const QString& offeredRevision,
                                              const std::optional<Json>& record, double now) {
  const QString entry = QStringLiteral("pelko_model_update_decision");
  Request body;
  body["installedRevision"] = Node(installedRevision);
  body["offeredRevision"] = Node(offeredRevision);
  body["record"] = RecordNode(record);
  body["now"] = now;
  const std::string request = Written(body);
  const Json answer = Answer(pelko_model_update_decision(request), entry, request);
  // The values fill the record by position, so their order has to follow the field order of
  // ModelUpdateDecisionRecord: use, ask, available. All three are bools, so the compiler would not
  // notice a swap.
  return {AssumedTruth(answer, "useOffered", entry, request), AssumedTruth(answer, "ask", entry, request),
          AssumedTruth(answer, "updateAvailable", entry, request)};
}

Json ModelUpdateAnswer(const QString& offeredRevision, bool update, const std::optional<Json>& record, double now) {
  Request body;
  body["offeredRevision"] = Node(offeredRevision);
  body["answer"] = update ? "update" : "later";
  body["record"] = RecordNode(record);
  body["now"] = now;
  const std::string request = Written(body);
  return Answer(pelko_model_update_answer(request), QStringLiteral("pelko_model_update_answer"), request);
}

Json DownloadResourceKind(const QString& id) {
  const std::string request = Written(Request{{"id", Node(id)}});
  return Answer(pelko_download_resource_kind(request), QStringLiteral("pelko_download_resource_kind"), request);
}

QStringList DownloadsWorthChecking(const QStringList& all, const QStringList& sourceLanguages) {
  const QString entry = QStringLiteral("pelko_downloads_worth_checking");
  Request body;
  body["all"] = Nodes(all);
  body["sourceLanguages"] = Nodes(sourceLanguages);
  // The supported languages come from a core call of their own, made while this request is still
  // being built.
  body["supportedSourceLanguages"] = Nodes(SupportedSourceLanguages());
  const std::string request = Written(body);
  const Json answer = Answer(pelko_downloads_worth_checking(request), entry, request);
  const auto resources = answer.find("resources");
  // A reply without "resources" reaches Texts as a null pointer, because the end iterator must not
  // be dereferenced.
  return Texts(resources == answer.end() ? nullptr : &*resources, entry);
}

bool DownloadStateActive(const QString& state) {
  const QString entry = QStringLiteral("pelko_download_state_active");
  const std::string request = Written(Request{{"kind", Node(state)}});
  return Required<bool>(Answer(pelko_download_state_active(request), entry, request), "isActive", entry, request);
}

bool DownloadStateOffersRetry(const QString& state) {
  const QString entry = QStringLiteral("pelko_download_state_offers_retry");
  const std::string request = Written(Request{{"kind", Node(state)}});
  return Required<bool>(Answer(pelko_download_state_offers_retry(request), entry, request), "offersRetry", entry, request);
}

std::optional<double> DownloadEta(const std::vector<std::pair<double, double>>& samples) {
  const QString entry = QStringLiteral("pelko_download_eta");
  // Starting from an explicit array makes an empty sample list go out as [] and not as null.
  // Samples of (2, 0.1) and (4, 0.2) go out as [[2.0,0.1],[4.0,0.2]], seconds first.
  Json pairs = Json::array();
  for (const auto& [seconds, fraction] : samples) pairs.push_back(Json::array({seconds, fraction}));
  const std::string request = Written(Request{{"samples", std::move(pairs)}});
  return detail::Field<double>(Answer(pelko_download_eta(request), entry, request), "seconds", entry, request);
}

}  // namespace CoreBridge
