#!/usr/bin/env bash
# Installs the Debian packages listed in deps.txt that are not installed yet.
# Idempotent; runs apt-get as root, or through sudo for an ordinary user.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mapfile -t pkgs < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$here/deps.txt")
# One query for the whole list: dpkg-query prints a line per installed package and complains
# on stderr about the ones it does not know.
mapfile -t installed < <(dpkg-query -W -f='${Package} ${Status}\n' "${pkgs[@]}" 2>/dev/null \
                         | awk '$NF == "installed" && $(NF-1) == "ok" {print $1}' || true)
declare -A have=()
for p in "${installed[@]}"; do have[$p]=1; done
missing=()
for p in "${pkgs[@]}"; do
  [[ -n "${have[$p]:-}" ]] || missing+=("$p")
done
sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The number-formatting tests run under a decimal-comma locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "note: de_DE.UTF-8 locale not generated"
fi
