/*
 * Pins down the texts and small layout decisions behind several parts of the interface: a credit
 * cut into title, lines and footnote, whether a footer tagline fits, elapsed time in three shapes,
 * and the addresses of named pages. Each test sends a JSON request through an entry point and
 * compares the answer, mostly as exact text. A request that cannot be used gives an answer that
 * tests as false, which differs from an answer holding empty values.
 */
#include <gtest/gtest.h>

#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

// Builds the request with the JSON writer instead of joining strings, so line feeds and quotes in
// the markdown are escaped correctly.
std::optional<std::string> layout(const std::string& markdown) {
  return call(pelko_credit_layout, json::write(json::Value{{"markdown", markdown}}));
}

// Surrounding white space goes, and the bold opening becomes the title without its asterisks and
// full stop. The rest is cut at full stops followed by a space and a capital or a bracket, so
// "0.6B" stays whole. Lines lose their closing full stop, while the footnote keeps it.
TEST(CreditLayout, CutsACreditIntoTitleLinesAndFootnote) {
  EXPECT_EQ(layout("  **Speech recognition.** Parakeet TDT 0.6B v3, created by NVIDIA Corporation. Licensed under "
                   "[CC BY 4.0](https://c). Modified by k2-fsa (sherpa-onnx): converted to ONNX and quantized to int8. "
                   "Original: [h/t](https://h/t). Converted snapshot: [snap](https://s). This project is not affiliated "
                   "with or endorsed by NVIDIA Corporation or k2-fsa.\n"),
            R"({"footnote":"This project is not affiliated with or endorsed by NVIDIA Corporation or k2-fsa.","lines":[)"
            R"({"kind":"plain","text":"Parakeet TDT 0.6B v3, created by NVIDIA Corporation"},)"
            R"j({"kind":"plain","text":"Licensed under [CC BY 4.0](https://c)"},)j"
            R"j({"kind":"labeled","label":"Modified by k2-fsa (sherpa-onnx)","value":"converted to ONNX and quantized to int8"},)j"
            R"j({"kind":"labeled","label":"Original","value":"[h/t](https://h/t)"},)j"
            R"j({"kind":"labeled","label":"Converted snapshot","value":"[snap](https://s)"}],"title":"Speech recognition"})j");
  // The same rules hold for Cyrillic: a capital of that script starts a new sentence, and the
  // Russian wording for "not affiliated" is recognised as a footnote.
  EXPECT_EQ(layout("**\u0420\u0430\u0441\u043f\u043e\u0437\u043d\u0430\u0432\u0430\u043d\u0438\u0435.** \u041c\u043e\u0434\u0435\u043b\u044c. "
                   "\u041f\u0440\u043e\u0435\u043a\u0442 \u043d\u0435 \u0430\u0444\u0444\u0438\u043b\u0438\u0440\u043e\u0432\u0430\u043d."),
            "{\"footnote\":\"\u041f\u0440\u043e\u0435\u043a\u0442 \u043d\u0435 \u0430\u0444\u0444\u0438\u043b\u0438\u0440\u043e\u0432\u0430\u043d.\","
            "\"lines\":[{\"kind\":\"plain\",\"text\":\"\u041c\u043e\u0434\u0435\u043b\u044c\"}],"
            "\"title\":\"\u0420\u0430\u0441\u043f\u043e\u0437\u043d\u0430\u0432\u0430\u043d\u0438\u0435\"}");
}

TEST(CreditLayout, EdgeCases) {
  struct Case {
    const char* markdown;
    const char* answer;
  };
  // An unclosed bold opening gives no title and keeps its asterisks in the first line. One closing
  // full stop is removed, so "stops..." keeps two, and a lone "." still gives a line with empty
  // text, whereas empty markdown gives no lines. A label needs more than one letter, a space after
  // its colon and a value; a link before the colon also leaves the line plain.
  const Case cases[] = {
      {"", R"({"footnote":null,"lines":[],"title":""})"},
      {"**Title** Body", R"({"footnote":null,"lines":[{"kind":"plain","text":"Body"}],"title":"Title"})"},
      {"**Open. Body", R"({"footnote":null,"lines":[{"kind":"plain","text":"**Open"},{"kind":"plain","text":"Body"}],"title":""})"},
      // Only the last sentence can be the footnote.
      {"Not affiliated. Last one.",
       R"({"footnote":null,"lines":[{"kind":"plain","text":"Not affiliated"},{"kind":"plain","text":"Last one"}],"title":""})"},
      // No break before a digit, a small letter or the end.
      {"Version 0.6B is it. Next e.g. not a break. [Link](x).",
       R"j({"footnote":null,"lines":[{"kind":"plain","text":"Version 0.6B is it"},{"kind":"plain","text":"Next e.g. not a break"},{"kind":"plain","text":"[Link](x)"}],"title":""})j"},
      {"A. \u00c9cole.", R"({"footnote":null,"lines":[{"kind":"plain","text":"A"},{"kind":"plain","text":"École"}],"title":""})"},
      {"Many stops...", R"({"footnote":null,"lines":[{"kind":"plain","text":"Many stops.."}],"title":""})"},
      {".", R"({"footnote":null,"lines":[{"kind":"plain","text":""}],"title":""})"},
      {"Word: value. X: one letter. Word:tight. Ends with colon: . Link [a](https://x): y.",
       R"({"footnote":null,"lines":[{"kind":"labeled","label":"Word","value":"value"},{"kind":"plain","text":"X: one letter"},)"
       R"({"kind":"plain","text":"Word:tight"},{"kind":"plain","text":"Ends with colon:"},{"kind":"plain","text":"Link [a](https://x): y"}],"title":""})"},
  };
  for (const auto& c : cases) EXPECT_EQ(layout(c.markdown), c.answer) << c.markdown;
  // The longest accepted label has 48 letters; the same text with a 49th letter stays a plain
  // line.
  const std::string label48(48, 'L');
  EXPECT_EQ(layout(label48 + ": v"),
            R"({"footnote":null,"lines":[{"kind":"labeled","label":")" + label48 + R"(","value":"v"}],"title":""})");
  EXPECT_EQ(layout(label48 + "L: v"), R"({"footnote":null,"lines":[{"kind":"plain","text":")" + label48 + R"(L: v"}],"title":""})");
  // Markdown that is null or absent is refused, unlike the empty text above, which is answered.
  EXPECT_FALSE(call(pelko_credit_layout, R"({"markdown":null})"));
  EXPECT_FALSE(call(pelko_credit_layout, R"({})"));
}

// The widths and the padding are added once each: 100 + 50 + 10 = 160 fits into exactly 160, but
// not into 159.9.
TEST(BrandFooterTagline, ExpandsWhenEverythingFits) {
  EXPECT_EQ(call(pelko_brand_footer_tagline, R"({"expandedLockupWidth":100,"ownerLinkWidth":50,"padding":10,"availableWidth":160})"),
            R"({"isExpanded":true})");
  EXPECT_EQ(call(pelko_brand_footer_tagline, R"({"expandedLockupWidth":100,"ownerLinkWidth":50,"padding":10,"availableWidth":159.9})"),
            R"({"isExpanded":false})");
  // Padding given as text or left out is refused and not taken as zero.
  EXPECT_FALSE(call(pelko_brand_footer_tagline, R"({"expandedLockupWidth":100,"ownerLinkWidth":50,"padding":"10","availableWidth":160})"));
  EXPECT_FALSE(call(pelko_brand_footer_tagline, R"({"expandedLockupWidth":100,"ownerLinkWidth":50,"availableWidth":160})"));
}

TEST(ElapsedText, FormatsEachShape) {
  struct Case {
    long long seconds;
    const char* padded;
    const char* compact;
    const char* timestamp;
  };
  // Hours never roll over into days: 90061 seconds are 25 hours, 1 minute and 1 second. Below an
  // hour, padded writes two digits for the minutes and compact as few as needed, while timestamp
  // always has an hour part of at least two digits. Negative seconds read as zero.
  const Case cases[] = {
      {-5, "00:00", "0:00", "00:00:00"},          {0, "00:00", "0:00", "00:00:00"},
      {5, "00:05", "0:05", "00:00:05"},           {65, "01:05", "1:05", "00:01:05"},
      {600, "10:00", "10:00", "00:10:00"},        {3599, "59:59", "59:59", "00:59:59"},
      {3600, "1:00:00", "1:00:00", "01:00:00"},   {3725, "1:02:05", "1:02:05", "01:02:05"},
      {90061, "25:01:01", "25:01:01", "25:01:01"}, {360000, "100:00:00", "100:00:00", "100:00:00"},
  };
  for (const auto& c : cases) {
    const std::string seconds = R"({"seconds":)" + std::to_string(c.seconds);
    // The text in seconds is an object left open, and each fragment here closes it. A missing or
    // null shape gives the padded form.
    for (const auto& [shape, text] : {std::pair{R"(,"shape":"padded"})", c.padded}, std::pair{"}", c.padded},
                                      std::pair{R"(,"shape":null})", c.padded},
                                      std::pair{R"(,"shape":"compact"})", c.compact},
                                      std::pair{R"(,"shape":"timestamp"})", c.timestamp}}) {
      EXPECT_EQ(call(pelko_elapsed_text, seconds + shape), std::string(R"({"text":")") + text + "\"}") << seconds + shape;
    }
  }
  // The smallest 64-bit integer has no positive counterpart, so negating it would overflow; it
  // must read as zero like other negative values.
  EXPECT_EQ(call(pelko_elapsed_text, R"({"seconds":-9223372036854775808,"shape":"compact"})"), R"({"text":"0:00"})");
  // Seconds must be written as an integer that fits 64 bits, so 61.0 is refused although it is
  // whole. Shape names are matched with their case.
  for (const char* request : {R"({"seconds":61.0})", R"({"seconds":12.5})", R"({"seconds":9223372036854775808})",
                              R"({"seconds":"61"})", R"({})", R"({"seconds":61,"shape":"Padded"})",
                              R"({"seconds":61,"shape":1})"}) {
    EXPECT_FALSE(call(pelko_elapsed_text, request)) << request;
  }
  EXPECT_EQ(call(pelko_elapsed_shapes, nullptr), R"({"shapes":["compact","padded","timestamp"]})");
}

TEST(SitePage, AddressesTheNamedPages) {
  // Turns a refused name into the text "null", so that unknown names can be compared like
  // addresses.
  const auto url = [](const char* name) {
    const auto answer = call(pelko_site_page, std::string(R"({"name":")") + name + "\"}");
    return answer ? json::parse(*answer)->at("url").get<std::string>() : std::string("null");
  };
  EXPECT_TRUE(url("signUp").starts_with("https://"));
  EXPECT_TRUE(url("signUp").ends_with("/auth/signup"));
  // "/auth/signup" has 12 characters; cutting them off leaves the common base, so both pages must
  // share it without the test naming the host.
  EXPECT_EQ(url("forgotPassword"), url("signUp").substr(0, url("signUp").size() - 12) + "/auth/forgot-password");
  EXPECT_TRUE(url("owner").ends_with("/?utm_source=pelkovox-app&utm_medium=app&utm_campaign=about"));
  for (const char* name : {"signup", "Owner", ""}) EXPECT_EQ(url(name), "null") << name;
  EXPECT_FALSE(call(pelko_site_page, R"({"name":1})"));
}

}  // namespace
}  // namespace pelko::testing
