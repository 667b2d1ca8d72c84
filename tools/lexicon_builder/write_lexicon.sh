#!/bin/sh
# write_lexicon.sh UNMUNCH DIC AFF WRITER OUT: every word form of a Hunspell dictionary into an image.
set -e
"$1" "$2" "$3" 2>/dev/null | "$4" "$5"
