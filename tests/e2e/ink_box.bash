# The box of what is not white in a picture, for the printing scripts. A picture is given as
# e2e_clipboard_demo decodes a PNG: a line "WxH", then one line per row of pixels 0xAARRGGBB
# in hex (not premultiplied); each pixel counts over white.
flatten='
    function hx(s) { return (index(H, substr(s, 1, 1)) - 1) * 16 + index(H, substr(s, 2, 1)) - 1 }
    function flat(p, ch,   a) { a = hx(substr(p, 1, 2)); return int((hx(substr(p, 3 + 2 * ch, 2)) * a + 255 * (255 - a)) / 255 + 0.5) }
    function inked(p) { return flat(p, 0) < 250 || flat(p, 1) < 250 || flat(p, 2) < 250 }
    BEGIN { H = "0123456789abcdef" }'
box() {
    awk "$flatten"'
    NR > 1 { for (x = 1; x <= NF; x++) if (inked($x)) {
        y = NR - 2
        if (!n++) { x0 = x1 = x; y0 = y1 = y }
        if (x < x0) x0 = x; if (x > x1) x1 = x; if (y > y1) y1 = y
    } }
    END { if (n) print x0, y0, x1, y1; else print "none" }' "$1"
}
