#pragma once

#include <string_view>

namespace pelko::downloads {

// "queued", "opening", "downloading" or "cancelling": a download under way or about to be.
bool is_active(std::string_view kind);

// "failed", "cancelled" or "notDownloaded": a download that may be started again. No kind both
// runs and offers a retry; any other kind ("ready", "extracting", unknown texts) does neither.
bool offers_retry(std::string_view kind);

}  // namespace pelko::downloads
