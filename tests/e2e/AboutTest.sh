#!/usr/bin/env bash
# The real program under Xvfb and openbox: "About" opens the about window on top of the main
# window and in the middle of the desktop, the main window takes no click while it is open,
# "Visit website" hands the address to the desktop's opener and "Close" hides it again.
source "$(dirname "$0")/desktop.sh"
BINARY=$1
WEBSITE=${BLINKSHOT_WEBSITE:-https://blinkshot.example.org/}

FORM=E4E8EF         # the theme's window background
LINE=C5C5C5         # borders of buttons and the block
# The band's colours as the theme writes them, 0xBBGGRR: it starts from the first (GradientEnd1)
# and blends towards the second (GradientStart1).
BAND_FROM=DEC5B8
BAND_TO=EFE8E4

# The band's row i of 40 as RRGGBB: each channel is (to * (w + 1) + from * (255 - w)) / 256 with
# the weight w = 256 * i / 40.
band_row() {
  local w=$((256 * $1 / 40)) rgb="" shift a b
  for shift in 0 8 16; do
    a=$(((16#$BAND_FROM >> shift) & 255))
    b=$(((16#$BAND_TO >> shift) & 255))
    rgb+=$(printf '%02X' $(((b * (w + 1) + a * (255 - w)) / 256)))
  done
  echo "$rgb"
}

# The desktop's URL opener, standing in for the browser: it writes down its arguments.
mkdir -p "$WORK/bin"
cat >"$WORK/bin/xdg-open" <<STUB
#!/bin/sh
printf '%s\n' "\$#" "\$@" >"$WORK/opened.tmp" && mv "$WORK/opened.tmp" "$WORK/opened"
STUB
chmod +x "$WORK/bin/xdg-open"
export PATH="$WORK/bin:$PATH"

start_desktop
start_blinkshot "$BINARY"
MAIN=$(wait_window Blinkshot)
wait_pixel "$MAIN" 600 552 "$LINE"      # "About" is there
click_at "$MAIN" 600 572

ABOUT=$(wait_window About)
size=$(xwininfo -id "$ABOUT" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
[ "$size" = 224x112 ] || fail "the about window's client area is $size, not 224x112"
xprop -id "$ABOUT" _NET_WM_STATE | grep _NET_WM_STATE_ABOVE >/dev/null || fail "the about window is not kept on top"
# The window's Motif hints (flags, functions, decorations): it can be moved, resized (the fixed
# size is set apart) and closed, and it has a title and a system menu, but no minimise or
# maximise. Openbox offers minimising whatever a window asks, so the hints are what the program
# can be held to.
read -r functions decorations < <(xprop -id "$ABOUT" _MOTIF_WM_HINTS | awk -F'[=,]' '{ print $3, $4 }')
(((functions & 0x19) == 0 && (functions & 0x20) != 0)) ||
  fail "the about window's functions are $functions: not close without minimise and maximise"
(((decorations & 0x61) == 0 && (decorations & 0x18) == 0x18)) ||
  fail "the about window's decorations are $decorations: not title and menu without minimise and maximise boxes"
for _ in $(seq 100); do is_centred "$ABOUT" && break; sleep 0.2; done
is_centred "$ABOUT" || fail "the about window ($(outer_box "$ABOUT")) is not centred in $(work_area)"

# The background around the texts, and the band: every row at both edges, beside the buttons.
wait_pixel "$ABOUT" 2 111 "$(band_row 39)"
screenshot "$ABOUT" "$WORK/about.ppm"
[ "$(screen "$WORK/about.ppm" count "$FORM" 0 0 8 72)" -eq 576 ] || fail "the about window's background is not the theme's"
for x in 2 221; do
  seen=$(screen "$WORK/about.ppm" column "$x" 72 112 | tr '\n' ' ')
  expected=$(for i in $(seq 0 39); do band_row "$i"; done | tr '\n' ' ')
  [ "$seen" = "$expected" ] || fail "the band at column $x is [$seen], not [$expected]"
done

# The main window beneath takes no click: "START!" leaves the title screen as it is, and the
# about window stays in front of it.
click_at "$MAIN" 80 572
sleep 1
screenshot "$MAIN" "$WORK/main.ppm"
[ "$(screen "$WORK/main.ppm" count 000000 104 184 745 337)" -gt 1000 ] || fail "\"START!\" was taken while the about window was open"

# The window manager's stacking, bottom first. (A screenshot of the whole screen cannot tell:
# under Xvfb it shows a window mapped after the first ones black, though the frame buffer holds
# the window's pixels.)
stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //' | tr -d ,)
above=$(awk -v main="$(printf '0x%x' "$MAIN")" -v about="$(printf '0x%x' "$ABOUT")" '{
  for (i = 1; i <= NF; i++) { if ($i == main) m = i; if ($i == about) a = i }
  print (m && a && a > m) ? "yes" : "no" }' <<<"$stacking")
[ "$above" = yes ] || fail "the main window came in front of the about window: stacking $stacking"

# "Visit website": the opener gets the address as its one argument; the window stays.
click_at "$ABOUT" 64 92
for _ in $(seq 100); do [ -s "$WORK/opened" ] && break; sleep 0.1; done
[ -s "$WORK/opened" ] || fail "no URL opener was run"
[ "$(cat "$WORK/opened")" = "$(printf '1\n%s' "$WEBSITE")" ] || fail "the opener got [$(cat "$WORK/opened")], not the one argument $WEBSITE"
xwininfo -id "$ABOUT" | grep IsViewable >/dev/null || fail "the about window closed after \"Visit website\""

# "Close" hides it, and the main window takes clicks again: "START!" shows the block.
click_at "$ABOUT" 172 92
for _ in $(seq 100); do xwininfo -id "$ABOUT" 2>/dev/null | grep IsViewable >/dev/null || break; sleep 0.1; done
! xwininfo -id "$ABOUT" 2>/dev/null | grep IsViewable >/dev/null || fail "\"Close\" left the about window open"
click_at "$MAIN" 80 572
wait_pixel "$MAIN" 136 56 "$LINE"       # the block's top border
echo "e2e about: opened on top and centred, band right, main window blocked, $WEBSITE opened, closed"
