# Sourced by scripts/play, scripts/test and scripts/web: installs the Debian
# packages the project needs, running apt-get update once and only when
# something is missing.
MATCH3_PACKAGES=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsqlite3-dev nlohmann-json3-dev libcli11-dev libmimalloc-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  fonts-dejavu-core
  xvfb xauth xdotool x11-utils imagemagick
  clang-14 libclang-rt-14-dev
  parallel  # scripts/simulate-cluster spreads a simulation's shares with it
  python3-scipy  # scripts/quick-games-check tests quick games against the exact ones
)

# The web page: its compiler, the browser and node that its tests drive, and
# the encoder and rasteriser of its sounds and icons (scripts/web-assets).
MATCH3_WEB_PACKAGES=(emscripten chromium nodejs vorbis-tools librsvg2-bin)

# Installs MATCH3_PACKAGES and the packages given as arguments.
match3_install_deps() {
  local missing=()
  local p
  for p in "${MATCH3_PACKAGES[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  local cmd="apt-get update && apt-get install -y ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
      echo "Installing: ${missing[*]}"
      sudo apt-get update && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
      return $?
    fi
    echo "These packages are missing: ${missing[*]}" >&2
    echo "Install them as root, then run this again:" >&2
    echo "  sudo sh -c '$cmd'" >&2
    return 1
  fi
  echo "Installing: ${missing[*]}"
  apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
}

match3_jobs() {
  nproc 2>/dev/null || echo 2
}
