#!/usr/bin/env bash
# configure.sh <build dir> [cmake option...]: configures the build folder with exactly these options
# (and the compiler the environment names), afresh whenever they differ from those it was last
# configured with: CMake's cache would keep an option that is no longer given.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?build dir}
shift
options=(-G Ninja "$@")
wanted=$(printf '%s\n' "${options[@]}" "CC=${CC:-}" "CXX=${CXX:-}" "CXXFLAGS=${CXXFLAGS:-}")
stamp=$build/configured-with
[[ -f $build/build.ninja && -f $stamp && $(<"$stamp") == "$wanted" ]] && exit 0
cmake --fresh -S . -B "$build" "${options[@]}"
printf '%s\n' "$wanted" >"$stamp"
