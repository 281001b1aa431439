#!/usr/bin/env bash
# Rebuilds resources/fonts/HarmonyOS_Sans_SC_Medium.ttf: the glyphs of Noto
# Sans CJK SC Medium (SIL OFL 1.1) that the interface needs, so Chinese texts
# render on machines without a CJK font. Run it after adding or changing
# Chinese texts (translation catalogues or QML) and commit the result; the
# unit test tst_FontCoverage fails while a translated character is missing.
#
# Needs, on the machine that runs it only (the build and CI use the committed
# file): fonts-noto-cjk-extra (the Medium weight; fonts-noto-cjk has only
# Regular and Bold) and python3-fonttools.
set -euo pipefail
cd "$(dirname "$0")/.."

PYTHON=/usr/bin/python3   # Debian's python, which has fontTools
OUT=resources/fonts/HarmonyOS_Sans_SC_Medium.ttf
LICENCE=resources/fonts/OFL.txt

source_font=""
for candidate in $(fc-list --format='%{file}\n' ':family=Noto Sans CJK SC:style=Medium' 2>/dev/null) \
                 /usr/share/fonts/opentype/noto/NotoSansCJK-Medium.ttc; do
  if [ -f "$candidate" ]; then source_font=$candidate; break; fi
done
if [ -z "$source_font" ]; then
  echo "make-font-subset: Noto Sans CJK Medium not found; install fonts-noto-cjk-extra" >&2
  exit 1
fi
if ! "$PYTHON" -c 'import fontTools' 2>/dev/null; then
  echo "make-font-subset: fontTools missing; install python3-fonttools" >&2
  exit 1
fi

mkdir -p resources/fonts
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$PYTHON" - "$source_font" "$work" <<'PY'
import glob, os, sys
from fontTools.ttLib import TTCollection, TTFont

source, work = sys.argv[1], sys.argv[2]

# Every character outside ASCII that the catalogues and the QML tree use,
# plus printable ASCII and the punctuation and unit signs texts built at run
# time are likely to contain (readings, units, dates).
chars = set(chr(c) for c in range(0x20, 0x7f))
chars.update("，。、：；！？（）【】《》“”‘’…—–·•°±×÷µμΩΩ℃←→↑↓≤≥≈")
files = sorted(glob.glob("resources/localization/*.ts")) + \
        sorted(glob.glob("qml/**/*.qml", recursive=True))
for path in files:
    with open(path, encoding="utf-8") as f:
        chars.update(ch for ch in f.read() if ord(ch) > 0x7e)

# The Chinese texts of Qt's own dialogs that the interface shows, read from
# Qt's installed catalogues (lconvert turns a .qm back into XML).
import subprocess, xml.etree.ElementTree as ET
qt_folder = subprocess.run(["qmake", "-query", "QT_INSTALL_TRANSLATIONS"], capture_output=True, text=True,
                           check=True).stdout.strip()
wanted = {}
with open("resources/localization/qt-contexts.txt", encoding="utf-8") as f:
    for line in f:
        if line.strip() and not line.startswith("#"):
            catalogue, context = line.split()
            wanted.setdefault(catalogue, set()).add(context)
for catalogue, contexts in sorted(wanted.items()):
    qm = os.path.join(qt_folder, catalogue + "_zh_CN.qm")
    ts = os.path.join(work, catalogue + ".ts")
    subprocess.run(["lconvert", "-i", qm, "-o", ts], check=True)
    found = set()
    for context in ET.parse(ts).getroot().iter("context"):
        name = context.findtext("name")
        if name in contexts:
            found.add(name)
            for message in context.iter("translation"):
                chars.update(ch for ch in "".join(message.itertext()) if ord(ch) > 0x7e)
    if found != contexts:
        sys.exit("make-font-subset: %s has no context %s" % (qm, ", ".join(sorted(contexts - found))))
    files.append(qm)
chars = sorted(ch for ch in chars if ch.isprintable())

# The collection holds JP, KR, SC, TC and HK faces: take the SC one by name.
number = None
if source.lower().endswith((".ttc", ".otc")):
    for i, face in enumerate(TTCollection(source, lazy=True).fonts):
        if face["name"].getDebugName(16) == "Noto Sans CJK SC" or \
           face["name"].getDebugName(1) == "Noto Sans CJK SC Medium":
            number = i
            break
    if number is None:
        sys.exit("make-font-subset: no Simplified Chinese face in " + source)

with open(os.path.join(work, "chars.txt"), "w", encoding="utf-8") as f:
    f.write("".join(chars))
with open(os.path.join(work, "font-number"), "w") as f:
    f.write("" if number is None else str(number))
print("make-font-subset: %d characters from %d files, face %s of %s"
      % (len(chars), len(files), number, source))
PY

number=$(cat "$work/font-number")
# All name records stay: the typographic family (name 16) "Noto Sans CJK SC"
# is the family the program asks for; the copyright and licence records
# (0, 13, 14) must travel with the font.
"$PYTHON" -m fontTools.subset "$source_font" ${number:+--font-number=$number} \
  --text-file="$work/chars.txt" --name-IDs='*' --name-languages='*' \
  --no-hinting --drop-tables+=VORG,vhea,vmtx \
  --output-file="$work/subset.otf"
mv "$work/subset.otf" "$OUT"

# The licence text next to the font, with the notice the font carries.
"$PYTHON" - "$OUT" "$LICENCE" <<'PY'
import re, sys
from fontTools.ttLib import TTFont
font_path, licence_path = sys.argv[1], sys.argv[2]
name = TTFont(font_path)["name"]
notice = name.getDebugName(0) or ""
text = open("/usr/share/doc/fonts-noto-cjk-extra/copyright", encoding="utf-8").read()
m = re.search(r"^License: SIL-1.1\n((?: .*\n)+)", text, re.M)
if not m:
    sys.exit("make-font-subset: SIL OFL text not found in the package's copyright file")
body = "\n".join("" if l.strip() == "." else l[1:] for l in m.group(1).splitlines())
with open(licence_path, "w", encoding="utf-8") as f:
    f.write("HarmonyOS_Sans_SC_Medium.ttf is a subset of Noto Sans CJK SC Medium\n"
            "(Debian package fonts-noto-cjk-extra), made with fontTools by\n"
            "scripts/make-font-subset.sh. It keeps the font's own name and notices.\n\n"
            + notice + "\n" + (name.getDebugName(7) or "") + "\n\n"
            + "This Font Software is licensed under the SIL Open Font License, Version 1.1.\n\n"
            + body.rstrip() + "\n")
PY
echo "make-font-subset: wrote $OUT ($(stat -c %s "$OUT") bytes) and $LICENCE"
