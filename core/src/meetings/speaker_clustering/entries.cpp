/*
 * Exposes speaker clustering as two C entry points that answer in JSON, one with the constants of
 * labelling and one with speaker numbers for a request's embeddings. The request's elements are
 * read leniently into SpeakerEmbedding records, then grouped and turned into the answer by the
 * clustering code.
 */
#include "json/entry.h"
#include "meetings/speaker_clustering/clustering.h"
#include "pelko_core.h"

namespace pelko::meetings {
namespace {

using json::Keys;
using json::Value;

// Elements that cannot be read are passed over; non-numbers inside a vector are dropped.
std::vector<SpeakerEmbedding> read_speaker_embeddings(const Value& elements) {
  std::vector<SpeakerEmbedding> embeddings;
  for (const auto& element : elements) {
    if (!element.is_object()) continue;
    const auto line_id = element.find("lineID");
    const auto seconds = element.find("seconds");
    const auto vector = element.find("vector");
    if (line_id == element.end() || !line_id->is_string() || seconds == element.end() || !seconds->is_number() ||
        vector == element.end() || !vector->is_array()) {
      continue;
    }
    SpeakerEmbedding embedding{line_id->get<std::string>(), seconds->get<double>(), {}};
    embedding.vector.reserve(vector->size());
    for (const auto& component : *vector) {
      // Dropping a component shortens the vector: 512 entries with one null leave 511, and
      // group_speakers then ignores the embedding because its length is not embedding_dimension.
      if (component.is_number()) embedding.vector.push_back(component.get<double>());
    }
    embeddings.push_back(std::move(embedding));
  }
  return embeddings;
}

Value limits_answer() {
  return {{"embeddingDimension", embedding_dimension},
          {"minimumClusterSeconds", minimum_cluster_seconds},
          {"minimumPhraseSeconds", minimum_phrase_seconds},
          {"threshold", cluster_threshold}};
}

Value speakers_answer(const Keys& keys) {
  const auto* embeddings = keys.find("embeddings");
  // Only a missing or non-array "embeddings" is refused. An empty array, or one whose elements are
  // all unreadable, still gets an answer, with no labels and a speakerCount of 0.
  if (embeddings == nullptr || !embeddings->is_array()) throw json::Refused{};
  return speaker_groups_answer(group_speakers(read_speaker_embeddings(*embeddings)));
}

}  // namespace
}  // namespace pelko::meetings

extern "C" {

char* pelko_meeting_speaker_limits(const char*) {
  return pelko::json::answer_constant(pelko::meetings::limits_answer);
}

char* pelko_meeting_speakers(const char* request) {
  return pelko::json::answer_keys(request, pelko::meetings::speakers_answer);
}

}
