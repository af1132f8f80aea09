# Sourced by the benchmark scripts (bash): `hf NAME COMMAND...` times the commands
# with hyperfine, $runs runs after one warm-up, the figures into times/NAME.json.
hf() {
  local name=$1
  shift
  hyperfine --style none --warmup 1 --runs "$runs" --output=pipe --shell=bash \
    --export-json "times/$name.json" "$@" >/dev/null
}
