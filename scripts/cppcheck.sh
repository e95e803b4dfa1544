#!/usr/bin/env bash
# Static analysis of our own sources with cppcheck (warnings and style); any
# finding fails. Called by test.sh; runs on its own as well.
set -euo pipefail
ZX_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ZX_ROOT"

# Suppressed, and why:
# - useStlAlgorithm: the code keeps to plain loops over its fixed arrays, in
#   the style of the rest of the game, rather than <algorithm> calls.
# - unusedStructMember in the tests: the parameterised tests read their case
#   records through GoogleTest's GetParam(), which cppcheck cannot follow.
cppcheck --enable=warning,style --std=c++17 --language=c++ \
    --library=googletest \
    -I . --inline-suppr --quiet --error-exitcode=1 -j "$(nproc)" \
    --suppress=useStlAlgorithm \
    --suppress='unusedStructMember:tests/*' \
    shell assets game screens scores sound tools tests bench
