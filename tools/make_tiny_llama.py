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

Usage: make_tiny_llama.py OUTPUT_FOLDER  (with the engine's gguf-py on PYTHONPATH)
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


def vocabulary():
    tokens = ["<unk>", "<s>", "</s>"] + [f"<0x{b:02X}>" for b in range(256)] + PIECES
    types = ([gguf.TokenType.UNKNOWN, gguf.TokenType.CONTROL, gguf.TokenType.CONTROL]
             + [gguf.TokenType.BYTE] * 256 + [gguf.TokenType.NORMAL] * len(PIECES))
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


def write(path, template, fault=None):
    rng = np.random.default_rng(7)
    tokens, types = vocabulary()
    embedding, output = weights(tokens, rng)
    if fault == "duplicate_token":
        tokens[-1] = tokens[-2]
    writer = gguf.GGUFWriter(path, "llama")
    writer.add_name("tiny")
    writer.add_context_length(CONTEXT)
    writer.add_embedding_length(EMBEDDING)
    writer.add_block_count(513 if fault == "too_many_blocks" else 1)
    if fault == "no_expert_used":
        writer.add_expert_count(4)
        writer.add_expert_used_count(0)
    writer.add_feed_forward_length(FEED_FORWARD)
    writer.add_head_count(HEADS)
    writer.add_head_count_kv(HEADS)
    writer.add_layer_norm_rms_eps(1e-5)
    writer.add_rope_dimension_count(EMBEDDING // HEADS)
    writer.add_file_type(gguf.LlamaFileType.ALL_F32)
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

    def random(*shape):
        return (rng.standard_normal(shape) * 0.1).astype(np.float32)

    ones = np.ones(EMBEDDING, np.float32)
    writer.add_tensor("token_embd.weight", embedding)
    writer.add_tensor("output_norm.weight", ones)
    writer.add_tensor("output.weight", output)
    writer.add_tensor("blk.0.attn_norm.weight", ones)
    writer.add_tensor("blk.0.attn_q.weight", random(EMBEDDING, EMBEDDING))
    writer.add_tensor("blk.0.attn_k.weight", random(EMBEDDING, EMBEDDING))
    writer.add_tensor("blk.0.attn_v.weight", random(EMBEDDING, EMBEDDING))
    # Zero output projections: the block adds nothing to the residual stream.
    writer.add_tensor("blk.0.attn_output.weight", np.zeros((EMBEDDING, EMBEDDING), np.float32))
    writer.add_tensor("blk.0.ffn_norm.weight", ones)
    writer.add_tensor("blk.0.ffn_gate.weight", random(FEED_FORWARD, EMBEDDING))
    writer.add_tensor("blk.0.ffn_up.weight", random(FEED_FORWARD, EMBEDDING))
    writer.add_tensor("blk.0.ffn_down.weight", np.zeros((EMBEDDING, FEED_FORWARD), np.float32))
    writer.write_header_to_file()
    writer.write_kv_data_to_file()
    writer.write_tensors_to_file()
    writer.close()


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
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
