#!/bin/bash
# SPDX-License-Identifier: MIT
# Runs one fuzz target for a bounded time on a scratch copy of its seed corpus, so the tree is
# never written: run_fuzz.sh FUZZER SEEDS WORK [libFuzzer options...]. The corpus is named
# relative to WORK, which is the working directory, as libFuzzer reads and writes it there.
set -euo pipefail
fuzzer=$1 seeds=$2 work=$3
shift 3
# Only the copy of the seeds is made afresh; crash files of earlier runs stay beside it.
rm -rf -- "$work/corpus"
mkdir -p -- "$work/corpus"
cp -- "$seeds"/* "$work/corpus/"
cd "$work"
exec "$fuzzer" -artifact_prefix=./ "$@" corpus
