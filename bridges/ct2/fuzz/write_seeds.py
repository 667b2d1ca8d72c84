#!/usr/bin/env python3
"""Writes the model-file fuzzer's seeds into corpus/ beside this script: the "model.bin" of each of
the tests' fixture models, built smaller (one layer, narrow, few positions) so that the fuzzer
mutates them quickly, and their "config.json"."""
import os
import shutil
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "..", "tools"))
import make_ct2_fixtures as fixtures  # noqa: E402

fixtures.D_MODEL, fixtures.FFN, fixtures.LAYERS, fixtures.POSITIONS = 8, 16, 1, 32
corpus = os.path.join(here, "corpus")
os.makedirs(corpus, exist_ok=True)
with tempfile.TemporaryDirectory() as folder:
    sys.argv = [sys.argv[0], folder]
    fixtures.main()
    for model in ("post_f32", "post_int8", "pre_f32"):
        shutil.copy(os.path.join(folder, model, "model.bin"), os.path.join(corpus, model + ".bin"))
    shutil.copy(os.path.join(folder, "post_f32", "config.json"), os.path.join(corpus, "config.json"))
