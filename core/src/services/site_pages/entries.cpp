#include "json/entry.h"
#include "pelko_core.h"

namespace pelko::site_pages {
namespace {

// The web-site pages the program can open, as a bare array.
json::Value site_pages_answer() { return {"signUp", "forgotPassword", "owner"}; }

}  // namespace
}  // namespace pelko::site_pages

extern "C" {

char* pelko_site_pages(const char*) { return pelko::json::answer_constant(pelko::site_pages::site_pages_answer); }

}
