#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pelko::ct2 {

enum class DataType : uint8_t { Float32 = 0, Int8 = 1, Int16 = 2, Int32 = 3, Float16 = 4, BFloat16 = 5 };

// One stored variable: its row-major shape, element type and raw little-endian bytes (a view
// into the model file's bytes, alive as long as the ModelFile).
struct Variable {
  std::vector<size_t> shape;
  DataType type = DataType::Float32;
  std::span<const uint8_t> data;

  size_t elements() const;
  // The elements as float32, whatever their stored type (int8 and int16 as their plain values).
  std::vector<float> to_floats() const;
  // Elements [first, first + count) the same way, into `out`.
  void floats(size_t first, size_t count, float* out) const;
  // The value of a rank-0 variable (flags and attributes are stored with various types).
  double scalar() const;
};

// The contents of a "model.bin": variables by name, aliases resolved. Throws std::runtime_error
// with a readable message on a file that is truncated, inconsistent or of a newer version.
class ModelFile {
 public:
  // Maps the file: the variables are read in place, without copies.
  static ModelFile read(const std::string& path);
  // Keeps a copy of the bytes.
  static ModelFile parse(std::string_view bytes);

  uint32_t version() const { return version_; }
  const std::string& spec_name() const { return spec_name_; }
  // The variable of that name, following aliases; null when there is none.
  const Variable* find(const std::string& name) const;
  // As find, but a missing variable throws.
  const Variable& get(const std::string& name) const;
  std::vector<std::string> names() const;

 private:
  static ModelFile parse_kept(std::shared_ptr<const void> storage, std::string_view bytes);

  std::shared_ptr<const void> storage_;  // the bytes the variables view
  uint32_t version_ = 0;
  std::string spec_name_;
  std::unordered_map<std::string, Variable> variables_;
  std::unordered_map<std::string, std::string> aliases_;
};

}  // namespace pelko::ct2
