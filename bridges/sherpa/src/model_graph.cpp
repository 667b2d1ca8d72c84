#include "model_graph.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelko::sherpa {

namespace {

// A stretch of bytes still to read.
struct Span {
  const uint8_t* At;
  const uint8_t* End;
};

bool read_varint(Span& span, uint64_t& value) {
  value = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    if (span.At == span.End) return false;
    const uint8_t byte = *span.At++;
    value |= uint64_t(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) return true;
  }
  return false;
}

struct Field {
  uint64_t Number = 0;
  uint64_t Wire = 0;
  uint64_t Value = 0;  // a varint's value
  Span Bytes{};        // a length-delimited field's bytes
};

// One field; false when it is malformed or runs past the end of what holds it.
bool read_field(Span& span, Field& field) {
  uint64_t tag = 0;
  if (!read_varint(span, tag)) return false;
  field.Number = tag >> 3;
  field.Wire = tag & 7;
  if (field.Number == 0 || field.Number > 0x1FFFFFFF) return false;
  const auto left = uint64_t(span.End - span.At);
  switch (field.Wire) {
    case 0:
      return read_varint(span, field.Value);
    case 1:
    case 5: {
      const uint64_t width = field.Wire == 1 ? 8 : 4;
      if (width > left) return false;
      span.At += width;
      return true;
    }
    case 2: {
      uint64_t length = 0;
      if (!read_varint(span, length) || length > uint64_t(span.End - span.At)) return false;
      field.Bytes = {span.At, span.At + length};
      span.At += length;
      return true;
    }
    default:
      return false;  // groups, which ONNX never uses, or no wire type at all
  }
}

// Hands every field of a message to `use`; false when a field is malformed or `use` refuses it.
template <class Use>
bool each_field(Span span, Use use) {
  Field field;
  while (span.At != span.End) {
    if (!read_field(span, field) || !use(field)) return false;
  }
  return true;
}

bool is_message(const Field& field, uint64_t number) { return field.Number == number && field.Wire == 2; }

std::string text_of(const Span& span) { return std::string(reinterpret_cast<const char*>(span.At), size_t(span.End - span.At)); }

// TensorShapeProto: one field 1 per dimension.
bool read_shape(Span span, int32_t& rank) {
  rank = 0;
  return each_field(span, [&](const Field& field) {
    if (is_message(field, 1)) ++rank;
    return true;
  });
}

// TypeProto.Tensor: the element type (1) and the shape (2).
bool read_tensor(Span span, GraphValue& value) {
  return each_field(span, [&](const Field& field) {
    if (field.Number == 1 && field.Wire == 0) value.ElementType = int32_t(field.Value);
    if (is_message(field, 2)) return read_shape(field.Bytes, value.Rank);
    return true;
  });
}

// ValueInfoProto: the name (1) and the type (2), whose tensor type is its field 1.
bool read_value(Span span, GraphValue& value) {
  return each_field(span, [&](const Field& field) {
    if (is_message(field, 1)) value.Name = text_of(field.Bytes);
    if (!is_message(field, 2)) return true;
    return each_field(field.Bytes, [&](const Field& type) { return !is_message(type, 1) || read_tensor(type.Bytes, value); });
  });
}

// GraphProto: the inputs (11) and outputs (12); nodes and weights are passed over.
bool read_graph(Span span, ModelGraph& graph) {
  return each_field(span, [&](const Field& field) {
    if (!is_message(field, 11) && !is_message(field, 12)) return true;
    GraphValue value;
    if (!read_value(field.Bytes, value)) return false;
    (field.Number == 11 ? graph.Inputs : graph.Outputs).push_back(std::move(value));
    return true;
  });
}

// StringStringEntryProto: the key (1) and the value (2).
bool read_entry(Span span, ModelGraph& graph) {
  std::string key;
  std::string value;
  const bool whole = each_field(span, [&](const Field& field) {
    if (is_message(field, 1)) key = text_of(field.Bytes);
    if (is_message(field, 2)) value = text_of(field.Bytes);
    return true;
  });
  graph.Metadata[key] = value;
  return whole;
}

bool is_float(const GraphValue& value) { return value.ElementType == 1; }
bool is_integer(const GraphValue& value) { return value.ElementType == 6 || value.ElementType == 7; }

const GraphValue* named(const std::vector<GraphValue>& values, const char* name) {
  for (const GraphValue& value : values) {
    if (value.Name == name) return &value;
  }
  return nullptr;
}

// Whether the graph fits the role. Only what every model of the engine's kind shares is asked,
// never the names of one maker's export.
bool fits(const ModelGraph& graph, ModelRole role) {
  const auto& in = graph.Inputs;
  const auto& out = graph.Outputs;
  switch (role) {
    case ModelRole::TransducerEncoder: {
      // The engine picks the model family from this entry and ends the process without it.
      const auto type = graph.Metadata.find("model_type");
      return type != graph.Metadata.end() && !type->second.empty() && in.size() >= 2 && is_float(in[0]) &&
             out.size() >= 2 && is_float(out[0]);  // features and their lengths in, frames and theirs out
    }
    case ModelRole::TransducerDecoder:
      return !in.empty() && is_integer(in[0]) && !out.empty() && is_float(out[0]);  // token numbers in
    case ModelRole::TransducerJoiner:
      return in.size() >= 2 && is_float(in[0]) && is_float(in[1]) && !out.empty() && is_float(out[0]);
    case ModelRole::SileroDetector: {
      const GraphValue* samples = named(in, "input");
      const GraphValue* rate = named(in, "sr");
      return samples != nullptr && is_float(*samples) && rate != nullptr && is_integer(*rate) && out.size() >= 2 &&
             out[0].Name == "output" && is_float(out[0]);  // the speech probability, then the state
    }
    case ModelRole::SpeakerEmbedder:
      return in.size() == 1 && is_float(in[0]) && !out.empty() && is_float(out[0]) &&
             graph.Metadata.count("output_dim") != 0;
  }
  return false;
}

}  // namespace

bool read_model_graph(const uint8_t* bytes, size_t size, ModelGraph& graph) {
  bool versioned = false;
  bool has_graph = false;
  const bool whole = each_field(Span{bytes, bytes + size}, [&](const Field& field) {
    if (field.Number == 1) versioned = field.Wire == 0 && field.Value > 0;  // ir_version
    if (is_message(field, 7)) {
      has_graph = true;
      return read_graph(field.Bytes, graph);
    }
    if (is_message(field, 14)) return read_entry(field.Bytes, graph);
    return true;
  });
  return whole && versioned && has_graph;
}

ModelFault check_model(const char* path, ModelRole role) {
  if (path == nullptr) return ModelFault::Unreadable;
  const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return ModelFault::Unreadable;
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0) {
    close(descriptor);
    return ModelFault::Unreadable;
  }
  const auto size = size_t(status.st_size);
  void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0);
  close(descriptor);
  if (mapped == MAP_FAILED) return ModelFault::Unreadable;
  ModelGraph graph;
  const bool whole = read_model_graph(static_cast<const uint8_t*>(mapped), size, graph);
  munmap(mapped, size);
  if (!whole) return ModelFault::Damaged;
  return fits(graph, role) ? ModelFault::None : ModelFault::OtherModel;
}

}  // namespace pelko::sherpa
