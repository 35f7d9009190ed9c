#!/usr/bin/env bash
# Set-up on a truly fresh machine: builds a minimal Debian 12 root
# (debootstrap --variant=minbase) in build/fresh-root, copies the checkout
# in (the files git knows, without build/), mounts /proc, /dev and /dev/shm
# and runs the README's two commands inside it as root:
#   scripts/run.sh      then      scripts/test.sh
# and reports both results. Needs root and the network to Debian's mirror;
# installs debootstrap on this machine when it is missing. Slow: set-up and a
# full build on this machine's cores. The root is kept for a rerun
# (KV_FRESH_KEEP=0 removes it at the end); KV_FRESH_MIRROR picks the mirror.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root" || exit 1
if [ "$(id -u)" != 0 ]; then
  echo "fresh-check.sh: run as root (debootstrap, chroot and mounts need it)" >&2
  exit 1
fi
mirror="${KV_FRESH_MIRROR:-http://deb.debian.org/debian}"
chroot_dir="$root/build/fresh-root"
checkout=/root/kestrova

if ! command -v debootstrap >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap >/dev/null || exit 1
fi

mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[$i]}" 2>/dev/null; done
  if [ "${KV_FRESH_KEEP:-1}" = 0 ]; then rm -rf --one-file-system "$chroot_dir"; fi
}
trap cleanup EXIT

if [ ! -x "$chroot_dir/usr/bin/apt-get" ]; then
  echo "fresh-check.sh: debootstrap --variant=minbase bookworm $chroot_dir"
  rm -rf --one-file-system "$chroot_dir"
  debootstrap --variant=minbase bookworm "$chroot_dir" "$mirror" >"$root/build/fresh-debootstrap.log" 2>&1 ||
    { echo "fresh-check.sh: debootstrap failed (build/fresh-debootstrap.log)"; exit 1; }
fi
# The machine's network as it is: its name servers and the certificate
# authorities it trusts (where a proxy inspects TLS, its authority too), so
# the root reaches Debian's and npm's registries as this machine does. These
# are the machine's settings, not the project's set-up.
cp /etc/resolv.conf "$chroot_dir/etc/resolv.conf" 2>/dev/null || true
if [ -d /usr/local/share/ca-certificates ]; then
  mkdir -p "$chroot_dir/usr/local/share/ca-certificates"
  cp -a /usr/local/share/ca-certificates/. "$chroot_dir/usr/local/share/ca-certificates/"
fi
if [ -f /etc/ssl/certs/ca-certificates.crt ]; then
  mkdir -p "$chroot_dir/etc/ssl/certs"
  cp /etc/ssl/certs/ca-certificates.crt "$chroot_dir/etc/ssl/certs/ca-certificates.crt"
fi
[ -f /etc/npmrc ] && cp /etc/npmrc "$chroot_dir/etc/npmrc"

# The checkout, as a new user would clone it: tracked files only.
rm -rf "$chroot_dir$checkout"
mkdir -p "$chroot_dir$checkout"
if git -C "$root" rev-parse >/dev/null 2>&1; then
  git -C "$root" ls-files -z | (cd "$root" && xargs -0 cp --parents -t "$chroot_dir$checkout")
else
  tar -C "$root" --exclude=./build -cf - . | tar -C "$chroot_dir$checkout" -xf -
fi

for m in proc dev dev/shm; do
  mkdir -p "$chroot_dir/$m"
  case "$m" in
    proc) mount -t proc proc "$chroot_dir/proc" ;;
    dev) mount --rbind /dev "$chroot_dir/dev" ;;
    dev/shm) mount -t tmpfs shm "$chroot_dir/dev/shm" ;;
  esac && mounted+=("$chroot_dir/$m")
done

inside() {  # log name, command
  chroot "$chroot_dir" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 ${NODE_EXTRA_CA_CERTS:+NODE_EXTRA_CA_CERTS=$NODE_EXTRA_CA_CERTS} \
    ${SSL_CERT_FILE:+SSL_CERT_FILE=$SSL_CERT_FILE} bash -c "cd $checkout && $2" >"$root/build/fresh-$1.log" 2>&1
}

inside run "scripts/run.sh"
run_rc=$?
inside test "scripts/test.sh"
test_rc=$?
test_last=$(tail -1 "$root/build/fresh-test.log")

echo "fresh-check.sh: scripts/run.sh exit $run_rc (build/fresh-run.log)"
echo "fresh-check.sh: scripts/test.sh exit $test_rc: $test_last (build/fresh-test.log)"
[ "$run_rc" = 0 ] && [ "$test_rc" = 0 ]
