/*
 * Parses a binary model file into named variables whose data are views into the file's bytes,
 * either mapped from disk or copied to the heap. Parsing is one forward pass in which reads are
 * checked against the remaining length, and the layout depends on the version number at the start.
 * The model shares ownership of the bytes, so a variable's view must not outlive it. Conversion to
 * float32 happens only on request and relies on the size checks made while parsing.
 */
#include "model_file.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelko::ct2 {
namespace {

constexpr uint32_t kNewestVersion = 6;
constexpr uint32_t kNewestTransformerRevision = 7;
constexpr size_t kMaxRank = 8;
// Bounds the alias chain, so that aliases pointing at each other end the search instead of looping
// for ever.
constexpr int kMaxAliasHops = 16;

size_t item_size(DataType type) {
  switch (type) {
    case DataType::Float32:
    case DataType::Int32:
      return 4;
    case DataType::Int16:
    case DataType::Float16:
    case DataType::BFloat16:
      return 2;
    case DataType::Int8:
      return 1;
  }
  return 0;
}

float half_to_float(uint16_t h) {
  const uint32_t sign = (h & 0x8000u) << 16;
  const uint32_t exponent = (h >> 10) & 0x1f;
  const uint32_t mantissa = h & 0x3ff;
  float magnitude;
  if (exponent == 0) {
    // Exponent 0 holds zero and the subnormals, which have no implicit leading bit: the value is
    // mantissa × 2^-24.
    magnitude = std::ldexp(static_cast<float>(mantissa), -24);
  } else if (exponent == 31) {
    magnitude = mantissa ? std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::infinity();
  } else {
    // The implicit bit makes the mantissa 1024 to 2047. For 0xC000 the exponent is 16 and the
    // mantissa 0, so 1024 × 2^-9 = 2, negated to -2.
    magnitude = std::ldexp(static_cast<float>(mantissa | 0x400), static_cast<int>(exponent) - 25);
  }
  return sign ? -magnitude : magnitude;
}

// Little-endian reads with the remaining length checked before every read.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  template <typename T>
  T number(const char* what) {
    T value;
    need(sizeof(T), what);
    // Fields follow each other without padding, so the address may be unaligned for T; memcpy
    // allows that where a cast pointer would not.
    std::memcpy(&value, bytes_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return value;
  }

  // The stored length counts the terminating zero: "ab" is stored with length 3, and two
  // characters are returned.
  std::string text(const char* what) {
    const auto length = number<uint16_t>(what);
    if (length == 0) throw std::runtime_error(std::string("model.bin: empty text for ") + what);
    need(length, what);
    std::string value(bytes_.substr(at_, length - 1));
    if (bytes_[at_ + length - 1] != '\0') throw std::runtime_error(std::string("model.bin: unterminated ") + what);
    at_ += length;
    return value;
  }

  std::string_view bytes(size_t count, const char* what) {
    need(count, what);
    const auto value = bytes_.substr(at_, count);
    at_ += count;
    return value;
  }

  bool at_end() const { return at_ == bytes_.size(); }

 private:
  void need(size_t count, const char* what) const {
    // at_ never passes the end, so the subtraction cannot wrap, whereas at_ + count could for a
    // huge count.
    if (bytes_.size() - at_ < count) throw std::runtime_error(std::string("model.bin: truncated at ") + what);
  }

  std::string_view bytes_;
  size_t at_ = 0;
};

// Versions before 4 store only the width of an element, so each width stands for one type; the
// other types cannot occur there.
DataType type_from_item_size(uint8_t size) {
  switch (size) {
    case 4:
      return DataType::Float32;
    case 2:
      return DataType::Int16;
    case 1:
      return DataType::Int8;
    default:
      throw std::runtime_error("model.bin: unsupported item size " + std::to_string(size));
  }
}

Variable read_variable(Reader& in, uint32_t version, const std::string& name) {
  Variable variable;
  const auto rank = in.number<uint8_t>("rank");
  if (rank > kMaxRank) throw std::runtime_error("model.bin: rank too high for " + name);
  // Starting at 1 makes a variable of rank 0 hold one element.
  size_t elements = 1;
  for (uint8_t i = 0; i < rank; ++i) {
    const size_t dim = in.number<uint32_t>("shape");
    // Dividing first keeps the product within 32 bits. For 65536 × 65536 the limit is 4294967295 /
    // 65536 = 65535, which 65536 exceeds, so it throws. A zero dimension skips the division and
    // makes the count 0.
    if (dim != 0 && elements > std::numeric_limits<uint32_t>::max() / dim)
      throw std::runtime_error("model.bin: shape too large for " + name);
    elements *= dim;
    variable.shape.push_back(dim);
  }
  size_t bytes;
  if (version >= 4) {
    const auto id = in.number<uint8_t>("type");
    // Checked before the cast, so that no value outside the enumeration reaches the switches on
    // the type.
    if (id > static_cast<uint8_t>(DataType::BFloat16))
      throw std::runtime_error("model.bin: unknown type " + std::to_string(id) + " for " + name);
    variable.type = static_cast<DataType>(id);
    bytes = in.number<uint32_t>("size");
  } else {
    variable.type = type_from_item_size(in.number<uint8_t>("item size"));
    const size_t count = in.number<uint32_t>("count");
    if (count != elements) throw std::runtime_error("invalid payload size for " + name);
    bytes = count * item_size(variable.type);
  }
  // Ties the payload to the shape: floats() reads by element index without looking at the length
  // of data.
  if (bytes != elements * item_size(variable.type)) throw std::runtime_error("invalid payload size for " + name);
  const auto payload = in.bytes(bytes, "payload");
  variable.data = {reinterpret_cast<const uint8_t*>(payload.data()), payload.size()};
  return variable;
}

}  // namespace

size_t Variable::elements() const {
  size_t count = 1;
  for (const size_t dim : shape) count *= dim;
  return count;
}

std::vector<float> Variable::to_floats() const {
  std::vector<float> out(elements());
  floats(0, out.size(), out.data());
  return out;
}

// The range is not checked: first + count must not exceed elements(), and out needs room for count
// values. For Int16 and first = 3, reading starts at byte 6.
void Variable::floats(size_t first, size_t count, float* out) const {
  static_assert(std::endian::native == std::endian::little, "the model file is little-endian");
  const uint8_t* p = data.data() + first * item_size(type);
  for (size_t i = 0; i < count; ++i) {
    switch (type) {
      case DataType::Float32:
        std::memcpy(&out[i], p + 4 * i, 4);
        break;
      case DataType::Int32: {
        int32_t v;
        std::memcpy(&v, p + 4 * i, 4);
        out[i] = static_cast<float>(v);
        break;
      }
      case DataType::Int16: {
        int16_t v;
        std::memcpy(&v, p + 2 * i, 2);
        out[i] = v;
        break;
      }
      case DataType::Int8:
        // The cast restores the sign: byte 0xFF becomes -1, not 255.
        out[i] = static_cast<int8_t>(p[i]);
        break;
      case DataType::Float16: {
        uint16_t v;
        std::memcpy(&v, p + 2 * i, 2);
        out[i] = half_to_float(v);
        break;
      }
      case DataType::BFloat16: {
        uint16_t v;
        std::memcpy(&v, p + 2 * i, 2);
        // A bfloat16 is the upper half of a float32: 0x3F80 becomes 0x3F800000, which is 1.
        const uint32_t bits = static_cast<uint32_t>(v) << 16;
        std::memcpy(&out[i], &bits, 4);
        break;
      }
    }
  }
}

double Variable::scalar() const {
  if (elements() != 1) throw std::runtime_error("model.bin: a flag is not a single value");
  // The value passes through float32, so an Int32 beyond 2^24 may be rounded. Any shape with one
  // element is accepted, [1] as well as rank 0.
  return to_floats()[0];
}

ModelFile ModelFile::read(const std::string& path) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) throw std::runtime_error("cannot open " + path);
  struct stat status {};
  const bool sized = ::fstat(descriptor, &status) == 0;
  const auto size = sized ? static_cast<size_t>(status.st_size) : 0;
  // An empty file cannot be mapped; it parses (and fails) as no bytes.
  void* address = size == 0 ? nullptr : ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, descriptor, 0);
  ::close(descriptor);
  // The descriptor is closed by now on every path, and the mapping does not need it. A failed
  // fstat also leaves size at 0, so it has to be told apart before the empty case below.
  if (!sized || address == MAP_FAILED) throw std::runtime_error("cannot read " + path);
  if (size == 0) return parse({});
  // The deleter unmaps the file when the last ModelFile sharing it goes away, or when parsing
  // throws.
  std::shared_ptr<const void> mapping(address, [size](const void* p) { ::munmap(const_cast<void*>(p), size); });
  return parse_kept(std::move(mapping), {static_cast<const char*>(address), size});
}

ModelFile ModelFile::parse(std::string_view bytes) {
  auto copy = std::make_shared<const std::string>(bytes);
  // The view points into the heap string, which stays where it is when the pointer to it is moved.
  const std::string_view kept = *copy;
  return parse_kept(std::move(copy), kept);
}

ModelFile ModelFile::parse_kept(std::shared_ptr<const void> storage, std::string_view bytes) {
  Reader in(bytes);
  ModelFile model;
  model.storage_ = std::move(storage);
  model.version_ = in.number<uint32_t>("version");
  if (model.version_ > kNewestVersion)
    throw std::runtime_error("model.bin: unsupported binary version " + std::to_string(model.version_));
  if (model.version_ >= 2) {
    model.spec_name_ = in.text("spec name");
    const auto revision = in.number<uint32_t>("spec revision");
    if (model.spec_name_ == "TransformerSpec" && revision > kNewestTransformerRevision)
      throw std::runtime_error("model.bin: unsupported revision " + std::to_string(revision));
  }
  const auto count = in.number<uint32_t>("variable count");
  for (uint32_t i = 0; i < count; ++i) {
    std::string name = in.text("variable name");
    Variable variable = read_variable(in, model.version_, name);
    // A repeated name replaces the earlier variable.
    model.variables_.insert_or_assign(std::move(name), std::move(variable));
  }
  if (model.version_ >= 3) {
    const auto aliases = in.number<uint32_t>("alias count");
    for (uint32_t i = 0; i < aliases; ++i) {
      std::string alias = in.text("alias");
      std::string target = in.text("alias target");
      // Quantised weights keep their scale under the weight's name plus "_scale", so an alias "a"
      // for "b" also leads "a_scale" to "b_scale". The entry is made even if no such variable
      // exists; find() then returns null. It must come before the next line, which moves both
      // strings away.
      model.aliases_.insert_or_assign(alias + "_scale", target + "_scale");
      model.aliases_.insert_or_assign(std::move(alias), std::move(target));
    }
  }
  if (!in.at_end()) throw std::runtime_error("model.bin: unexpected bytes after the aliases");
  return model;
}

// A variable takes precedence over an alias of the same name. Up to 16 aliases are followed; a
// longer chain or a cycle gives null, just as an unknown name does.
const Variable* ModelFile::find(const std::string& name) const {
  std::string current = name;
  for (int hop = 0; hop <= kMaxAliasHops; ++hop) {
    if (const auto it = variables_.find(current); it != variables_.end()) return &it->second;
    const auto alias = aliases_.find(current);
    if (alias == aliases_.end()) return nullptr;
    current = alias->second;
  }
  return nullptr;
}

const Variable& ModelFile::get(const std::string& name) const {
  const Variable* variable = find(name);
  if (variable == nullptr) throw std::runtime_error("model.bin: missing variable " + name);
  return *variable;
}

// In no particular order, and including the derived "_scale" aliases, so a listed name may have no
// variable behind it and get() can throw for it.
std::vector<std::string> ModelFile::names() const {
  std::vector<std::string> out;
  for (const auto& [name, variable] : variables_) out.push_back(name);
  for (const auto& [alias, target] : aliases_) out.push_back(alias);
  return out;
}

}  // namespace pelko::ct2
