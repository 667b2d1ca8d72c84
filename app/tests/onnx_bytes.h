#pragma once

// Small ONNX model files written in the protobuf wire format: a graph with typed inputs and
// outputs, metadata, and no nodes. Enough for the checks that read a model without running it.

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cstdint>
#include <initializer_list>
#include <utility>

namespace onnx_bytes {

inline QByteArray Varint(std::uint64_t value) {
  QByteArray bytes;
  do {
    bytes.append(char((value & 0x7F) | (value > 0x7F ? 0x80 : 0)));
    value >>= 7;
  } while (value != 0);
  return bytes;
}

inline QByteArray Number(int field, std::uint64_t value) { return Varint(std::uint64_t(field) << 3) + Varint(value); }
inline QByteArray Message(int field, const QByteArray& bytes) {
  return Varint((std::uint64_t(field) << 3) | 2) + Varint(std::uint64_t(bytes.size())) + bytes;
}

constexpr int Float = 1;
constexpr int Int64 = 7;

struct Value {
  const char* Name;
  int Type;
  int Rank;
};

inline QByteArray ValueInfo(const Value& value) {
  QByteArray shape;
  for (int dimension = 0; dimension < value.Rank; ++dimension) shape += Message(1, Number(1, 1));
  const QByteArray tensor = Number(1, std::uint64_t(value.Type)) + Message(2, shape);
  return Message(1, value.Name) + Message(2, Message(1, tensor));
}

// A model over the given inputs and outputs with the given metadata and a filler entry that takes
// it past the 1 KiB under which a model file counts as a torn download.
inline QByteArray Model(std::initializer_list<Value> inputs, std::initializer_list<Value> outputs,
                        std::initializer_list<std::pair<const char*, QByteArray>> metadata, char filler = 'x') {
  QByteArray graph = Message(2, "graph");
  for (const Value& input : inputs) graph += Message(11, ValueInfo(input));
  for (const Value& output : outputs) graph += Message(12, ValueInfo(output));
  QByteArray model = Number(1, 8) + Message(7, graph);
  for (const auto& [key, value] : metadata) model += Message(14, Message(1, key) + Message(2, value));
  return model + Message(14, Message(1, "filler") + Message(2, QByteArray(1100, filler)));
}

// The recogniser's three files of a transducer, by file name ("encoder…", "decoder…", "joiner…").
inline QByteArray TransducerFile(const QString& name, char filler = 'x') {
  if (name.startsWith(QStringLiteral("encoder"))) {
    return Model({{"x", Float, 3}, {"x_lens", Int64, 1}}, {{"encoder_out", Float, 3}, {"encoder_out_lens", Int64, 1}},
                 {{"model_type", "zipformer2"}}, filler);
  }
  if (name.startsWith(QStringLiteral("decoder"))) return Model({{"y", Int64, 2}}, {{"decoder_out", Float, 2}}, {}, filler);
  return Model({{"encoder_out", Float, 2}, {"decoder_out", Float, 2}}, {{"logit", Float, 2}}, {}, filler);
}

}  // namespace onnx_bytes
