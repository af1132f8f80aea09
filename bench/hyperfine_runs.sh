# Sourced by the benchmark scripts (bash): `hf NAME COMMAND...` times the commands
# with hyperfine, $runs runs after one warm-up, the figures into times/NAME.json.
# Without hyperfine, a timer of its own writes the same fields (the mean, the runs),
# its output piped into cat as hyperfine's --output=pipe does.
hf() {
  local name=$1
  shift
  if command -v hyperfine >/dev/null; then
    hyperfine --style none --warmup 1 --runs "$runs" --output=pipe --shell=bash \
      --export-json "times/$name.json" "$@" >/dev/null
    return
  fi
  local i t0 t1 times=()
  for i in $(seq 0 "$runs"); do
    t0=$(date +%s%N)
    bash -c "$1" | cat >/dev/null
    t1=$(date +%s%N)
    [ "$i" = 0 ] || times+=($((t1 - t0)))
  done
  printf '%s\n' "${times[@]}" | awk '{ s += $1; v[NR] = $1 / 1e9 }
    END { printf "{\"results\": [{\"mean\": %.6f, \"times\": [", s / NR / 1e9
          for (i = 1; i <= NR; ++i) printf "%s%.6f", (i > 1 ? ", " : ""), v[i]; print "]}]}" }' >"times/$name.json"
}
