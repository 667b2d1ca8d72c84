/*
 * Finds the wizard's position from a saved step and filters the answers of the about step. For the
 * answers, given_texts gathers the texts under a question's key and answer_of keeps those that are
 * among its options. A question left without a valid answer is omitted from the result.
 */
#include "interface/onboarding/steps.h"

#include <algorithm>
#include <vector>

namespace pelko::onboarding {
namespace {

constexpr std::string_view purposes[] = {"messages", "english", "meetings", "lectures", "subtitles", "prompts", "other"};
constexpr std::string_view occupations[] = {"engineering", "lead", "sales_support", "content", "student", "other"};
constexpr std::string_view sources[] = {"google_ads", "youtube", "search", "referral", "social", "other"};

constexpr AboutQuestion questions[] = {
    {"purposes", true, purposes},
    {"occupation", false, occupations},
    {"source", false, sources},
};

template <class List>
bool contains(const List& list, std::string_view text) {
  return std::find(std::begin(list), std::end(list), text) != std::end(list);
}

// The texts given for a question: a text is a list of one, an array gives its text elements.
std::vector<std::string_view> given_texts(const json::Value& value) {
  // The views point into the strings of the JSON value, so they must not outlive it.
  std::vector<std::string_view> texts;
  if (value.is_string()) texts.emplace_back(value.get_ref<const std::string&>());
  if (value.is_array()) {
    for (const auto& element : value) {
      if (element.is_string()) texts.emplace_back(element.get_ref<const std::string&>());
    }
  }
  return texts;
}

// For the purposes, the texts "other", "english", "english" give ["english", "other"]. A question
// with a single answer takes the first given text that is one of its options, so there the
// caller's order decides.
std::optional<json::Value> answer_of(const AboutQuestion& question, const std::vector<std::string_view>& given) {
  if (question.multiple) {
    // In option order and without repeats, whatever the order of the choices.
    json::Value chosen = json::Value::array();
    for (const auto option : question.options) {
      if (contains(given, option)) chosen.push_back(option);
    }
    // An empty result, unlike an empty array, makes about_answers leave the question out, which
    // lets it return null when nothing was answered.
    if (chosen.empty()) return std::nullopt;
    return chosen;
  }
  for (const auto text : given) {
    if (contains(question.options, text)) return json::Value(text);
  }
  return std::nullopt;
}

}  // namespace

std::span<const AboutQuestion> about_questions() { return questions; }

Progress progress(const std::optional<std::string>& raw_current_step) {
  const auto* found = raw_current_step ? std::find(steps.begin(), steps.end(), *raw_current_step) : steps.end();
  const auto* current = found != steps.end() ? found : steps.begin();
  // `current` points at a real step even for an unknown saved one, so the increment reaches at
  // most the end, which marks the last step as having no next.
  const auto* next = current + 1;
  return {*current, next != steps.end() ? std::optional(*next) : std::nullopt, !contains(unskippable_steps, *current)};
}

json::Value about_answers(const json::Keys& request) {
  json::Value answers = json::Value::object();
  for (const auto& question : questions) {
    const json::Value* found = request.find(question.key);
    if (found == nullptr) continue;
    if (auto answer = answer_of(question, given_texts(*found))) answers[std::string(question.key)] = std::move(*answer);
  }
  return answers.empty() ? json::Value(nullptr) : answers;
}

}  // namespace pelko::onboarding
