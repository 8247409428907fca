#!/usr/bin/env bash
# Formats the kit's C++ sources with the repository's .clang-format; with --check, changes
# nothing and fails when a file differs from its formatted form.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t sources < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' 2>/dev/null ||
    find core ui widgets map_editor engine_editor linker app tests bench -name '*.cpp' -o -name '*.h')
if [ "${1:-}" = "--check" ]; then
    clang-format --dry-run --Werror "${sources[@]}"
    echo "${#sources[@]} files formatted as .clang-format asks"
else
    clang-format -i "${sources[@]}"
fi
