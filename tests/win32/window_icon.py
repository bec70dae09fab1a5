"""window_icon.py WINDOW PNG: whether the X11 window shows the image of PNG
as its icon (_NET_WM_ICON, as Wine sets it from the program's icon) in the
PNG's size: every opaque pixel of the PNG the same colour in the window's
icon, within 8 in each channel. Prints what it found; status 1 if not so."""
import subprocess
import sys

window, png = sys.argv[1], sys.argv[2]
width, height = (int(v) for v in subprocess.run(
    ["identify", "-format", "%w %h", png], check=True, capture_output=True, text=True).stdout.split())
expected = subprocess.run(["convert", png, "-depth", "8", "rgba:-"], check=True, capture_output=True).stdout
property_text = subprocess.run(["xprop", "-id", window, "-notype", "-f", "_NET_WM_ICON", "32c", "_NET_WM_ICON"],
                               check=True, capture_output=True, text=True).stdout
if "=" not in property_text:
    sys.exit(f"no icon on window {window}: {property_text.strip()}")
values = [int(v) for v in property_text.split("=", 1)[1].replace("\n", "").split(",")]
icons = {}
at = 0
while at + 2 <= len(values):
    w, h = values[at], values[at + 1]
    icons[(w, h)] = values[at + 2:at + 2 + w * h]
    at += 2 + w * h
if (width, height) not in icons:
    sys.exit(f"no {width} x {height} icon; the window's: {sorted(icons)}")
pixels = icons[(width, height)]
wrong = 0
for k in range(width * height):
    r, g, b, a = expected[4 * k:4 * k + 4]
    argb = pixels[k]
    shown = ((argb >> 16) & 255, (argb >> 8) & 255, argb & 255, (argb >> 24) & 255)
    if a == 255 and (shown[3] != 255 or max(abs(shown[0] - r), abs(shown[1] - g), abs(shown[2] - b)) > 8):
        wrong += 1
if wrong:
    sys.exit(f"the {width} x {height} icon differs from {png} in {wrong} opaque pixels")
print(f"icon {width} x {height} as {png}; sizes {sorted(icons)}")
