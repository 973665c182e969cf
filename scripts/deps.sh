#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, when any is missing.
set -eu
pkgs=(cmake ninja-build g++ pkg-config libgl-dev
      qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-multimedia-dev
      qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools libcjson-dev libxcb-randr0-dev libxcb-xtest0-dev
      libxcb-xfixes0-dev
      # Tests record every gamma ramp the X server is given.
      libxcb-record0-dev
      xvfb xauth fonts-dejavu-core
      # Desktop tests: keys typed into the virtual X server, a window manager that moves windows,
      # two compositing managers that blend translucent windows (they draw a change of alpha
      # differently), a private session bus, keyboard
      # maps changed as users do (setxkbmap, xkbcomp; xmodmap); two more window managers that
      # raise a window chosen by Alt+Tab only once Alt is released.
      xdotool openbox xcompmgr picom dbus-daemon x11-xkb-utils x11-xserver-utils fluxbox icewm
      # One more that places and restacks windows its own way (reads its settings over a session bus).
      xfwm4
      # Monitors plugged in and out: a real X server with several outputs, and xrandr.
      xserver-xorg-core xserver-xorg-video-dummy
      # The end-to-end day runs in a zone of its own.
      tzdata
      # Chinese and Japanese texts and the full-width "＋" have no glyphs in DejaVu; this small
      # font has them all (the tests check that every translated character has a font).
      fonts-wqy-microhei)
# One query for all of them: a package that is not installed is missing from its answer, or
# listed there without "install ok installed".
declare -A installed=()
while read -r name state; do
  if [ "$state" = "install ok installed" ]; then installed[$name]=1; fi
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${pkgs[@]}" 2>/dev/null || true)
missing=()
for p in "${pkgs[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi
