#!/bin/sh
# write_seeds.sh BUILD: adds the seeds the core's fuzzers start from, from an ordinary build folder
# with the core's tests and the lexicon writer built.
# - corpus/<entry>: for every entry that has no seed yet, the longest request (up to 4 KiB) that a
#   core test sent it and it answered (seed_recorder.h).
# - lexicon_corpus/en.fst: a small lexicon image holding the words the lexicon fuzzer looks up and
#   words close to them.
set -e
build=$1
here=$(dirname "$0")
recorded=$(mktemp -d)
trap 'rm -rf "$recorded"' EXIT
# The corpus's own tests are left out: they send the committed seeds.
PELKO_FUZZ_SEED_DIR=$recorded "$build/core/tests/pelko_core_tests" --gtest_filter=-FuzzCorpus.* >/dev/null ||
  echo "write_seeds.sh: some core tests failed; the requests they sent are recorded all the same" >&2
cp -n "$recorded"/* "$here/corpus/"
mkdir -p "$here/lexicon_corpus"
printf '%s\n' a an the then hello hell help house houses mouse "don't" дом дома дым |
  "$build/tools/lexicon_builder/project/target/release/pelko-lexicon-builder" "$here/lexicon_corpus/en.fst"
