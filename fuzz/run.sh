#!/usr/bin/env bash
# Runs every fuzz harness of a fuzz build tree for a fixed time with a fixed seed, each from a
# corpus made now from the assets and from the files a short headless game run writes.
#   fuzz/run.sh FUZZ_BUILD_DIR GAME_BINARY [SECONDS]
# Prints the executions per harness; exits non-zero on any crash, leak or sanitizer report,
# with the input that caused it kept under the work folder it names.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
game=$2
seconds=${3:-30}
work=$(mktemp -d "${TMPDIR:-/tmp}/vesper-fuzz-XXXXXX")
corpus=$work/corpus
mkdir -p "$corpus"/{scene,template,controller,timeline,save,prefs,input_script,line_table} \
  "$work/crashes"

# Level data as it ships (the scene list and the event table are no scene files).
for f in assets/scenes/*.json; do
  case "$(basename "$f")" in scenes.json | events.json) ;; *) cp "$f" "$corpus/scene/" ;; esac
done
cp assets/templates/*.json "$corpus/template/"
cp assets/animations/*.json "$corpus/controller/"
cp assets/timelines/*.json "$corpus/timeline/"
# The script files whole and in pieces of 16 lines (short inputs run faster).
cp assets/text/lines_*.txt "$corpus/line_table/"
for f in assets/text/lines_*.txt; do
  split -l 16 -a 3 "$f" "$corpus/line_table/$(basename "$f" .txt)-"
done
cp fuzz/seeds/input_script/* "$corpus/input_script/"

# Files the game writes: the save file and the preferences of a short run, and the save of
# every scene of the list that the save tool can record.
mkdir -p "$work/data" "$work/config"
VESPER_CONFIG_DIR="$work/config" SDL_AUDIODRIVER=dummy \
  "$game" --headless --frames 300 --seed 1 --data-dir "$work/data" >"$work/game.log" 2>&1 || {
  cat "$work/game.log"
  echo "fuzz: the game run that writes the seed files failed" >&2
  exit 1
}
find "$work/data" -type f -exec cp {} "$corpus/save/" \;
find "$work/config" -type f -exec cp {} "$corpus/prefs/" \;
for d in save prefs; do
  if [ -z "$(ls -A "$corpus/$d")" ]; then
    echo "fuzz: the game run wrote no $d file to start from" >&2
    exit 1
  fi
done

status=0
pids=()
names=()
for dir in "$corpus"/*/; do
  name=$(basename "$dir")
  bin="$build/fuzz/fuzz_$name"
  [ -x "$bin" ] || { echo "fuzz: no harness $bin" >&2; exit 1; }
  # ASan's leak check stays on; the fuzzer's own malloc limit is the input's.
  "$bin" -seed=1 -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=200000 \
    -print_final_stats=1 -artifact_prefix="$work/crashes/$name-" "$dir" \
    >"$work/$name.log" 2>&1 &
  pids+=($!)
  names+=("$name")
done
for i in "${!pids[@]}"; do
  name=${names[$i]}
  if ! wait "${pids[$i]}"; then
    status=1
    echo "fuzz: $name found a fault:" >&2
    grep -E "ERROR|SUMMARY|Test unit written" "$work/$name.log" >&2 || tail -20 "$work/$name.log" >&2
  fi
  execs=$(grep -o "stat::number_of_executed_units: [0-9]*" "$work/$name.log" | grep -o "[0-9]*$" || echo 0)
  printf 'fuzz %-14s %9s executions in %ss\n' "$name" "$execs" "$seconds"
done
if [ "$status" -ne 0 ]; then
  echo "fuzz: logs and inputs in $work" >&2
else
  rm -rf "$work"
fi
exit "$status"
