# Shared steps of scripts/run and scripts/test: install what is missing, configure and build.

TOP="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
  local wanted missing=()
  wanted=$(grep -v '^\s*#' "$TOP/scripts/packages.txt" | grep -v '^\s*$')
  for p in $wanted; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
}

# The one configuration of build/, shared by scripts/run and scripts/test, so that a switch between them
# rebuilds nothing: warnings as errors, the sources compiled in batches (cmake/Tarvelon.cmake, TARVELON_UNITY).
BUILD_OPTIONS=(-DTARVELON_WERROR=ON -DTARVELON_UNITY=ON)

# configure DIR [cmake options...]
configure() {
  local dir="$1"; shift
  cmake -S "$TOP" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

# build DIR [cmake options...]: everything, tests and benchmarks included.
build() {
  configure "$@"
  cmake --build "$1"
}

# What an operator runs: the window's program, the database tool, the templates and the preview program.
PROGRAM_TARGETS=(tarvelon tarvelon-db templates pr dbf_blanks)

# timed NAME COMMAND...: runs the command and notes its wall-clock time and the CPU time (user and system)
# of the processes it ran; print_times lists every phase noted.
PHASE_TIMES=()
PHASE_CPU=
timed() {
  local name="$1"; shift
  local start cpu_before cpu_after wall line
  if [ -z "$PHASE_CPU" ]; then
    PHASE_CPU=$(mktemp)
    trap 'rm -f "$PHASE_CPU"' EXIT
  fi
  start=$(date +%s.%N)
  children_cpu >"$PHASE_CPU"
  cpu_before=$(cat "$PHASE_CPU")
  "$@"
  children_cpu >"$PHASE_CPU"
  cpu_after=$(cat "$PHASE_CPU")
  wall=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
  line=$(awk -v n="$name" -v w="$wall" -v b="$cpu_before" -v a="$cpu_after" -v load="$(cut -d' ' -f1-3 /proc/loadavg)" \
    'BEGIN { split(b, x); split(a, y); u = y[1] - x[1]; s = y[2] - x[2];
             printf "%-16s %7.1f s wall %8.1f s CPU (user %.1f, system %.1f), load %s", n, w, u + s, u, s, load }')
  PHASE_TIMES+=("$line")
  echo "== time: $line"
}

# The user and system seconds of this shell's finished children, from bash's own "times" (run in this
# shell, not in a subshell, which would count its own children only).
children_cpu() {
  times >"$PHASE_CPU.times"
  tail -n 1 "$PHASE_CPU.times" | awk '{ u = $1; s = $2; sub(/s$/, "", u); sub(/s$/, "", s);
    split(u, p, "m"); split(s, q, "m"); printf "%.2f %.2f", p[1] * 60 + p[2], q[1] * 60 + q[2] }'
  rm -f "$PHASE_CPU.times"
}

print_times() {
  echo "== times of the phases:"
  local line
  for line in "${PHASE_TIMES[@]}"; do echo "   $line"; done
}
