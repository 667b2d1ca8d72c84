// What an ONNX model file shows of itself without running it: the names, element types and ranks
// of its graph's inputs and outputs and its metadata, read by a small bounded reader of the
// protobuf wire format. The speech engine ends the process on a model it cannot take, so the
// speech bridge and the program both ask here first whether a file fits the role it is opened in.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace pelko::sherpa {

// The role a model file is opened in.
enum class ModelRole { TransducerEncoder, TransducerDecoder, TransducerJoiner, SileroDetector, SpeakerEmbedder };

enum class ModelFault {
  None,
  Unreadable,  // missing, not a regular file, or unreadable
  Damaged,     // not a whole ONNX model: torn, cut short or not ONNX at all
  OtherModel,  // a whole ONNX model that does not fit the role
};

ModelFault check_model(const char* path, ModelRole role);

// What the reader gives; for tests and for the check.
struct GraphValue {
  std::string Name;
  int32_t ElementType = 0;  // the ONNX element type: 1 float, 6 int32, 7 int64; 0 when not given
  int32_t Rank = -1;        // -1 when the shape is not given
};

struct ModelGraph {
  std::vector<GraphValue> Inputs;
  std::vector<GraphValue> Outputs;
  std::map<std::string, std::string> Metadata;
};

// False when the bytes are not a whole ONNX model with a graph.
bool read_model_graph(const uint8_t* bytes, size_t size, ModelGraph& graph);

}  // namespace pelko::sherpa
