#!/usr/bin/env bash
# Start-up time, idle CPU and peak memory of the real program under Xvfb at
# 1920x1080: the median of five runs of bench/startup_benchmark.cpp. The same
# at 200 % (Xft.dpi 192) on a 3840x2160 Xvfb, and what one changed frame costs
# at 100 %, 150 % and 200 % before it reaches the window
# (bench/scale_benchmark.cpp). Then, with a PulseAudio server and then a
# PipeWire one of the benchmark's own, one run of click-to-sound each: from a
# press on a cell to the click cue's first samples at the server's null sink,
# beside the same click written into an already open stream; and for 10 s after
# the last cue, the CPU while idle and whether the sink has suspended.
#   bench/startup_benchmark.sh [--desktop NAME | --sdl2-compat] [build directory, default build-bench]
# With --desktop (an id of the desktop table: gnome-x11, xfce, sway, ...) every run
# starts that desktop headless instead of Xvfb, as the desktop tests do, and
# also measures the CPU of the desktop's processes (compositor, Xwayland, bus)
# for 10 s alone and for the 10 s the program idles on it, each once the
# desktop has settled for 5 s (after its start, after the first screen); no
# click-to-sound.
# With --sdl2-compat, only the start-up figures at both sizes, each run made
# twice in turn (in alternating order): on classic SDL2 and with
# SDL_DYNAMIC_API naming the sdl2-compat library that scripts/sdl2-compat.sh
# prints (SDL2's interface over SDL3), the medians side by side with
# sdl2-compat's ratio to classic; sdl_report's line names each SDL.
# The build directory is configured as a Release build if it does not exist.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
desktop=
# The runs alternate between these values of SDL_DYNAMIC_API, one column of
# figures each (unset for an empty one); by default the one column runs on
# whatever SDL this environment asks for.
apis=("${SDL_DYNAMIC_API:-}")
names=("classic SDL2")
if [[ ${1:-} == --desktop ]]; then
  desktop=$2
  shift 2
elif [[ ${1:-} == --sdl2-compat ]]; then
  apis=("" "$("$root/scripts/sdl2-compat.sh")")
  names+=("sdl2-compat")
  shift
fi
build=${1:-$root/build-bench}
runs=5

if [[ ! -f $build/CMakeCache.txt ]]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
targets=(noughtcross startup_benchmark scale_benchmark)
((${#apis[@]} == 1)) || targets+=(sdl_report)
cmake --build "$build" --target "${targets[@]}" -j2 >/dev/null

work=$(mktemp -d)
xvfb_pid=
stop_xvfb() {
  if [[ -n $xvfb_pid ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  xvfb_pid=
}
cleanup() {
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
# No sound is played; keep the audio driver from probing real devices.
export SDL_AUDIODRIVER=dummy

# Runs a command with SDL_DYNAMIC_API set for the given column (unset for an
# empty value).
with_api() {
  local api=${apis[$1]} assignment=()
  shift
  [[ -z $api ]] || assignment=("SDL_DYNAMIC_API=$api")
  env -u SDL_DYNAMIC_API "${assignment[@]}" "$@"
}

# The value after `name` on each result line of a column (default the first),
# median of the runs.
median() {
  awk -v name="$1" '{ for (i = 1; i < NF; i++) if ($i == name) print $(i + 1) }' \
    "$work/results.${2:-0}" | sort -g | sed -n "$(((runs + 1) / 2))p"
}
# One figure's medians side by side, and the second's ratio to the first.
compare() {
  local label=$1 name=$2 classic compat
  classic=$(median "$name" 0)
  compat=$(median "$name" 1)
  printf '  %-36s %12s %12s %7s\n' "$label" "$classic" "$compat" \
    "$(awk -v a="$classic" -v b="$compat" 'BEGIN { if (a > 0) printf "%.2f", b / a; else print "-" }')"
}
report() {
  if ((${#apis[@]} == 2)); then
    echo "median of $runs runs each, alternating:"
    printf '  %-36s %12s %12s %7s\n' "" "${names[0]}" "${names[1]}" ratio
    compare "window mapped after exec (ms)" mapped_ms
    compare "first screen complete after exec (ms)" startup_ms
    compare "CPU while idle for 10 s (%, ticks)" idle_cpu_percent
    compare "CPU while idle for 10 s (%, schedstat)" idle_cpu_percent_exact
    compare "peak resident memory (VmHWM, kB)" peak_rss_kb
    return
  fi
  echo "median of $runs runs:"
  echo "  window mapped after exec:         $(median mapped_ms) ms"
  echo "  first screen complete after exec: $(median startup_ms) ms (goal <= 230)"
  echo "  CPU while idle for 10 s:          $(median idle_cpu_percent) % of one core" \
    "(from utime+stime; from schedstat $(median idle_cpu_percent_exact) %; goal <= 0.3)"
  echo "  peak resident memory (VmHWM):     $(median peak_rss_kb) kB (goal <= 20480)"
}

# Xvfb of the given size picks a free display number and writes it to fd 3
# once it listens.
start_xvfb() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$work/display" \
    >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 200); do
    [[ -s $work/display ]] && break
    sleep 0.1
  done
  [[ -s $work/display ]] || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=:$(head -n1 "$work/display")
}

# Runs the benchmark `runs` times with the given options in each column,
# taking the columns in turn and in reversed order every other run, then
# reports.
measure() {
  local columns=${#apis[@]} run turn column line
  rm -f "$work"/results.*
  for run in $(seq "$runs"); do
    for turn in $(seq 0 $((columns - 1))); do
      column=$(((run % 2 == 1) ? turn : columns - 1 - turn))
      line=$(with_api "$column" "$build/startup_benchmark" "$@" "$build/noughtcross")
      if ((columns == 1)); then
        echo "run $run: $line"
      else
        echo "run $run, ${names[column]}: $line"
      fi
      echo "$line" >>"$work/results.$column"
    done
  done
  report
}

if [[ -n $desktop ]]; then
  echo "on $desktop:"
  measure --desktop "$desktop"
  echo "  the desktop's CPU, 10 s alone:            $(median desktop_alone_idle_cpu_percent) %" \
    "of one core"
  echo "  the desktop's CPU, 10 s the program idles: $(median desktop_idle_cpu_percent) %"
  exit 0
fi

# Which SDL each column runs on (sdl_report also complains, on its standard
# error, when it is not the one asked for).
if ((${#apis[@]} == 2)); then
  for column in "${!apis[@]}"; do
    echo "${names[column]}: $(with_api "$column" "$build/sdl_report" || true)"
  done
fi
start_xvfb 1920x1080
echo "at 96 dpi on 1920x1080:"
measure
stop_xvfb
start_xvfb 3840x2160
echo "at 192 dpi (Xft.dpi) on 3840x2160:"
measure --dpi 192
stop_xvfb
((${#apis[@]} == 1)) || exit 0
"$build/scale_benchmark"
start_xvfb 1920x1080

for command in pulseaudio pipewire pipewire-pulse wireplumber parec pacat pactl dbus-daemon; do
  if ! command -v "$command" >/dev/null; then
    echo "click-to-sound: skipped, $command is not installed (scripts/setup.sh --tests)"
    exit 0
  fi
done
unset SDL_AUDIODRIVER
status=0
"$build/startup_benchmark" --click-to-sound "$build/noughtcross" >"$work/sound" || status=$?
value() { awk -v name="$1" '{ for (i = 1; i < NF; i++) if ($i == name) print $(i + 1) }' <<<"$line"; }
while read -r line; do
  echo "with a $(value server) server (null sink):"
  echo "  the run's first click to sound:                 $(value first_cue_of_run_ms) ms"
  echo "  click to sound, 8 presses 1.5 s and 6 s apart:  median" \
    "$(value click_to_sound_median_ms) ms, worst $(value click_to_sound_worst_ms) ms"
  echo "    of which from the game's asking for the cue:  median" \
    "$(value cue_to_sound_median_ms) ms, worst $(value cue_to_sound_worst_ms) ms"
  echo "  an open stream's write to sound, 8 times:       median" \
    "$(value open_stream_median_ms) ms, worst $(value open_stream_worst_ms) ms" \
    "(goal: the game's within 1.3 times this)"
  echo "  CPU for 10 s after the last cue:                $(value idle_cpu_percent_with_server) %" \
    "of one core (from schedstat $(value idle_cpu_percent_with_server_exact) %; goal <= 0.3);" \
    "the server: $(value server_idle_cpu_percent) %"
  echo "  the sink $(value sink_state_after_ms) ms after the last cue:           $(value sink_state)" \
    "(goal: SUSPENDED)"
  echo "  Escape to exit:                                 $(value exit_ms) ms"
done <"$work/sound"
exit "$status"
