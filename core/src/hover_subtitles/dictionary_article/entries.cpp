/*
 * Answers a JSON request for one article with its parsed entry and, beside it, the headword to
 * look up.
 */
#include "hover_subtitles/dictionary_article/article.h"
#include "json/entry.h"
#include "json/optional.h"
#include "pelko_core.h"

namespace pelko::dictionary_article {
namespace {

using json::Keys;
using json::Value;

Value article_answer(const Keys& keys) {
  const ArticleEntry entry = parse_dictionary_article(keys.required<json::Text>("article"));
  // The optional fields go through or_null, so their keys are present even when the article had no
  // such part. The headword is derived from the entry's word, so it can be null while "word" is
  // not.
  return {{"entry",
           {{"extra", entry.extra},
            {"partOfSpeech", json::or_null(entry.part_of_speech)},
            {"pronunciation", json::or_null(entry.pronunciation)},
            {"senses", entry.senses},
            {"word", entry.word}}},
          {"headword", json::or_null(headword(entry))}};
}

}  // namespace
}  // namespace pelko::dictionary_article

extern "C" char* pelko_dictionary_article(const char* request) {
  return pelko::json::answer_keys(request, pelko::dictionary_article::article_answer);
}
