#pragma once

#include <nlohmann/json.hpp>

#include <optional>

// A window rectangle.
struct Frame {
  double X = 0;
  double Y = 0;
  double Width = 0;
  double Height = 0;

  bool operator==(const Frame&) const = default;

  // Keys in the order the core reads them: x, y, width, height.
  nlohmann::ordered_json ToJson() const;
  // No frame unless the node is an object of four finite numbers with a positive size.
  static std::optional<Frame> FromJson(const nlohmann::json& node);
};
