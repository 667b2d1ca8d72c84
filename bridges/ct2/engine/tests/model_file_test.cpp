// The model file reader on files written here byte by byte: every binary version's layout,
// aliases, and damaged files that must give an error, never a crash.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "layers.h"
#include "model_file.h"

namespace {

using pelko::ct2::DataType;
using pelko::ct2::ModelFile;

// Writes the little-endian layout of one model file version.
class Writer {
 public:
  // The header depends on the version: version 1 has the number alone, later ones add a spec name
  // and a revision. The caller must write the variable count next.
  explicit Writer(uint32_t version) : version_(version) {
    number<uint32_t>(version);
    if (version >= 2) {
      text("TransformerSpec");
      number<uint32_t>(7);
    }
  }

  template <typename T>
  Writer& number(T value) {
    // Copies the value's bytes as they lie in memory, so the output is little-endian on a
    // little-endian host.
    const auto* p = reinterpret_cast<const char*>(&value);
    bytes.append(p, sizeof(T));
    return *this;
  }

  Writer& text(const std::string& value) {
    // The length counts the closing NUL: "a/weight" is written as 9, eight characters and a zero
    // byte.
    number<uint16_t>(static_cast<uint16_t>(value.size() + 1));
    bytes.append(value).push_back('\0');
    return *this;
  }

  // A float32 variable of the given shape holding 0, 1, 2, ...
  Writer& floats(const std::string& name, const std::vector<uint32_t>& shape) {
    text(name);
    number<uint8_t>(static_cast<uint8_t>(shape.size()));
    // Starting from 1 gives an empty shape one value, so a scalar holds just 0.
    uint32_t count = 1;
    for (const uint32_t dim : shape) {
      number(dim);
      count *= dim;
    }
    // From version 4 on, a type number and the size in bytes precede the values; before that, the
    // size of one item and the number of items. A {2, 3} shape gives 0 and 24, or 4 and 6.
    if (version_ >= 4) {
      number<uint8_t>(0).number<uint32_t>(count * 4);
    } else {
      number<uint8_t>(4).number<uint32_t>(count);
    }
    for (uint32_t i = 0; i < count; ++i) number(static_cast<float>(i));
    return *this;
  }

  std::string bytes;

 private:
  uint32_t version_;
};

// Aliases are written as the new name, then its target, and exist from version 3 on. Here d leads
// to c and c to a, so finding d takes two steps.
std::string two_variables(uint32_t version) {
  Writer w(version);
  w.number<uint32_t>(2).floats("a/weight", {2, 3}).floats("b/flag", {});
  if (version >= 3) w.number<uint32_t>(2).text("c/weight").text("a/weight").text("d/weight").text("c/weight");
  return w.bytes;
}

TEST(ModelFile, ReadsEveryVersionAndResolvesAliasChains) {
  for (const uint32_t version : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE(version);
    const ModelFile model = ModelFile::parse(two_variables(version));
    const auto& weight = model.get("a/weight");
    EXPECT_EQ(weight.shape, (std::vector<size_t>{2, 3}));
    EXPECT_EQ(weight.to_floats(), (std::vector<float>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(model.get("b/flag").scalar(), 0.0);
    // Compares addresses: an alias must give the very same variable, not an equal copy.
    EXPECT_EQ(model.find("d/weight"), version >= 3 ? &weight : nullptr);
  }
}

// The mapped file reads as its bytes do; a missing or empty file is an error.
TEST(ModelFile, ReadsAFileInPlace) {
  const auto folder = std::filesystem::temp_directory_path() / ("pelko_ct2_model_file_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "model.bin", std::ios::binary) << two_variables(6);
  std::ofstream(folder / "empty.bin", std::ios::binary).flush();
  {
    // The inner scope destroys the model, and whatever it holds of the file, before the folder is
    // removed.
    const ModelFile model = ModelFile::read((folder / "model.bin").string());
    EXPECT_EQ(model.get("c/weight").to_floats(), (std::vector<float>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(model.get("b/flag").scalar(), 0.0);
  }
  EXPECT_THROW(ModelFile::read((folder / "empty.bin").string()), std::runtime_error);
  EXPECT_THROW(ModelFile::read((folder / "missing.bin").string()), std::runtime_error);
  std::filesystem::remove_all(folder);
}

// A weight reached under several names (a tied embedding and projection) is read once; its
// float32 form for another use is a separate matrix.
TEST(ModelFile, TiedWeightsAreReadOnce) {
  const ModelFile model = ModelFile::parse(two_variables(6));
  pelko::ct2::Compute compute;
  compute.int8 = true;
  pelko::ct2::MatrixReader reader(model, compute);
  const auto weight = reader.read("a/weight");
  EXPECT_EQ(reader.read("c/weight"), weight);
  EXPECT_EQ(reader.read("d/weight"), weight);
  // Row 0 is scaled by 127/2 = 63.5, so 1 becomes 63.5 and rounds to the even 64. Row 1 is scaled
  // by 127/5 = 25.4, giving 76.2, 101.6 and 127.
  EXPECT_EQ(std::vector<int8_t>(weight->q.begin(), weight->q.end()), (std::vector<int8_t>{0, 64, 127, 76, 102, 127}));  // rows 0 1 2 and 3 4 5 at 127 / max
  // Each row's sum of quantised weights: 0 + 64 + 127 and 76 + 102 + 127.
  EXPECT_EQ(weight->sums, (std::vector<int32_t>{191, 305}));
  EXPECT_TRUE(weight->int8 && weight->floats.rows() == 0);
  const auto floats = reader.read_floats("c/weight");
  EXPECT_NE(floats, weight);
  std::vector<float> rows(6);
  floats->row(0, rows.data());
  floats->row(1, rows.data() + 3);
  EXPECT_EQ(rows, (std::vector<float>{0, 1, 2, 3, 4, 5}));
}

// Only p/weight is listed as an alias; p/weight_scale must be found through it.
TEST(ModelFile, AnAliasAlsoNamesItsScale) {
  Writer w(6);
  w.number<uint32_t>(2).floats("e/weight", {1, 2}).floats("e/weight_scale", {1});
  w.number<uint32_t>(1).text("p/weight").text("e/weight");
  const ModelFile model = ModelFile::parse(w.bytes);
  EXPECT_EQ(model.find("p/weight_scale"), model.find("e/weight_scale"));
}

TEST(ModelFile, ConvertsStoredTypes) {
  Writer w(6);
  w.number<uint32_t>(3);
  // Fields in order: name, rank, dimensions, type, size in bytes, values. The size must agree with
  // the shape and type, here two one-byte values.
  w.text("i8").number<uint8_t>(1).number<uint32_t>(2).number<uint8_t>(1).number<uint32_t>(2);
  w.number<int8_t>(-3).number<int8_t>(127);
  w.text("f16").number<uint8_t>(1).number<uint32_t>(2).number<uint8_t>(4).number<uint32_t>(4);
  w.number<uint16_t>(0x3c00).number<uint16_t>(0xc100);  // 1.0, -2.5
  // Rank 0, so the type follows at once with no dimension between.
  w.text("bf16").number<uint8_t>(0).number<uint8_t>(5).number<uint32_t>(2).number<uint16_t>(0x4040);  // 3.0
  // The alias count is part of this version's layout even when it is zero.
  w.number<uint32_t>(0);
  const ModelFile model = ModelFile::parse(w.bytes);
  EXPECT_EQ(model.get("i8").to_floats(), (std::vector<float>{-3, 127}));
  EXPECT_EQ(model.get("f16").to_floats(), (std::vector<float>{1.0f, -2.5f}));
  EXPECT_EQ(model.get("bf16").scalar(), 3.0);
  EXPECT_EQ(model.get("i8").type, DataType::Int8);
}

TEST(ModelFile, EveryTruncationIsAnError) {
  const std::string whole = two_variables(6);
  // Covers cuts between whole fields too, such as one just before the alias count, where every
  // variable is complete.
  for (size_t length = 0; length < whole.size(); ++length)
    EXPECT_THROW(ModelFile::parse(std::string_view(whole).substr(0, length)), std::runtime_error) << length;
}

TEST(ModelFile, DamagedFilesAreErrors) {
  // Each case starts from a fresh valid file and changes one byte, so the error can only come from
  // that byte.
  auto with_byte = [](size_t at, uint8_t value) {
    std::string bytes = two_variables(6);
    bytes[at] = static_cast<char>(value);
    return bytes;
  };
  // Offsets into the first variable: 4 version + 18 spec name + 4 revision + 4 count = 30,
  // then a name of 2 + 9 bytes, the rank at 41, two dimensions, the type at 50, the size at 51.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"version 7", with_byte(0, 7)},
      {"revision 8", with_byte(22, 8)},
      {"rank 200", with_byte(41, 200)},
      {"unknown type", with_byte(50, 9)},
      {"payload size", with_byte(51, 20)},
      {"unterminated name", with_byte(40, 'x')},
      {"bytes after the aliases", two_variables(6) + "x"},
      {"huge shape", [] {
         // The dimensions multiply to 2^60, which is 0 in 32 bits. The five zero bytes read as
         // type 0 and size 0, so a product that wrapped would match the payload and pass.
         Writer w(6);
         w.number<uint32_t>(1).text("x").number<uint8_t>(3);
         w.number<uint32_t>(1u << 20).number<uint32_t>(1u << 20).number<uint32_t>(1u << 20);
         return w.bytes + std::string(5, '\0');
       }()},
  };
  for (const auto& [what, bytes] : cases) EXPECT_THROW(ModelFile::parse(bytes), std::runtime_error) << what;
  // get throws for an unknown name, where find returns null.
  EXPECT_THROW(ModelFile::parse(two_variables(6)).get("missing"), std::runtime_error);
}

TEST(ModelFile, AliasLoopsFindNothing) {
  Writer w(6);
  // No variables, and x and y name each other: the lookup has to give up rather than follow them
  // forever.
  w.number<uint32_t>(0).number<uint32_t>(2).text("x").text("y").text("y").text("x");
  EXPECT_EQ(ModelFile::parse(w.bytes).find("x"), nullptr);
}

}  // namespace
