# Shared by the scripts: where the checkout is, and how to get and configure what they need.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Installs those of the named Debian packages that are missing.
need_packages() {
    if ! command -v apt-get >/dev/null; then
        echo "No apt here. Please see to it that the equivalents of these Debian packages are installed: $*" >&2
        return
    fi

    local package missing=()
    for package; do
        [[ $(dpkg-query --show --showformat='${db:Status-Status}' "$package" 2>/dev/null) == installed* ]] ||
            missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    local as_root=()
    ((EUID == 0)) || as_root=(sudo)
    echo "Installing ${missing[*]}" >&2
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Installs what a build needs and configures the named preset. Warnings are errors only in CI.
configure() {
    need_packages g++ cmake ninja-build pkg-config zlib1g-dev libhdf5-dev libboost-dev libcppunit-dev
    [[ $1 != clang ]] || need_packages clang
    local strict=OFF
    [[ ${CI:-} != true ]] || strict=ON
    cmake -S "$root" --preset "$1" --log-level=WARNING -DQUORL_WARNINGS_AS_ERRORS=$strict
}
