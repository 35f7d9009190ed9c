#!/bin/bash
# kestrova-cli iso: disc images read back by readers that are not our own.
# isoinfo (genisoimage) shows both volume labels and Joliet level 3 and lists
# both trees; xorriso finds every file; osirrox extracts a folder equal to
# the source byte for byte, without the project file; 7z lists the Joliet
# names. Colliding, long, non-ASCII and deep names come out as documented;
# a fixed date gives the same bytes twice; the image written into the
# folder itself is not part of its own layout.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cli="${KV_CLI:-$root/build/native/kestrova-cli}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for tool in isoinfo xorriso osirrox 7z; do
  command -v "$tool" >/dev/null || { echo "iso_image: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
done

src="$work/disc"
mkdir -p "$src/Docs/Sub Folder" "$src/d1/d2/d3/d4/d5/d6/d7/d8/d9/d10" "$src/Grüße"
printf 'MZ built application' >"$src/Setup.exe"
printf 'project' >"$src/demo.ksv"
printf '[autorun]\r\nopen=setup.exe\r\n' >"$src/autorun.inf"
head -c 300000 /dev/urandom >"$src/Docs/manual.pdf"
printf 'one' >"$src/Docs/a b.txt"
printf 'two' >"$src/Docs/a_b.txt"
printf 'emoji' >"$src/Grüße/😀 smile.txt"
long=$(printf 'L%.0s' $(seq 70))
printf 'long' >"$src/Docs/Sub Folder/$long.txt"
printf 'deep' >"$src/d1/d2/d3/d4/d5/d6/d7/d8/d9/d10/bottom.txt"
: >"$src/empty.dat"

iso="$work/out.iso"
"$cli" iso "$src" -o "$iso" --label "Demo Disc" --exclude "$src/demo.ksv" --date 2026-12-14T10:30:00+01:00 \
  >"$work/stdout.txt" 2>"$work/log.txt"
grep -Fq '========== ADD FILES TO CD/DVD LAYOUT ... ' "$work/log.txt"
grep -Fq 'Save ISO image file completed!' "$work/log.txt"
grep -Fq "File Warning: $src/d1/d2/d3/d4/d5/d6/d7/d8 -- The folder is deeper than 8 levels" "$work/log.txt"
grep -Fq "The name is longer than 64 characters; it is written as \"$(printf 'L%.0s' $(seq 60)).txt\"" "$work/log.txt"

# Volume descriptors: both labels, Joliet level 3 (isoinfo: the ISO one).
isoinfo -d -i "$iso" >"$work/d.txt"
grep -Fxq 'Volume id: DEMO_DISC' "$work/d.txt"
grep -Fq 'Joliet with UCS level 3 found' "$work/d.txt"
# the Joliet label as typed (blkid reads the Joliet descriptor's)
blkid -p -o value -s LABEL "$iso" | grep -Fxq 'Demo Disc'

# ISO 9660 names: upper case, ";1", numbered collisions in name order.
isoinfo -l -i "$iso" >"$work/l.txt"
for name in SETUP.EXE\;1 AUTORUN.INF\;1 EMPTY.DAT\;1 A_B.TXT\;1 A_B~1.TXT\;1 MANUAL.PDF\;1 BOTTOM.TXT\;1; do
  grep -Fq " $name" "$work/l.txt" || { echo "iso_image: $name missing from the ISO tree"; cat "$work/l.txt"; exit 1; }
done
if grep -Fq 'DEMO.KSV' "$work/l.txt"; then echo "iso_image: the project file is in the image"; exit 1; fi

# Joliet names as typed; the 70-letter name cut to 64 units (isoinfo knows
# no UTF-8: the non-ASCII names are checked through 7z and the extraction).
isoinfo -J -l -i "$iso" >"$work/j.txt"
for name in Setup.exe 'a b.txt' a_b.txt "$(printf 'L%.0s' $(seq 60)).txt" 'Sub Folder'; do
  grep -aFq " $name" "$work/j.txt" || { echo "iso_image: \"$name\" missing from the Joliet tree"; cat "$work/j.txt"; exit 1; }
done

# xorriso finds every file and folder of the source but the project file.
xorriso -joliet on -indev "$iso" -find / -type f 2>/dev/null | sed "s/^'//; s/'$//" | sort >"$work/found.txt"
test "$(wc -l <"$work/found.txt")" = 9
grep -Fxq '/d1/d2/d3/d4/d5/d6/d7/d8/d9/d10/bottom.txt' "$work/found.txt"

# osirrox extracts the Joliet tree: the source byte for byte, less demo.ksv.
mkdir "$work/x"
osirrox -joliet on -indev "$iso" -extract / "$work/x" >/dev/null 2>&1
chmod -R u+w "$work/x"
rm "$src/demo.ksv"
mv "$src/Docs/Sub Folder/$long.txt" "$src/Docs/Sub Folder/$(printf 'L%.0s' $(seq 60)).txt"
diff -r "$src" "$work/x"

# 7z reads the Joliet names too.
7z l "$iso" >"$work/7z.txt"
grep -Fq '😀 smile.txt' "$work/7z.txt"
grep -Fq 'manual.pdf' "$work/7z.txt"

# A fixed date gives the same bytes; an image saved inside the folder
# leaves itself out.
"$cli" iso "$src" -o "$work/again.iso" --label "Demo Disc" --date 2026-12-14T10:30:00+01:00 >/dev/null 2>&1
"$cli" iso "$src" -o "$work/third.iso" --label "Demo Disc" --date 2026-12-14T10:30:00+01:00 >/dev/null 2>&1
cmp "$work/again.iso" "$work/third.iso"
"$cli" iso "$src" -o "$src/self.iso" --date 2026-12-14 >/dev/null 2>&1
"$cli" iso "$src" -o "$src/self.iso" --date 2026-12-14 >/dev/null 2>&1
if isoinfo -l -i "$src/self.iso" | grep -Fq 'SELF.ISO'; then echo "iso_image: the image holds itself"; exit 1; fi

# Bad input: a missing folder and a bad date fail with a message.
if "$cli" iso "$work/none" -o "$work/none.iso" 2>"$work/err.txt"; then exit 1; fi
grep -Fq 'cannot be read' "$work/err.txt"
test ! -e "$work/none.iso"
if "$cli" iso "$src" -o "$work/bad.iso" --date 14.12.2026 2>"$work/err.txt"; then exit 1; fi
grep -Fq 'is not a date' "$work/err.txt"
echo "iso_image: passed"
