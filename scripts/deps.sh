#!/usr/bin/env bash
# Installs the Debian packages vell needs to build and test, and nothing
# when they are all present already (dpkg answers without the network);
# then the syntax grammars from the npm registry, when they are missing.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libfmt-dev libutf8proc-dev libre2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libvterm-dev
  clang libclang-rt-dev
  nodejs npm
)

# A package counts as present when it is installed or when an installed
# package provides it (a Node.js build that carries its own npm).
provided=" $(dpkg-query -W -f='${db:Status-Abbrev} ${Provides}\n' 2>/dev/null \
  | awk '$1 == "ii" { $1 = ""; print }' | tr ',' '\n' | awk '{ print $1 }' | tr '\n' ' ') "

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    case "$provided" in *" $p "*) continue ;; esac
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "vell: installing missing packages: ${missing[*]}" >&2
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo apt-get update
    sudo DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
  else
    echo "vell: cannot install packages without root. Run:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
fi

# The parser runtime and the grammars the syntax highlighting compiles
# from source, pinned by package-lock.json, go into node_modules/ with
# npm ci (no install scripts: npm builds and runs nothing). It runs only
# when the folder is missing or was installed from another lock.
root="$(cd "$(dirname "$0")/.." && pwd)"
stamp="$root/node_modules/.vell-lock"
want="$(sha256sum "$root/package-lock.json" | cut -d' ' -f1)"
if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$want" ]; then
  echo "vell: installing the syntax grammars (npm ci)" >&2
  (cd "$root" && npm ci --ignore-scripts --legacy-peer-deps --no-audit --no-fund >&2)
  echo "$want" > "$stamp"
fi
