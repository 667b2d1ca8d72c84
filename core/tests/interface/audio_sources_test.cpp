/*
 * Checks, as exact JSON text, how microphone and application lists are filtered and sorted, and
 * which picker rows are marked as checked. The two list tests go through entry points by way of
 * call, where a refused request gives an answer that tests as false. The row test calls
 * source_picker::picker_rows directly, so there a refusal arrives as a thrown json::Refused.
 * Because answers are compared as text, the order of keys inside each object counts as well as the
 * order of the items.
 */
#include <gtest/gtest.h>

#include "entry_call.h"
#include "interface/source_picker/rows.h"
#include "json/keys.h"

namespace pelko::testing {
namespace {

// The prefix is matched with its case: "Virtual " removes "Virtual Cable" but keeps "virtual mix".
// A prefix that is empty or not text removes nothing. Byte order puts "B" (0x42) before "a"
// (0x61), and "a" before "ab".
TEST(AudioSourceMicrophones, LeavesOutOwnDevicesAndSortsByBytes) {
  struct Case {
    const char* request;
    const char* answer;
  };
  const Case cases[] = {
      {R"({"devices":[{"name":"Virtual Cable"},{"name":"Headset"},{"name":"virtual mix"}],"ownPrefix":"Virtual "})",
       R"({"devices":[{"name":"Headset"},{"name":"virtual mix"}]})"},
      {R"({"devices":[{"name":"Virtual Cable"},{"name":"Headset"}],"ownPrefix":""})",
       R"({"devices":[{"name":"Headset"},{"name":"Virtual Cable"}]})"},
      {R"({"devices":[{"name":"Virtual Cable"},{"name":"Headset"}],"ownPrefix":7})",
       R"({"devices":[{"name":"Headset"},{"name":"Virtual Cable"}]})"},
      {R"({"devices":[{"name":"b"},{"name":"B"},{"name":"a"},{"name":"ab"}]})",
       R"({"devices":[{"name":"B"},{"name":"a"},{"name":"ab"},{"name":"b"}]})"},
      // Items without a text name sort as the empty name and are never left out; equal names keep
      // their order.
      {R"({"devices":[{"name":"Mic","id":3,"index":0},{"index":1},{"name":"Mic","index":2},5],"ownPrefix":"M"})",
       R"({"devices":[{"index":1},5]})"},
      {R"({"devices":[{"name":"Mic","id":3,"index":0},{"index":1},{"name":"Mic","index":2},5]})",
       R"({"devices":[{"index":1},5,{"id":3,"index":0,"name":"Mic"},{"index":2,"name":"Mic"}]})"},
      {R"({"devices":null})", R"({"devices":[]})"},
      {R"({})", R"({"devices":[]})"},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_audio_source_list_microphones, c.request), c.answer) << c.request;
  // A null or absent list is answered with an empty one, but a list of another type, or a request
  // that is not an object, is refused.
  for (const char* request : {R"({"devices":{}})", R"({"devices":"Mic"})", "[]"}) {
    EXPECT_FALSE(call(pelko_audio_source_list_microphones, request)) << request;
  }
}

TEST(AudioSourceApplications, PutsSoundingOnesFirstThenSortsLowerCased) {
  struct Case {
    const char* request;
    const char* answer;
  };
  // Only a true isPlaying puts an item in the first group; the text "yes" does not. Within a group
  // "alpha" precedes "Beta", which plain byte order would reverse, and names differing only in
  // case keep their incoming order. Nameless items lead their own group.
  const Case cases[] = {
      {R"({"applications":[{"name":"Alpha"},{"name":"viewer","isPlaying":true}]})",
       R"({"applications":[{"isPlaying":true,"name":"viewer"},{"name":"Alpha"}]})"},
      {R"({"applications":[{"name":"Beta"},{"name":"alpha"}]})",
       R"({"applications":[{"name":"alpha"},{"name":"Beta"}]})"},
      {R"({"applications":[{"name":"Player","n":1},{"name":"player","n":2},{"name":"PLAYER","n":3}]})",
       R"({"applications":[{"n":1,"name":"Player"},{"n":2,"name":"player"},{"n":3,"name":"PLAYER"}]})"},
      {R"({"applications":[{"name":"b","isPlaying":true},{"isPlaying":true},{"name":"a","isPlaying":"yes"},[]]})",
       R"({"applications":[{"isPlaying":true},{"isPlaying":true,"name":"b"},[],{"isPlaying":"yes","name":"a"}]})"},
      {R"({"applications":null})", R"({"applications":[]})"},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_audio_source_list_applications, c.request), c.answer) << c.request;
  EXPECT_FALSE(call(pelko_audio_source_list_applications, R"({"applications":1})"));
}

TEST(SourcePickerRows, ChecksTheMeetingPickOrTheSelectedSourceOfTheListsKind) {
  const auto request = json::parse(
      R"({"microphones":[{"id":"m1"},{"id":"m2"},{"name":"no id"},{"id":7}],"applications":[{"id":"m1"}]})").value();
  // The id m1 occurs in both lists, so the kind has to be compared too.
  const source_picker::SelectedSource selected{"microphone", "m1"};
  // Gives one mark per row, x for checked and a dot for unchecked, and expects each row to be
  // enabled on the way.
  const auto checked = [](const json::Value& rows) {
    std::string marks;
    for (const auto& row : rows) {
      EXPECT_TRUE(row.at("enabled").get<bool>());
      marks += row.at("checked").get<bool>() ? 'x' : '.';
    }
    return marks;
  };
  // For "meeting" the last argument decides, so m2 is marked although m1 is selected; for
  // "subtitles" below, the selected source decides.
  EXPECT_EQ(checked(source_picker::picker_rows(request, "microphones", "microphone", "meeting", selected, "m2")),
            ".x..");
  EXPECT_EQ(checked(source_picker::picker_rows(request, "microphones", "microphone", "subtitles", selected, "m2")),
            "x...");
  EXPECT_EQ(checked(source_picker::picker_rows(request, "applications", "application", "subtitles", selected, {})),
            ".");
  // A row carries its item unchanged under "source", even when the item has no id.
  EXPECT_EQ(source_picker::picker_rows(request, "microphones", "microphone", "x", {}, {})[2].at("source"),
            json::parse(R"({"name":"no id"})").value());
  EXPECT_THROW(source_picker::picker_rows(json::parse(R"({"microphones":{}})").value(), "microphones", "microphone",
                                          "meeting", selected, {}),
               json::Refused);
}

}  // namespace
}  // namespace pelko::testing
