#!/usr/bin/env python3
"""Writes the translation engine's test fixtures into the folder given as the only argument.

- spm.model / spm.vocab: a SentencePiece model trained with spm_train on a small text; its pieces
  form the vocabulary of every model below ("</s>", "<unk>", then the pieces).
- Tiny models in the translation model format (model.bin, config.json, shared_vocabulary.json):
  post_f32 (post-norm, swish, tied embeddings, float32), post_int8 (the same weights stored as
  int8 with per-row scales) and pre_f32 (pre-norm, gelu, separate projection, float32).
- reference.json: per model and source sentence, computed in float64 from the stored weights:
  the source pieces, the greedy tokens with the logits of every step and the greedy score, and
  the beam search hypotheses with their scores.

Random weights tend to repeat a token forever, so the end token's output bias is raised until
every greedy translation of the sources ends within a few tokens.
"""
import json
import math
import os
import struct
import subprocess
import sys

import numpy as np

CORPUS = """the quick brown fox jumps over the lazy dog
a small model translates short sentences
we write every test model ourselves
the weather is nice today and the sun is warm
she reads a book in the garden every morning
translation models turn pieces into other pieces
numbers like one two three appear here too
good morning how are you doing today
the cat sleeps on the warm window sill
please open the door and close the window
""".strip().splitlines()

SOURCES = ["the quick brown fox", "good morning", "a small model translates short sentences today"]

D_MODEL, HEADS, FFN, LAYERS, POSITIONS = 16, 2, 32, 2, 2048
BEAM = 4


def run_spm(folder):
    corpus = os.path.join(folder, "corpus.txt")
    with open(corpus, "w", encoding="utf-8") as out:
        out.write("\n".join(CORPUS * 3) + "\n")
    prefix = os.path.join(folder, "spm")
    subprocess.run(["spm_train", f"--input={corpus}", f"--model_prefix={prefix}", "--vocab_size=60",
                    "--model_type=unigram", "--character_coverage=1.0", "--hard_vocab_limit=false",
                    "--minloglevel=2"], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(prefix + ".vocab", encoding="utf-8") as vocab:
        pieces = [line.split("\t")[0] for line in vocab if line.strip()]
    return ["</s>", "<unk>"] + [p for p in pieces if p not in ("<unk>", "<s>", "</s>")]


def encode_pieces(folder, text):
    result = subprocess.run(["spm_encode", f"--model={os.path.join(folder, 'spm.model')}",
                             "--output_format=piece"], input=text + "\n", capture_output=True,
                            text=True, check=True)
    return result.stdout.split()


def position_table():
    half = D_MODEL // 2
    p = np.arange(POSITIONS, dtype=np.float64)[:, None]
    k = np.arange(half, dtype=np.float64)[None, :]
    angle = p / np.power(10000.0, 2.0 * k / D_MODEL)
    return np.concatenate([np.sin(angle), np.cos(angle)], axis=1).astype(np.float32)


def make_weights(rng, vocab_size, pre_norm, activation, tied):
    f = np.float32
    w = {}

    def linear(name, rows, cols):
        w[name + "/weight"] = (rng.standard_normal((rows, cols)) / math.sqrt(cols)).astype(f)
        w[name + "/bias"] = (rng.standard_normal(rows) * 0.1).astype(f)

    def norm(name, ones=False):
        w[name + "/gamma"] = np.ones(D_MODEL, f) if ones else (1 + 0.1 * rng.standard_normal(D_MODEL)).astype(f)
        w[name + "/beta"] = np.zeros(D_MODEL, f) if ones else (0.1 * rng.standard_normal(D_MODEL)).astype(f)

    embeddings = (rng.standard_normal((vocab_size, D_MODEL)) * 0.5).astype(f)
    for scope in ("encoder", "decoder"):
        w[scope + "/activation"] = np.int8(activation)
        w[scope + "/num_heads"] = np.int16(HEADS)
        w[scope + "/pre_norm"] = np.int8(pre_norm)
        w[scope + "/scale_embeddings"] = np.int8(1)
        w[scope + "/position_encodings/encodings"] = position_table()
        if pre_norm:
            norm(scope + "/layer_norm")
        for i in range(LAYERS):
            layer = f"{scope}/layer_{i}"
            # The first layer's norms are left at ones and zeros: the writer aliases them.
            norm(layer + "/self_attention/layer_norm", ones=(i == 0))
            linear(layer + "/self_attention/linear_0", 3 * D_MODEL, D_MODEL)
            linear(layer + "/self_attention/linear_1", D_MODEL, D_MODEL)
            if scope == "decoder":
                norm(layer + "/attention/layer_norm")
                linear(layer + "/attention/linear_0", D_MODEL, D_MODEL)
                linear(layer + "/attention/linear_1", 2 * D_MODEL, D_MODEL)
                linear(layer + "/attention/linear_2", D_MODEL, D_MODEL)
            norm(layer + "/ffn/layer_norm", ones=(i == 0))
            linear(layer + "/ffn/linear_0", FFN, D_MODEL)
            linear(layer + "/ffn/linear_1", D_MODEL, FFN)
    w["encoder/embeddings_0/weight"] = embeddings
    w["encoder/embeddings_merge"] = np.int8(0)
    w["encoder/multi_query_attention"] = np.int8(0)
    w["decoder/embeddings/weight"] = embeddings.copy()
    w["decoder/alignment_heads"] = np.int16(1)
    w["decoder/alignment_layer"] = np.int16(-1)
    for flag in ("alibi", "alibi_use_positive_positions", "scale_alibi"):
        w["decoder/" + flag] = np.int8(0)
    w["decoder/start_from_zero_embedding"] = np.int8(1)
    w["decoder/projection/weight"] = embeddings.copy() if tied else (
        rng.standard_normal((vocab_size, D_MODEL)) * 0.5).astype(f)
    w["decoder/projection/bias"] = (rng.standard_normal(vocab_size) * 0.1).astype(f)
    return w


def alias_duplicates(weights):
    """Maps every non-scalar variable equal to an alphabetically earlier one to that one."""
    aliases, seen = {}, {}
    for name in sorted(weights):
        value = weights[name]
        if value.ndim == 0:
            continue
        key = (value.dtype.str, value.shape, value.tobytes())
        if key in seen:
            aliases[name] = seen[key]
        else:
            seen[key] = name
    return aliases


def quantise(weights, aliases):
    """int8 weights with one float32 scale per row: scale = 127 / max|row|, q = rint(w * scale)."""
    stored = {}
    for name, value in weights.items():
        if name in aliases:
            continue
        if name.endswith("weight") and value.ndim == 2 and "position" not in name:
            peak = np.abs(value).max(axis=1)
            scale = np.where(peak == 0, 1.0, 127.0 / np.where(peak == 0, 1.0, peak)).astype(np.float32)
            stored[name] = np.rint(value * scale[:, None]).astype(np.int8)
            stored[name + "_scale"] = scale
        else:
            stored[name] = value
    return stored


DTYPE_IDS = {np.dtype(np.float32): 0, np.dtype(np.int8): 1, np.dtype(np.int16): 2, np.dtype(np.int32): 3}


def write_text(out, text):
    data = text.encode("utf-8") + b"\0"
    out.write(struct.pack("<H", len(data)) + data)


def write_model_bin(path, stored, aliases):
    with open(path, "wb") as out:
        out.write(struct.pack("<I", 6))
        write_text(out, "TransformerSpec")
        out.write(struct.pack("<II", 7, len(stored)))
        for name in sorted(stored):
            value = np.asarray(stored[name])  # scalars keep rank 0
            write_text(out, name)
            out.write(struct.pack("<B", value.ndim) + struct.pack(f"<{value.ndim}I", *value.shape))
            data = value.astype(value.dtype.newbyteorder("<")).tobytes()
            out.write(struct.pack("<BI", DTYPE_IDS[value.dtype], len(data)) + data)
        out.write(struct.pack("<I", len(aliases)))
        for alias in sorted(aliases):
            write_text(out, alias)
            write_text(out, aliases[alias])


def write_model(folder, vocab, stored, aliases):
    os.makedirs(folder, exist_ok=True)
    write_model_bin(os.path.join(folder, "model.bin"), stored, aliases)
    config = {"add_source_bos": False, "add_source_eos": False, "bos_token": "<s>",
              "decoder_start_token": "<s>", "eos_token": "</s>", "layer_norm_epsilon": None,
              "multi_query_attention": False, "unk_token": "<unk>"}
    with open(os.path.join(folder, "config.json"), "w") as out:
        json.dump(config, out, indent=2, sort_keys=True)
    with open(os.path.join(folder, "shared_vocabulary.json"), "w") as out:
        json.dump(vocab, out, indent=2)


def effective(stored, aliases):
    """The float64 weights the engine computes with: int8 rows dequantised as q / scale."""
    out = {}
    for name in list(stored) + list(aliases):
        target = aliases.get(name, name)
        value = stored[target]
        if value.dtype == np.int8 and value.ndim == 2:
            value = (value.astype(np.float32) / stored[target + "_scale"][:, None]).astype(np.float32)
        out[name] = np.asarray(value, dtype=np.float64)
    return out


def quantise_rows(w):
    """The int8 rule in float32 arithmetic, as the engine applies it at load and to activations."""
    w = np.asarray(w, dtype=np.float32)
    peak = np.abs(w).max(axis=-1)
    scale = np.where(peak == 0, np.float32(1), np.float32(127) / np.where(peak == 0, np.float32(1), peak))
    scale = scale.astype(np.float32)
    return np.rint(w * scale[..., None]).astype(np.int8), scale


def int8_weights(stored, aliases):
    """Every matrix weight as (q, scale) for int8_float32: stored int8 as it is, float32 quantised."""
    out = {}
    for name in list(stored) + list(aliases):
        target = aliases.get(name, name)
        value = stored[target]
        if not name.endswith("weight") or value.ndim != 2 or "position" in name:
            continue
        out[name] = (value, stored[target + "_scale"]) if value.dtype == np.int8 else quantise_rows(value)
    return out


# ---- float64 forward pass ----

ACTIVATIONS = {
    0: lambda x: np.maximum(x, 0),
    1: lambda x: 0.5 * x * (1 + np.tanh(math.sqrt(2 / math.pi) * (x + 0.044715 * x ** 3))),
    2: lambda x: x / (1 + np.exp(-x)),
    3: lambda x: 0.5 * x * (1 + np.vectorize(math.erf)(x / math.sqrt(2))),
    4: lambda x: x / (1 + np.exp(-1.702 * x)),
}


class Reference:
    """The forward pass in float64; with int8 weights, the linear layers are computed the
    int8_float32 way: activation rows quantised, exact integer products, then dequantised."""

    def __init__(self, w, pre_norm, activation, int8=None):
        self.w, self.pre_norm, self.act, self.int8 = dict(w), pre_norm, ACTIVATIONS[activation], int8
        for name, (q, scale) in (int8 or {}).items():
            if "embeddings" in name:
                self.w[name] = (q.astype(np.float32) / scale[:, None]).astype(np.float64)

    def lin(self, name, x):
        if self.int8 is None:
            return x @ self.w[name + "/weight"].T + self.w[name + "/bias"]
        q, scale = self.int8[name + "/weight"]
        qx, a_scale = quantise_rows(x.astype(np.float32))
        acc = qx.astype(np.int64) @ q.astype(np.int64).T
        return acc * (1.0 / a_scale.astype(np.float64))[:, None] / scale.astype(np.float64) + self.w[name + "/bias"]

    def norm(self, name, x):
        mean = x.mean(-1, keepdims=True)
        var = ((x - mean) ** 2).mean(-1, keepdims=True)
        return (x - mean) / np.sqrt(var + 1e-5) * self.w[name + "/gamma"] + self.w[name + "/beta"]

    @staticmethod
    def attend(q, k, v):
        dh = D_MODEL // HEADS
        out = np.zeros((q.shape[0], D_MODEL))
        for h in range(HEADS):
            s = slice(h * dh, (h + 1) * dh)
            scores = q[:, s] @ k[:, s].T / math.sqrt(dh)
            scores = np.exp(scores - scores.max(-1, keepdims=True))
            out[:, s] = (scores / scores.sum(-1, keepdims=True)) @ v[:, s]
        return out

    def sublayer(self, name, x, f):
        if self.pre_norm:
            return x + f(self.norm(name + "/layer_norm", x))
        return self.norm(name + "/layer_norm", x + f(x))

    def ffn(self, name, x):
        return self.lin(name + "/linear_1", self.act(self.lin(name + "/linear_0", x)))

    def encode(self, ids):
        w = self.w
        x = w["encoder/embeddings_0/weight"][ids] * math.sqrt(D_MODEL)
        x = x + w["encoder/position_encodings/encodings"][: len(ids)]
        for i in range(LAYERS):
            layer = f"encoder/layer_{i}"

            def self_attention(y):
                qkv = self.lin(layer + "/self_attention/linear_0", y)
                q, k, v = np.split(qkv, 3, axis=1)
                return self.lin(layer + "/self_attention/linear_1", self.attend(q, k, v))

            x = self.sublayer(layer + "/self_attention", x, self_attention)
            x = self.sublayer(layer + "/ffn", x, lambda y: self.ffn(layer + "/ffn", y))
        return self.norm("encoder/layer_norm", x) if self.pre_norm else x

    def logits(self, memory, tokens):
        """Logits of the last position of the decoder input tokens (whole-prefix recomputation)."""
        w = self.w
        x = w["decoder/embeddings/weight"][tokens] * math.sqrt(D_MODEL)
        x[0] = 0.0  # start_from_zero_embedding
        x = x + w["decoder/position_encodings/encodings"][: len(tokens)]
        n = len(tokens)
        for i in range(LAYERS):
            layer = f"decoder/layer_{i}"

            def self_attention(y):
                q, k, v = np.split(self.lin(layer + "/self_attention/linear_0", y), 3, axis=1)
                out = np.stack([self.attend(q[t:t + 1], k[: t + 1], v[: t + 1])[0] for t in range(n)])
                return self.lin(layer + "/self_attention/linear_1", out)

            def cross_attention(y):
                q = self.lin(layer + "/attention/linear_0", y)
                k, v = np.split(self.lin(layer + "/attention/linear_1", memory), 2, axis=1)
                return self.lin(layer + "/attention/linear_2", self.attend(q, k, v))

            x = self.sublayer(layer + "/self_attention", x, self_attention)
            x = self.sublayer(layer + "/attention", x, cross_attention)
            x = self.sublayer(layer + "/ffn", x, lambda y: self.ffn(layer + "/ffn", y))
        if self.pre_norm:
            x = self.norm("decoder/layer_norm", x)
        return self.lin("decoder/projection", x[-1:])[0]


def log_softmax(x):
    x = x - x.max()
    return x - math.log(np.exp(x).sum())


def masked(logits, step, min_length=1):
    logits = logits.copy()
    if step < min_length:
        logits[EOS] = -np.finfo(np.float32).max
    return logits


EOS, UNK, MAX_LENGTH = 0, 1, 256


def greedy(model, memory, start, limit=MAX_LENGTH):
    tokens, steps, total = [start], [], 0.0
    for step in range(limit):
        logits = model.logits(memory, tokens)
        steps.append(logits.tolist())
        logits = masked(logits, step)
        best = int(np.argmax(logits))
        total += log_softmax(logits)[best]
        if best == EOS:
            break
        tokens.append(best)
    length = len(steps)
    return tokens[1:], steps, total / length


def beam_search(model, memory, start, beam, num_hypotheses, length_penalty):
    alive = [([start], 0.0)]
    finished = []
    for step in range(MAX_LENGTH):
        candidates = []
        for origin, (tokens, score) in enumerate(alive):
            logp = log_softmax(masked(model.logits(memory, tokens), step))
            candidates += [(score + logp[v], origin, v) for v in range(len(logp))]
        # Stable order: score descending, then origin and token ascending.
        candidates.sort(key=lambda c: (-c[0], c[1], c[2]))
        candidates = candidates[: 2 * beam]
        last = step == MAX_LENGTH - 1
        secondary = [c for c in candidates[beam:] if c[2] != EOS]
        chosen, top_finished = [], False
        for k, (score, origin, v) in enumerate(candidates[:beam]):
            if v == EOS or last:
                tokens = alive[origin][0][1:] + ([] if v == EOS else [v])
                finished.append((tokens, score / (step + 1) ** length_penalty))
                top_finished |= k == 0
                if secondary:
                    score, origin, v = secondary.pop(0)
                else:
                    continue
            chosen.append((alive[origin][0] + [v], score))
        alive = chosen
        if length_penalty != 0:
            if len(finished) >= beam:
                break
        elif top_finished and len(finished) >= num_hypotheses:
            break
    finished.sort(key=lambda h: -h[1])
    return finished[:num_hypotheses]


def build_model(name, vocab, sources, index, pre_norm, activation, tied, int8, seed):
    """Random weights of one model whose end-token bias makes every greedy translation of the
    sources end within 12 tokens, one of them after at least 2; None when no bias does."""
    weights = make_weights(np.random.default_rng(seed), len(vocab), pre_norm, activation, tied)
    aliases = alias_duplicates(weights)
    stored = quantise(weights, aliases) if int8 else dict(
        (k, v) for k, v in weights.items() if k not in aliases)
    ids = [[index.get(p, UNK) for p in pieces] + [EOS] for pieces in sources]
    for attempt in range(40):
        model = Reference(effective(stored, aliases), pre_norm, activation)
        memories = [model.encode(i) for i in ids]
        results = [greedy(model, m, UNK, limit=13) for m in memories]
        lengths = [len(r[0]) for r in results]
        if 2 <= max(lengths) <= 12:
            results = [greedy(model, m, UNK) for m in memories]
            return model, stored, aliases, ids, memories, results
        if max(lengths) < 2:
            return None
        stored["decoder/projection/bias"][EOS] += 0.25
    return None


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    vocab = run_spm(folder)
    index = {piece: i for i, piece in enumerate(vocab)}
    sources = [encode_pieces(folder, text) for text in SOURCES]
    reference = {"sources": [{"text": t, "pieces": p} for t, p in zip(SOURCES, sources)], "models": {}}
    specs = [("post_f32", 0, 2, True, False, 1), ("post_int8", 0, 2, True, True, 1),
             ("pre_f32", 1, 3, False, False, 2)]
    for name, pre_norm, activation, tied, int8, seed in specs:
        built = None
        for seed in range(seed, seed + 2000, 100):
            built = built or build_model(name, vocab, sources, index, pre_norm, activation, tied, int8, seed)
        if built is None:
            sys.exit(f"{name}: no seed gives translations that end")
        model, stored, aliases, ids, memories, results = built
        start = UNK  # "<s>" is not in the vocabulary
        write_model(os.path.join(folder, name), vocab, stored, aliases)
        entries = []
        for memory, source_ids, (tokens, steps, score) in zip(memories, ids, results):
            entries.append({
                "source_ids": source_ids,
                "greedy": {"tokens": tokens, "logits": steps, "score": score},
                "beam": [{"tokens": t, "score": s} for t, s in beam_search(model, memory, start, BEAM, BEAM, 1.0)],
                "beam_no_penalty": [{"tokens": t, "score": s}
                                    for t, s in beam_search(model, memory, start, BEAM, 2, 0.0)],
            })
        quantised = Reference(effective(stored, aliases), pre_norm, activation, int8_weights(stored, aliases))
        for memory, source_ids, entry in zip(memories, ids, entries):
            memory = quantised.encode(source_ids)
            tokens, steps, score = greedy(quantised, memory, start, limit=20)
            entry["int8"] = {"greedy": {"tokens": tokens, "logits": steps, "score": score},
                             "beam": [{"tokens": t, "score": s}
                                      for t, s in beam_search(quantised, memory, start, BEAM, BEAM, 1.0)]}
        reference["models"][name] = entries
    reference["vocabulary"] = vocab
    with open(os.path.join(folder, "reference.json"), "w") as out:
        json.dump(reference, out)


if __name__ == "__main__":
    main()
