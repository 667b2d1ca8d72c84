"""Writes tiny llama-architecture GGUF models for the language-model bridge's tests.

The transformer block's output projections are zero, so each next token depends on the current
token alone: designed tokens get orthonormal embeddings and the output matrix maps each of them
onto its successor in CHAINS. Greedy generation therefore follows the chains exactly, e.g. a
prompt ending in "a" answers " one two three" and then the end-of-sequence token.

The vocabulary is SentencePiece-style with byte fallback: <unk>, <s>, </s>, the 256 byte tokens,
"▁", the letters a-z and the pieces below.

Writes tiny.gguf (a stored chat template the engine recognises), tiny_no_template.gguf and
tiny_odd_template.gguf (a template the engine does not recognise), and broken_*.gguf: the same
model with one inconsistency in its metadata that the engine's loader would end the process on.

With --bench it writes only bench.gguf instead: a model of a real small model's size for the
benchmarks (random float16 weights, width 1024, 12 layers, 32,000 tokens, about 440 MB). Its
answers are random filler words that never end before the token limit. It is large, so only the
benchmark that needs it writes it, on its first run.

Usage: make_tiny_llama.py [--bench] OUTPUT_FOLDER  (with the engine's gguf-py on PYTHONPATH)
"""
import os
import string
import sys

import numpy as np

import gguf

EMBEDDING = 96
FEED_FORWARD = 128
HEADS = 2
CONTEXT = 512
# The logit a designed successor gets; every other logit is close to 0.
SUCCESSOR_LOGIT = 20.0

BENCH_EMBEDDING = 1024
BENCH_FEED_FORWARD = 2816
BENCH_HEADS = 16
BENCH_BLOCKS = 12
BENCH_VOCABULARY = 32000

PIECES = ["▁", *string.ascii_lowercase, "▁one", "▁two", "▁three", "▁stop", "<end_of", "_turn>",
          "▁after", "▁im", "<|im_", "end|>", "▁loop", "▁word", "!", "?", "▁x", "▁y"]

# Current token -> its successors (two successors share the top logit).
CHAINS = {
    "a": ["▁one"], "▁one": ["▁two"], "▁two": ["▁three"], "▁three": ["</s>"],
    "<0x0A>": ["▁one"],
    "b": ["▁stop"], "▁stop": ["<end_of"], "<end_of": ["_turn>"], "_turn>": ["▁after"],
    "▁after": ["▁after"],
    "c": ["▁im"], "▁im": ["<|im_"], "<|im_": ["end|>"], "end|>": ["▁after"],
    "d": ["▁loop"], "▁loop": ["▁loop"],
    "e": ["▁word"], "▁word": ["!"], "!": ["▁word"],
    "f": ["?"], "?": ["▁"], "▁": ["?"],
    "u": ["▁x", "▁y"], "▁x": ["</s>"], "▁y": ["</s>"],
    "q": ["r"],
}

GEMMA_TEMPLATE = ("{% for message in messages %}<start_of_turn>{{ message['role'] }}\n"
                  "{{ message['content'] }}<end_of_turn>\n{% endfor %}<start_of_turn>model\n")
ODD_TEMPLATE = "{{ messages | tojson }}"


def vocabulary(size=None):
    """The tokens and their types; with a size, filler words "▁w0", "▁w1", … fill it up."""
    tokens = ["<unk>", "<s>", "</s>"] + [f"<0x{b:02X}>" for b in range(256)] + PIECES
    if size is not None:
        tokens += [f"▁w{i}" for i in range(size - len(tokens))]
    types = ([gguf.TokenType.UNKNOWN, gguf.TokenType.CONTROL, gguf.TokenType.CONTROL]
             + [gguf.TokenType.BYTE] * 256 + [gguf.TokenType.NORMAL] * (len(tokens) - 259))
    return tokens, types


def weights(tokens, rng):
    index = {token: i for i, token in enumerate(tokens)}
    designed = sorted({index[t] for current, nexts in CHAINS.items() for t in [current, *nexts]})
    embedding = rng.standard_normal((len(tokens), EMBEDDING)).astype(np.float32)
    # Orthonormal rows scaled to a root mean square of 1, which the RMS norm keeps as they are.
    basis, _ = np.linalg.qr(rng.standard_normal((EMBEDDING, len(designed))))
    for row, token in enumerate(designed):
        embedding[token] = basis[:, row] * np.sqrt(EMBEDDING)
    output = np.zeros((len(tokens), EMBEDDING), np.float32)
    for current, nexts in CHAINS.items():
        for successor in nexts:
            output[index[successor]] += embedding[index[current]] * (SUCCESSOR_LOGIT / EMBEDDING)
    return embedding, output


def describe(writer, name, width, blocks, feed_forward, heads, file_type, tokens, types, template,
             experts=None):
    """The model's metadata; `experts` (count, used) adds an expert count after the blocks."""
    writer.add_name(name)
    writer.add_context_length(CONTEXT)
    writer.add_embedding_length(width)
    writer.add_block_count(blocks)
    if experts is not None:
        writer.add_expert_count(experts[0])
        writer.add_expert_used_count(experts[1])
    writer.add_feed_forward_length(feed_forward)
    writer.add_head_count(heads)
    writer.add_head_count_kv(heads)
    writer.add_layer_norm_rms_eps(1e-5)
    writer.add_rope_dimension_count(width // heads)
    writer.add_file_type(file_type)
    writer.add_tokenizer_model("llama")
    writer.add_token_list(tokens)
    writer.add_token_scores([0.0] * len(tokens))
    writer.add_token_types(types)
    writer.add_bos_token_id(1)
    writer.add_eos_token_id(2)
    writer.add_unk_token_id(0)
    writer.add_add_bos_token(True)
    writer.add_add_eos_token(False)
    if template is not None:
        writer.add_chat_template(template)


def add_block(writer, block, width, feed_forward, random, projection):
    """One transformer block; `projection(rows, cols)` gives its two output projections."""
    ones = np.ones(width, np.float32)
    writer.add_tensor(f"blk.{block}.attn_norm.weight", ones)
    writer.add_tensor(f"blk.{block}.attn_q.weight", random(width, width))
    writer.add_tensor(f"blk.{block}.attn_k.weight", random(width, width))
    writer.add_tensor(f"blk.{block}.attn_v.weight", random(width, width))
    writer.add_tensor(f"blk.{block}.attn_output.weight", projection(width, width))
    writer.add_tensor(f"blk.{block}.ffn_norm.weight", ones)
    writer.add_tensor(f"blk.{block}.ffn_gate.weight", random(feed_forward, width))
    writer.add_tensor(f"blk.{block}.ffn_up.weight", random(feed_forward, width))
    writer.add_tensor(f"blk.{block}.ffn_down.weight", projection(width, feed_forward))


def finish(writer):
    writer.write_header_to_file()
    writer.write_kv_data_to_file()
    writer.write_tensors_to_file()
    writer.close()


def write(path, template, fault=None):
    rng = np.random.default_rng(7)
    tokens, types = vocabulary()
    embedding, output = weights(tokens, rng)
    if fault == "duplicate_token":
        tokens[-1] = tokens[-2]
    writer = gguf.GGUFWriter(path, "llama")
    describe(writer, "tiny", EMBEDDING, 513 if fault == "too_many_blocks" else 1, FEED_FORWARD, HEADS,
             gguf.LlamaFileType.ALL_F32, tokens, types, template,
             (4, 0) if fault == "no_expert_used" else None)

    def random(*shape):
        return (rng.standard_normal(shape) * 0.1).astype(np.float32)

    writer.add_tensor("token_embd.weight", embedding)
    writer.add_tensor("output_norm.weight", np.ones(EMBEDDING, np.float32))
    writer.add_tensor("output.weight", output)
    # Zero output projections: the block adds nothing to the residual stream.
    add_block(writer, 0, EMBEDDING, FEED_FORWARD, random,
              lambda rows, cols: np.zeros((rows, cols), np.float32))
    finish(writer)


def write_bench(path):
    """Written under a temporary name first, so that an interrupted run leaves no model behind."""
    rng = np.random.default_rng(11)
    tokens, types = vocabulary(BENCH_VOCABULARY)
    partial = path + ".part"
    writer = gguf.GGUFWriter(partial, "llama")
    describe(writer, "bench", BENCH_EMBEDDING, BENCH_BLOCKS, BENCH_FEED_FORWARD, BENCH_HEADS,
             gguf.LlamaFileType.MOSTLY_F16, tokens, types, GEMMA_TEMPLATE)

    def random(*shape):
        return (rng.standard_normal(shape, np.float32) * 0.02).astype(np.float16)

    # Only the filler words can be chosen (every other logit is 0, far below the largest of
    # 32,000 random ones), so an answer never ends or stops early.
    output = np.zeros((len(tokens), BENCH_EMBEDDING), np.float16)
    fillers = tokens.index("▁w0")
    output[fillers:] = random(len(tokens) - fillers, BENCH_EMBEDDING)
    writer.add_tensor("token_embd.weight", random(len(tokens), BENCH_EMBEDDING))
    writer.add_tensor("output_norm.weight", np.ones(BENCH_EMBEDDING, np.float32))
    writer.add_tensor("output.weight", output)
    for block in range(BENCH_BLOCKS):
        add_block(writer, block, BENCH_EMBEDDING, BENCH_FEED_FORWARD, random, random)
    finish(writer)
    os.replace(partial, path)


def main():
    bench = sys.argv[1] == "--bench"
    folder = sys.argv[2 if bench else 1]
    os.makedirs(folder, exist_ok=True)
    if bench:
        write_bench(os.path.join(folder, "bench.gguf"))
        return
    write(os.path.join(folder, "tiny.gguf"), GEMMA_TEMPLATE)
    write(os.path.join(folder, "tiny_no_template.gguf"), None)
    write(os.path.join(folder, "tiny_odd_template.gguf"), ODD_TEMPLATE)
    for fault in ["duplicate_token", "too_many_blocks", "no_expert_used"]:
        write(os.path.join(folder, f"broken_{fault}.gguf"), GEMMA_TEMPLATE, fault)
    # Not a model at all: the engine refuses it without ending the process.
    with open(os.path.join(folder, "not_a_model.gguf"), "w") as broken:
        broken.write("this is not a model\n")


if __name__ == "__main__":
    main()
