"""Writes the toy speech models the speech bridge's tests run on.

The transducer is deterministic: every fourth feature frame becomes one encoder frame; a loud
encoder frame t emits token 1 + t mod 4 ("▁he", "llo", "▁wor", "ld"), a quiet one emits blank.
So a tone of known length yields a known text, token list and start times (t * 0.04 s).
The speaker model answers the fixed embedding 1, 2, ..., 8 for any input. The voice-print model
has the core's 512 numbers: the input's strongest bands (the exponential of its mean log-mel frame,
less that frame's own mean) through a fixed random projection, so sound whose energy sits in the
same bands gives near prints and sound whose energy sits elsewhere gives far ones.

Usage: make_speech_fixtures.py OUTPUT_FOLDER
"""
import os
import sys

import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper

OPSET = 13
TOKENS = ["<blk>", "▁he", "llo", "▁wor", "ld"]
VOCAB = len(TOKENS)
FEATURES = 80
SUBSAMPLING = 4
# Log-mel energy of the strongest band above which an encoder frame counts as loud; digital
# silence sits near -15.9.
LOUD = 0.0
SPEAKER_DIM = 8
VOICE_PRINT_DIM = 512


def const(name, array):
    return numpy_helper.from_array(np.asarray(array), name)


# Real models are megabytes; the program refuses anything under 1 KiB as a torn download, so every
# toy model carries a filler entry that takes it past that.
FILLER = "x" * 1024


def save(graph, path, metadata):
    model = helper.make_model(graph, opset_imports=[helper.make_opsetid("", OPSET)])
    model.ir_version = 8
    for key, value in {**metadata, "filler": FILLER}.items():
        entry = model.metadata_props.add()
        entry.key, entry.value = key, str(value)
    onnx.checker.check_model(model)
    onnx.save(model, path)


def encoder(path):
    nodes = [
        helper.make_node("Slice", ["x", "zero1", "huge1", "one_axis", "step"], ["frames"]),
        helper.make_node("Add", ["x_lens", "step_minus_one"], ["lens_up"]),
        helper.make_node("Div", ["lens_up", "step"], ["encoder_out_lens"]),
        helper.make_node("ReduceMax", ["frames"], ["energy"], axes=[2], keepdims=1),
        helper.make_node("Greater", ["energy", "loud"], ["is_loud"]),
        helper.make_node("Cast", ["is_loud"], ["gate"], to=TensorProto.FLOAT),
        helper.make_node("Shape", ["frames"], ["frames_shape"]),
        helper.make_node("Gather", ["frames_shape", "one"], ["count"], axis=0),
        helper.make_node("Range", ["zero", "count", "one"], ["positions"]),
        helper.make_node("Mod", ["positions", "cycle"], ["phase"]),
        helper.make_node("Add", ["phase", "one"], ["token"]),
        helper.make_node("OneHot", ["token", "depth", "scores"], ["token_scores"], axis=-1),
        helper.make_node("Mul", ["gate", "token_scores"], ["loud_scores"]),
        helper.make_node("Sub", ["one_float", "gate"], ["quiet"]),
        helper.make_node("Mul", ["quiet", "blank_scores"], ["quiet_scores"]),
        helper.make_node("Add", ["loud_scores", "quiet_scores"], ["encoder_out"]),
    ]
    initializers = [
        const("zero1", np.array([0], np.int64)),
        const("huge1", np.array([2**62], np.int64)),
        const("one_axis", np.array([1], np.int64)),
        const("step", np.array([SUBSAMPLING], np.int64)),
        const("step_minus_one", np.array([SUBSAMPLING - 1], np.int64)),
        const("loud", np.array(LOUD, np.float32)),
        const("zero", np.array(0, np.int64)),
        const("one", np.array(1, np.int64)),
        const("cycle", np.array(VOCAB - 1, np.int64)),
        const("depth", np.array(VOCAB, np.int64)),
        const("scores", np.array([0.0, 10.0], np.float32)),
        const("one_float", np.array(1.0, np.float32)),
        const("blank_scores", np.eye(VOCAB, dtype=np.float32)[0] * 10.0),
    ]
    graph = helper.make_graph(
        nodes, "encoder",
        [helper.make_tensor_value_info("x", TensorProto.FLOAT, ["N", "T", FEATURES]),
         helper.make_tensor_value_info("x_lens", TensorProto.INT64, ["N"])],
        [helper.make_tensor_value_info("encoder_out", TensorProto.FLOAT, ["N", "U", VOCAB]),
         helper.make_tensor_value_info("encoder_out_lens", TensorProto.INT64, ["N"])],
        initializers)
    # The engine picks the model family from the encoder's "model_type" and ends the process
    # when there is none.
    save(graph, path, {"model_type": "zipformer2"})


def decoder(path):
    nodes = [
        helper.make_node("Cast", ["y"], ["y_float"], to=TensorProto.FLOAT),
        helper.make_node("ReduceSum", ["y_float", "last_axis"], ["y_sum"], keepdims=1),
        helper.make_node("Mul", ["y_sum", "zeros"], ["decoder_out"]),
    ]
    graph = helper.make_graph(
        nodes, "decoder",
        [helper.make_tensor_value_info("y", TensorProto.INT64, ["N", 2])],
        [helper.make_tensor_value_info("decoder_out", TensorProto.FLOAT, ["N", VOCAB])],
        [const("last_axis", np.array([1], np.int64)),
         const("zeros", np.zeros((1, VOCAB), np.float32))])
    save(graph, path, {"vocab_size": VOCAB, "context_size": 2})


def joiner(path):
    graph = helper.make_graph(
        [helper.make_node("Add", ["encoder_out", "decoder_out"], ["logit"])], "joiner",
        [helper.make_tensor_value_info("encoder_out", TensorProto.FLOAT, ["N", VOCAB]),
         helper.make_tensor_value_info("decoder_out", TensorProto.FLOAT, ["N", VOCAB])],
        [helper.make_tensor_value_info("logit", TensorProto.FLOAT, ["N", VOCAB])])
    save(graph, path, {})


def speaker(path):
    nodes = [
        helper.make_node("ReduceMean", ["feats"], ["mean"], axes=[1], keepdims=0),
        helper.make_node("MatMul", ["mean", "zeros"], ["nothing"]),
        helper.make_node("Add", ["nothing", "embedding"], ["embs"]),
    ]
    graph = helper.make_graph(
        nodes, "speaker",
        [helper.make_tensor_value_info("feats", TensorProto.FLOAT, ["N", "T", FEATURES])],
        [helper.make_tensor_value_info("embs", TensorProto.FLOAT, ["N", SPEAKER_DIM])],
        [const("zeros", np.zeros((FEATURES, SPEAKER_DIM), np.float32)),
         const("embedding", np.arange(1, SPEAKER_DIM + 1, dtype=np.float32))])
    save(graph, path, {"framework": "wespeaker", "output_dim": SPEAKER_DIM,
                       "sample_rate": 16000, "normalize_samples": 0, "language": "any"})


def voice_print(path):
    projection = np.random.default_rng(512).standard_normal((FEATURES, VOICE_PRINT_DIM)).astype(np.float32)
    nodes = [
        helper.make_node("ReduceMean", ["feats"], ["mean"], axes=[1], keepdims=0),
        helper.make_node("ReduceMean", ["mean"], ["level"], axes=[1], keepdims=1),
        helper.make_node("Sub", ["mean", "level"], ["shape"]),
        helper.make_node("Exp", ["shape"], ["bands"]),
        helper.make_node("MatMul", ["bands", "projection"], ["embs"]),
    ]
    graph = helper.make_graph(
        nodes, "voice_print",
        [helper.make_tensor_value_info("feats", TensorProto.FLOAT, ["N", "T", FEATURES])],
        [helper.make_tensor_value_info("embs", TensorProto.FLOAT, ["N", VOICE_PRINT_DIM])],
        [const("projection", projection)])
    save(graph, path, {"framework": "wespeaker", "output_dim": VOICE_PRINT_DIM,
                       "sample_rate": 16000, "normalize_samples": 0, "language": "any"})


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    encoder(os.path.join(folder, "encoder.onnx"))
    decoder(os.path.join(folder, "decoder.onnx"))
    joiner(os.path.join(folder, "joiner.onnx"))
    speaker(os.path.join(folder, "speaker.onnx"))
    voice_print(os.path.join(folder, "speaker-512.onnx"))
    with open(os.path.join(folder, "tokens.txt"), "w", encoding="utf-8") as tokens:
        tokens.writelines(f"{token} {index}\n" for index, token in enumerate(TOKENS))
    with open(os.path.join(folder, "hot_terms.txt"), "w", encoding="utf-8") as terms:
        terms.write("llo ld\n")
    # An empty model file, which the bridge refuses before the engine sees it.
    open(os.path.join(folder, "empty.onnx"), "w").close()


if __name__ == "__main__":
    main()
