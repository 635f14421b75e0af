# Shared by scripts/test and scripts/demo: installs the Debian packages the
# build needs (only the missing ones) and builds one configuration.
set -euo pipefail

KORVO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Everything the build, the tests and the demo use.
KORVO_PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  libgtest-dev
  zlib1g-dev libpng-dev libssl-dev libfreetype-dev libstb-dev
  libwebp-dev libtiff-dev libopenexr-dev
  pypy3 pypy3-dev pypy3-venv python3 python3-dev python3-venv
  python3-pip python3-setuptools python3-wheel python3-numpy
  qpdf poppler-utils librsvg2-bin libxml2-utils fonts-dejavu-core
)

korvo_install_packages() {
  local missing=()
  local p
  for p in "${KORVO_PACKAGES[@]}"; do
    if ! dpkg -s "$p" 2>/dev/null | grep -q '^Status: install ok installed'; then
      missing+=("$p")
    fi
  done
  if ((${#missing[@]})); then
    echo "installing: ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
      echo "missing packages and not root: ${missing[*]}" >&2
      return 1
    fi
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  fi
}

# korvo_build DIR [cmake options...]
# The options are applied to an existing build folder too, so that one made
# by hand (or before an option existed) builds as the caller asks.
korvo_build() {
  local dir=$1
  shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$KORVO_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  else
    cmake "$dir" "$@" >/dev/null
  fi
  cmake --build "$dir" -j "$(nproc)"
}
