#pragma once

namespace portolan {

/// A saved colour, channels 0 ... 1. Lettering colours of older records were written as 255s; the
/// ship's model reads those as bytes.
struct CustomColor {
    float r = 0, g = 0, b = 0, a = 0;

    CustomColor() = default;
    CustomColor(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const CustomColor&) const = default;

    template <class V> void Visit(V& v) {
        v("r", r);
        v("g", g);
        v("b", b);
        v("a", a);
    }
};

} // namespace portolan
