# Sourced by the scripts that run Windows programs: a private Wine prefix in
# build/, no debug noise, no window manager delays, no sound device.
# Defines kv_wine_start / kv_wine_stop and kv_xvfb_start / kv_xvfb_stop.
root="${root:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
export WINEPREFIX="$root/build/wineprefix"
export WINEDEBUG=-all
export WINEARCH=win64
# The 64-bit loader, called directly: /usr/bin/wine prefers wine32 when it is
# installed, and wine32 cannot start where 32-bit Linux programs are refused.
KV_WINE=/usr/lib/wine/wine64
export WINELOADER=$KV_WINE
kv_wine() { "$KV_WINE" "$@"; }
export WINESERVER=/usr/lib/wine/wineserver64
export WINEDLLOVERRIDES="mscoree,mshtml="

kv_wine_start() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    timeout 300 "$KV_WINE" wineboot -i >/dev/null 2>&1 || true
    timeout 60 "$WINESERVER" -w || true
    timeout 60 "$KV_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
    timeout 60 "$KV_WINE" reg add 'HKCU\Software\Wine\Drivers' /v Audio /d "" /f >/dev/null 2>&1 || true
    timeout 60 "$WINESERVER" -w || true
  fi
  # Wine's own fonts (Marlett draws the caption buttons, Tahoma and MS Sans
  # Serif the dialogs); without them the title-bar buttons show letters.
  if [ -d /usr/share/wine/fonts ] && [ ! -f "$WINEPREFIX/drive_c/windows/Fonts/marlett.ttf" ]; then
    mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
    cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  fi
  "$WINESERVER" -p >/dev/null 2>&1 || true
}

kv_wine_stop() { "$WINESERVER" -k >/dev/null 2>&1 || true; }

kv_xvfb_start() {
  if [ -z "${KV_XVFB_PID:-}" ]; then
    local n=99
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    KV_XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  fi
}

kv_xvfb_stop() {
  if [ -n "${KV_XVFB_PID:-}" ]; then kill "$KV_XVFB_PID" 2>/dev/null || true; wait "$KV_XVFB_PID" 2>/dev/null || true; fi
  KV_XVFB_PID=
}

# The Windows build whose programs Wine can start here: the 32-bit product
# when this machine runs 32-bit Wine, else its x86-64 twin.
if [ -x /usr/lib/wine/wine ] && /usr/lib/wine/wine --version >/dev/null 2>&1; then
  KV_WIN_BUILD="$root/build/win32"
  KV_WINE=/usr/lib/wine/wine
  export WINELOADER=$KV_WINE WINEARCH=win32 WINESERVER=/usr/lib/wine/wineserver32
  export WINEPREFIX="$root/build/wineprefix32"
else
  KV_WIN_BUILD="$root/build/win64"
fi
