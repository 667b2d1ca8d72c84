/*
 * Puts the demo catalog, its text search and the step to a neighboring id behind JSON entry
 * points. The search and the neighbor step work on what the request brings, not on the built-in
 * catalog: the caller sends the documents with their texts and gets ids back, and sends a list of
 * ids to move through it.
 */
#include <string>
#include <vector>

#include "interface/demo_catalog/catalog.h"
#include "interface/demo_catalog/search.h"
#include "json/entry.h"
#include "json/optional.h"
#include "pelko_core.h"

namespace pelko::demo_catalog {
namespace {

using json::Keys;
using json::Value;

Value catalog_answer() { return catalog(); }

// One document with a missing or non-text field refuses the whole search.
std::vector<Document> read_documents(const Keys& keys) {
  const auto list = keys.required<json::Records>("documents");
  std::vector<Document> documents;
  documents.reserve(list.size());
  for (const auto& element : list) {
    const Keys document(element);
    documents.push_back({document.required<json::Text>("id"), document.required<json::Text>("title"),
                         document.required<json::Text>("content")});
  }
  return documents;
}

Value search_answer(const Keys& keys) {
  const auto query = keys.required<json::Text>("query");
  // The ids found below are views into this vector, so it has to stay alive until the loop is
  // done.
  const auto documents = read_documents(keys);
  Value ids = Value::array();
  for (const auto id : search(query, documents)) ids.push_back(id);
  return {{"ids", std::move(ids)}};
}

Value neighbor_answer(const Keys& keys) {
  const auto ids = keys.required<json::TextList>("ids");
  const auto selected = keys.required<json::Text>("selectedID");
  const auto offset = keys.required<json::Signed>("offset");
  // Having no neighbor is an ordinary answer with a null id, not a refusal.
  return {{"id", json::or_null(neighbor(ids, selected, offset))}};
}

}  // namespace
}  // namespace pelko::demo_catalog

extern "C" {

char* pelko_demo_catalog(const char*) {
  return pelko::json::answer_constant(pelko::demo_catalog::catalog_answer);
}

char* pelko_demo_search(const char* request) {
  return pelko::json::answer_keys(request, pelko::demo_catalog::search_answer);
}

char* pelko_demo_neighbor(const char* request) {
  return pelko::json::answer_keys(request, pelko::demo_catalog::neighbor_answer);
}

}
