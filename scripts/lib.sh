# Shared helpers of scripts/test and its steps. Source it; it sets no shell options.
#
#   PELLAR_BASE_PACKAGES          what every native build of the tests needs
#   need_packages pkg[:arch]...   installs the missing Debian packages when run as root
#                                 (apt-get update once per run; adds the i386
#                                 architecture for ":i386" packages), else names them
#                                 and fails
#   build_preset NAME [TARGET...]  configures a CMake preset (warnings as errors) and
#                                 builds it, or only the targets named
#   run_preset NAME               build_preset NAME, then runs every test of the preset
#
# PELLAR_JOBS sets the build and test parallelism (default: the number of processors).

PELLAR_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PELLAR_JOBS="${PELLAR_JOBS:-$(nproc 2>/dev/null || echo 2)}"
export PELLAR_ROOT PELLAR_JOBS

say() { printf '==> %s\n' "$*"; }

# The packages of a native build with the tests (the install-tree test builds a tiny
# host with pkg-config); a step names only what it needs beyond them.
PELLAR_BASE_PACKAGES=(cmake make gcc g++ pkg-config libxml2-dev libgtest-dev libgmock-dev)

package_installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# apt-get update at most once per scripts/test run: the marker lives in the run's own
# state folder. A step run on its own has none and updates every time.
apt_marker() { [ -n "${PELLAR_STATE_DIR:-}" ] && printf '%s/apt-updated' "$PELLAR_STATE_DIR"; }

apt_update_once() {
    local marker
    marker="$(apt_marker || true)"
    if [ -n "$marker" ] && [ -e "$marker" ]; then
        return 0
    fi
    say "apt-get update"
    apt-get update -q || return 1
    if [ -n "$marker" ]; then
        touch "$marker"
    fi
}

need_packages() {
    local missing=() package marker
    if ! command -v dpkg-query >/dev/null 2>&1; then
        say "not a Debian system: make sure these are installed: $*"
        return 0
    fi
    for package in "$@"; do
        package_installed "$package" || missing+=("$package")
    done
    [ "${#missing[@]}" -eq 0 ] && return 0

    if [ "$(id -u)" -ne 0 ]; then
        say "missing Debian packages: ${missing[*]}"
        say "install them as root: apt-get install ${missing[*]}"
        case " ${missing[*]}" in *:i386*) say "(after: dpkg --add-architecture i386 && apt-get update)" ;; esac
        return 1
    fi
    case " ${missing[*]}" in
        *:i386*)
            if ! dpkg --print-foreign-architectures | grep -qx i386; then
                say "dpkg --add-architecture i386"
                dpkg --add-architecture i386 || return 1
                # The new architecture's package lists must be fetched.
                marker="$(apt_marker || true)"
                if [ -n "$marker" ]; then
                    rm -f "$marker"
                fi
            fi
            ;;
    esac
    apt_update_once || return 1
    say "apt-get install ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

build_preset() {
    local preset="$1"
    shift
    cd "$PELLAR_ROOT" || return 1
    say "configure $preset"
    cmake --preset "$preset" -DPELLAR_WERROR=ON || return 1
    say "build $preset${*:+ ($*)}"
    if [ "$#" -eq 0 ]; then
        cmake --build --preset "$preset" -j "$PELLAR_JOBS"
    else
        cmake --build --preset "$preset" -j "$PELLAR_JOBS" --target "$@"
    fi
}

run_preset() {
    build_preset "$1" || return 1
    say "test $1"
    ctest --preset "$1" -j "$PELLAR_JOBS"
}
