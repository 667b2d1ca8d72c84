#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelko::bug_report {

// The outcome of an uploaded report from the service's status, error code and invalid fields.
std::string_view report_outcome(std::uint64_t status, std::string_view error, const std::vector<std::string>& fields);

}  // namespace pelko::bug_report
