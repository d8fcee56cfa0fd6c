#!/usr/bin/env bash
# Formats the C++ files of engine/, game/, app/, tools/, tests/ and bench/ with
# the root .clang-format (Debian's clang-format, scripts/packages.txt).
#   scripts/format.sh           rewrites the files in place
#   scripts/format.sh --check   changes nothing, lists the files that would
#                               change and exits 1 if there is any
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

check=false
case "${1:-}" in
  "") ;;
  --check) check=true ;;
  *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac
if ! command -v clang-format > /dev/null; then
  echo "format: clang-format is missing (scripts/install-deps.sh installs it)" >&2
  exit 2
fi

files() { find engine game app tools tests bench -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z; }

if ! $check; then
  files | xargs -0 -P "$(nproc)" -n 16 clang-format -i --style=file
  exit 0
fi
changed="$(files | xargs -0 -P "$(nproc)" -n 1 sh -c 'clang-format --style=file "$1" | cmp -s - "$1" || echo "$1"' _ | sort)"
if [[ -n "$changed" ]]; then
  echo "$changed"
  echo "format: $(wc -l <<< "$changed") files would change (scripts/format.sh rewrites them)"
  exit 1
fi
echo "format: every file is formatted"
