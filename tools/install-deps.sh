#!/usr/bin/env bash
# Installs what building and testing need on a Debian 12 machine (as root).
set -euo pipefail
packages=(cmake g++ make qt6-base-dev qt6-base-dev-tools libgtest-dev fonts-liberation2)
missing=()
for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi
