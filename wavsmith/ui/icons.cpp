// Pictures of the editor's toolbars, drawn in code.
//
// Glyphs are 16 x 16 pixels with a transparent background. Each shape is rasterised with 4 x 4
// samples per pixel, so edges are smoothed without any drawing library; shapes are painted
// over each other with ordinary alpha blending. Backgrounds are opaque vertical gradients that
// the toolbar stretches across its width.
#include "icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "uikit/uikit.h"

namespace {

// Used by Arc to turn the radians of atan2 into degrees and by the sine curves of the glyphs.
constexpr double kPi = 3.141592653589793;

// A point in canvas pixels, x to the right and y downwards, so a smaller y is higher in the glyph.
struct Pt {
    double x, y;
};

using Shape = std::function<bool(double x, double y)>;

// Collects straight-alpha colour as doubles while shapes are painted. Take then packs the result
// into 0xAARRGGBB words. Later Fill calls cover earlier ones, so every glyph function paints from
// the back to the front.
class Canvas {
public:
    // Every channel starts at 0, so each pixel begins fully transparent (alpha 0) until something
    // is painted on it.
    Canvas(int width, int height)
        : width_(width), height_(height), rgba_(static_cast<std::size_t>(width) * height * 4, 0.0) {}

    // Paints `shape` in colour 0xRRGGBB with the given opacity; pixel coverage is the share of
    // the 16 sample points that fall inside the shape.
    void Fill(const Shape &shape, std::uint32_t rgb, double opacity = 1.0) {
        // Unpacks 0xRRGGBB into 0..1 channels; for kSignal 0x1C5FBF, r = 0x1C / 255 ≈ 0.110.
        const double r = ((rgb >> 16) & 0xFF) / 255.0;
        const double g = ((rgb >> 8) & 0xFF) / 255.0;
        const double b = (rgb & 0xFF) / 255.0;
        // Every pixel of the canvas is tested, so one Fill calls the shape width * height * 16
        // times, 4096 times on a 16 x 16 glyph.
        for (int py = 0; py < height_; ++py) {
            for (int px = 0; px < width_; ++px) {
                int hits = 0;
                // Sample centres sit at 0.125, 0.375, 0.625 and 0.875 of the pixel on each axis, a
                // regular 4 x 4 grid.
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        if (shape(px + (sx + 0.5) / 4.0, py + (sy + 0.5) / 4.0)) ++hits;
                // A pixel no sample hits stays exactly as it was, and outA below is never computed
                // from zero coverage.
                if (hits == 0) continue;
                // Coverage scaled by opacity; for example 6 hits of 16 with opacity 0.55 give a =
                // 0.55 * 6 / 16 ≈ 0.206.
                const double a = opacity * hits / 16.0;
                double *d = &rgba_[(static_cast<std::size_t>(py) * width_ + px) * 4];
                // Source-over alpha: painting a = 0.5 over a pixel of alpha 0.5 gives 0.5 + 0.5 *
                // 0.5 = 0.75.
                const double outA = a + d[3] * (1.0 - a);
                // The weight the old colour keeps in the mix: its own alpha times what the new
                // paint leaves uncovered.
                const double keep = d[3] * (1.0 - a);
                // Dividing by outA turns the weighted sum back into straight colour; over a
                // transparent pixel this yields the paint colour exactly.
                d[0] = (r * a + d[0] * keep) / outA;
                d[1] = (g * a + d[1] * keep) / outA;
                d[2] = (b * a + d[2] * keep) / outA;
                d[3] = outA;
            }
        }
    }

    // Opaque pixel, no blending (backgrounds).
    void Set(int px, int py, std::uint32_t rgb) {
        // Overwrites the pixel outright, including its alpha; px and py must lie inside the
        // canvas.
        double *d = &rgba_[(static_cast<std::size_t>(py) * width_ + px) * 4];
        d[0] = ((rgb >> 16) & 0xFF) / 255.0;
        d[1] = ((rgb >> 8) & 0xFF) / 255.0;
        d[2] = (rgb & 0xFF) / 255.0;
        d[3] = 1.0;
    }

    // Swaps column px with column width - 1 - px in every row; on 16 columns, 0..7 trade places
    // with 15..8, and an odd width would leave its middle column in place.
    void MirrorHorizontally() {
        for (int py = 0; py < height_; ++py)
            for (int px = 0; px < width_ / 2; ++px)
                for (int c = 0; c < 4; ++c)
                    std::swap(rgba_[(static_cast<std::size_t>(py) * width_ + px) * 4 + c],
                              rgba_[(static_cast<std::size_t>(py) * width_ + (width_ - 1 - px)) * 4 + c]);
    }

    // Packs the canvas into an IconImage of the same size, row by row, with 8-bit channels.
    IconImage Take(const char *name) const {
        IconImage img;
        img.name = name;
        img.width = width_;
        img.height = height_;
        img.argb.resize(static_cast<std::size_t>(width_) * height_);
        for (std::size_t i = 0; i < img.argb.size(); ++i) {
            const double *s = &rgba_[i * 4];
            // Clamps to 0..1 and rounds to the nearest step, so 0.5 becomes lround(127.5) = 128.
            auto byte = [](double v) {
                return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
            };
            const std::uint32_t a = byte(s[3]);
            // A pixel whose alpha rounds to 0 is stored as 0, dropping whatever colour it carried;
            // other pixels keep straight, not premultiplied, colour.
            img.argb[i] = a == 0 ? 0u : (a << 24) | (byte(s[0]) << 16) | (byte(s[1]) << 8) | byte(s[2]);
        }
        return img;
    }

private:
    int width_, height_;
    std::vector<double> rgba_;   // straight (not premultiplied) r, g, b, a in 0..1
};

// ------------------------------------------------------------------------------------------
// Shapes

double DistanceToSegment(double x, double y, Pt a, Pt b) {
    // Projects the point onto the segment as a fraction t of its length; clamping t to 0..1 makes
    // the nearest point an end when the projection falls outside, which gives strokes round caps.
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // A zero-length segment yields t = 0, the distance to a. Example: a = (0, 0), b = (4, 0),
    // point (6, 1): t = 1.5, clamped to 1, distance to (4, 0) = √5 ≈ 2.24.
    double t = len2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x + t * dx - x, ey = a.y + t * dy - y;
    return std::sqrt(ex * ex + ey * ey);
}

// A stroke of the given width with round ends: every point within width / 2 of the segment.
Shape Line(Pt a, Pt b, double width) {
    return [=](double x, double y) { return DistanceToSegment(x, y, a, b) <= width / 2; };
}

// Connected segments painted as one shape, so joints are not painted twice.
Shape Polyline(std::vector<Pt> pts, double width) {
    // Inside when the point is within width / 2 of any segment; fewer than two points make a shape
    // that is never inside.
    return [pts = std::move(pts), width](double x, double y) {
        for (std::size_t i = 1; i < pts.size(); ++i)
            if (DistanceToSegment(x, y, pts[i - 1], pts[i]) <= width / 2) return true;
        return false;
    };
}

// Closes the outline by repeating the first point, so pts must hold at least one point.
Shape ClosedOutline(std::vector<Pt> pts, double width) {
    pts.push_back(pts.front());
    return Polyline(std::move(pts), width);
}

// Even-odd fill.
Shape Polygon(std::vector<Pt> pts) {
    // Counts how many edges a ray to the right of the point crosses; an odd count is inside, so
    // overlapping or self-crossing outlines leave holes. pts must not be empty.
    return [pts = std::move(pts)](double x, double y) {
        bool inside = false;
        // j trails i and starts at the last vertex, so the edge from the last vertex back to the
        // first closes the polygon.
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Pt &a = pts[i], &b = pts[j];
            // The half-open test (one end above y, the other not) counts a vertex lying on the ray
            // once, and it guarantees a.y ≠ b.y, so the division never meets zero.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
        return inside;
    };
}

// Half-open on both axes: left and top included, right and bottom excluded; Box(5, 1, 11, 15)
// covers sample x from 5 up to but not including 11.
Shape Box(double left, double top, double right, double bottom) {
    return [=](double x, double y) { return x >= left && x < right && y >= top && y < bottom; };
}

// Filled circle, its edge included.
Shape Disc(Pt c, double r) {
    return [=](double x, double y) { return (x - c.x) * (x - c.x) + (y - c.y) * (y - c.y) <= r * r; };
}

// Ring of radius r; with from/to (degrees, screen orientation: 0 = right, 90 = down) only the
// part of the ring swept clockwise from `from` to `to`.
Shape Arc(Pt c, double r, double width, double from = 0, double to = 360) {
    // First keeps a band of the given width around radius r, then tests the angle. With y pointing
    // down, atan2 angles grow clockwise on screen. The angle is raised by whole turns until it
    // reaches `from`, then must not exceed `to`, so spans up to 360 degrees work. Example for
    // Lock, 180..360: straight up is -90, raised to 270, kept; straight down is 90, raised to 450,
    // dropped, so only the upper half is drawn.
    return [=](double x, double y) {
        const double d = std::hypot(x - c.x, y - c.y);
        if (std::fabs(d - r) > width / 2) return false;
        double a = std::atan2(y - c.y, x - c.x) * 180.0 / kPi;   // -180 .. 180
        while (a < from) a += 360;
        return a <= to;
    };
}

// Measures the deviation from the ellipse in normalised radius and rescales it by the smaller
// radius, so the stroke has its given width only at the ends of the short axis. With MarkerZero's
// rx = 3.4, ry = 5.3 and width 2.0, the ring is 2.0 wide at its sides and about 2.0 * 5.3 / 3.4 ≈
// 3.1 wide at its top and bottom.
Shape EllipseRing(Pt c, double rx, double ry, double width) {
    return [=](double x, double y) {
        const double nx = (x - c.x) / rx, ny = (y - c.y) / ry;
        const double n = std::sqrt(nx * nx + ny * ny);
        return std::fabs(n - 1.0) * std::min(rx, ry) <= width / 2;
    };
}

// Inside any of the parts; an empty list gives a shape that is never inside. Painting a union is
// one Fill, so overlaps of its parts are not blended twice.
Shape Union(std::vector<Shape> parts) {
    return [parts = std::move(parts)](double x, double y) {
        for (const auto &p : parts)
            if (p(x, y)) return true;
        return false;
    };
}

// Returns steps + 1 points evenly spaced from x0 to x1, both ends included; steps must be above 0.
// Sampled(0.5, 15.5, 45, f) puts a point every third of a pixel.
std::vector<Pt> Sampled(double x0, double x1, int steps, const std::function<double(double)> &f) {
    std::vector<Pt> pts;
    for (int i = 0; i <= steps; ++i) {
        const double x = x0 + (x1 - x0) * i / steps;
        pts.push_back({x, f(x)});
    }
    return pts;
}

// ------------------------------------------------------------------------------------------
// Palette

constexpr std::uint32_t kInk = 0x202830;       // outlines and neutral strokes
constexpr std::uint32_t kSignal = 0x1C5FBF;    // signal curves
constexpr std::uint32_t kRed = 0xD02828;
constexpr std::uint32_t kGreen = 0x17803A;
constexpr std::uint32_t kAxis = 0xC8501A;      // axis arrows of the zoom tools
constexpr std::uint32_t kZone = 0x6666CC;      // colour of the edit zone on the graph

// Side of every toolbar glyph, in pixels.
constexpr int kGlyph = 16;

// ------------------------------------------------------------------------------------------
// Glyphs

IconImage OpenFile() {
    // The back of the folder is filled and outlined, then the front flap is painted over it, so
    // the flap's outline hides the back's lower edge.
    Canvas c(kGlyph, kGlyph);
    const std::vector<Pt> back = {{1.5, 2.5}, {6, 2.5}, {7.5, 4.5}, {13.5, 4.5}, {13.5, 13.5}, {1.5, 13.5}};
    c.Fill(Polygon(back), 0xD9A520);
    c.Fill(ClosedOutline(back, 1.0), 0x8A6410);
    const std::vector<Pt> flap = {{4, 7.5}, {15.5, 7.5}, {13.5, 13.5}, {1.5, 13.5}};
    c.Fill(Polygon(flap), 0xF7D774);
    c.Fill(ClosedOutline(flap, 1.0), 0x8A6410);
    return c.Take("MM_37");
}

// The body is filled first, then the shutter, its slot, the label and its lines; the body outline
// comes last so it stays on top where the shutter box meets the body's edge.
IconImage SaveFile() {
    Canvas c(kGlyph, kGlyph);
    const std::vector<Pt> body = {{1.5, 1.5}, {12.5, 1.5}, {14.5, 3.5}, {14.5, 14.5}, {1.5, 14.5}};
    c.Fill(Polygon(body), 0x2F5FA8);
    c.Fill(Box(4, 1.5, 11.5, 6), 0xC8D0D8);
    c.Fill(Box(8.5, 2.5, 10.5, 5), 0x2F5FA8);
    c.Fill(Box(3.5, 8.5, 12.5, 14.5), 0xF6F6F6);
    c.Fill(Union({Line({5, 10.5}, {11, 10.5}, 1), Line({5, 12.5}, {11, 12.5}, 1)}), 0xA0A8B0);
    c.Fill(ClosedOutline(body, 1.0), 0x17325E);
    return c.Take("MM_38");
}

// Waste bin: deletion of the signal, of the components and of the markers.
IconImage Delete() {
    // The bin body, its three slats and outline come first, then the lid and the handle above it.
    Canvas c(kGlyph, kGlyph);
    const std::vector<Pt> bin = {{3.5, 5}, {12.5, 5}, {11.5, 14.5}, {4.5, 14.5}};
    c.Fill(Polygon(bin), 0xB4BCC6);
    c.Fill(Union({Line({6.3, 7}, {6.6, 12.8}, 1), Line({8, 7}, {8, 12.8}, 1), Line({9.7, 7}, {9.4, 12.8}, 1)}),
           0x56606A);
    c.Fill(ClosedOutline(bin, 1.0), 0x3C444C);
    c.Fill(Box(2, 3, 14, 5), 0x56606A);
    c.Fill(ClosedOutline({{6, 1.5}, {10, 1.5}, {10, 3}, {6, 3}}, 1.0), 0x3C444C);
    // Red cross over the bin: the action removes data.
    c.Fill(Union({Line({9.5, 8.5}, {14.5, 13.5}, 2.0), Line({14.5, 8.5}, {9.5, 13.5}, 2.0)}), 0xFFFFFF);
    // The red strokes are narrower (1.4 against 2.0) and end half a pixel short of the white ones,
    // so a white rim of about 0.3 pixel separates the cross from the bin.
    c.Fill(Union({Line({10, 9}, {14, 13}, 1.4), Line({14, 9}, {10, 13}, 1.4)}), kRed);
    return c.Take("MM_5");
}

// Magnifier with + or -, and a double arrow that names the axis.
IconImage Zoom(const char *name, bool zoomIn, bool axisX) {
    // On the X version the lens sits higher and to the left, leaving the bottom row to the
    // horizontal arrow; on the Y version it moves right, leaving the left column to the vertical
    // arrow.
    Canvas c(kGlyph, kGlyph);
    const Pt lens = axisX ? Pt{7, 6} : Pt{9.5, 6.5};
    c.Fill(Disc(lens, 4.0), 0xDDEEFF);
    c.Fill(Arc(lens, 4.3, 1.5), 0x303840);
    // The handle leaves the lens along the 45-degree diagonal; 3.3 on each axis is about 4.67 from
    // the centre, at the outer edge of the 4.3 ring drawn 1.5 wide.
    const Pt h0 = {lens.x + 3.3, lens.y + 3.3}, h1 = {lens.x + 5.8, lens.y + 5.8};
    c.Fill(Line(h0, h1, 2.4), 0x7A5230);
    std::vector<Shape> sign = {Line({lens.x - 2.2, lens.y}, {lens.x + 2.2, lens.y}, 1.4)};
    // The minus bar is always drawn; only zoom-in adds the vertical bar that turns it into a plus.
    if (zoomIn) sign.push_back(Line({lens.x, lens.y - 2.2}, {lens.x, lens.y + 2.2}, 1.4));
    c.Fill(Union(sign), 0x1C3F8C);
    if (axisX) {
        // The arrowheads reach past the canvas (y up to 16.1, x down to -0.1 on the Y version);
        // samples are taken only inside the canvas, so those parts are clipped.
        c.Fill(Union({Line({2.5, 14}, {13.5, 14}, 1.3), Polygon({{0.3, 14}, {3.6, 11.9}, {3.6, 16.1}}),
                      Polygon({{15.7, 14}, {12.4, 11.9}, {12.4, 16.1}})}),
               kAxis);
    } else {
        c.Fill(Union({Line({2, 2.5}, {2, 13.5}, 1.3), Polygon({{2, 0.3}, {-0.1, 3.6}, {4.1, 3.6}}),
                      Polygon({{2, 15.7}, {-0.1, 12.4}, {4.1, 12.4}})}),
               kAxis);
    }
    return c.Take(name);
}

// Circular arrow: back to the whole signal.
IconImage Restore() {
    Canvas c(kGlyph, kGlyph);
    const Pt centre = {8, 9};
    // The ring is drawn clockwise from -30 to 270 degrees, leaving a gap at the upper right; the
    // arrowhead sits at the 270-degree end, the top of the ring at (8, 4), and points right, the
    // clockwise way.
    c.Fill(Arc(centre, 5.0, 2.0, -30, 270), kGreen);
    c.Fill(Polygon({{12.2, 4}, {7.6, 0.6}, {7.6, 7.4}}), kGreen);
    return c.Take("MM_13");
}

// Pencil whose tip ends the drawn line at (9, 11).
void Pencil(Canvas &c) {
    // u runs from the tip up and to the right along the pencil, n across it. at(s, w) is the point
    // s along the pencil and w across it, so the parts below are bands of s: lead 0..1.1, cone
    // 0..2.8, body 2.8..9.2, eraser 9.2..10.6.
    const Pt tip = {9, 11};
    const Pt u = {0.7071, -0.7071}, n = {0.7071, 0.7071};
    // For example at(2.8, -1.7) = (9 + 1.98 - 1.20, 11 - 1.98 - 1.20) ≈ (9.78, 7.82), one corner
    // where the cone meets the body.
    auto at = [&](double s, double w) { return Pt{tip.x + u.x * s + n.x * w, tip.y + u.y * s + n.y * w}; };
    const double half = 1.7;
    c.Fill(Polygon({at(2.8, -half), at(9.2, -half), at(9.2, half), at(2.8, half)}), 0xF0B030);
    c.Fill(Polygon({at(9.2, -half), at(10.6, -half), at(10.6, half), at(9.2, half)}), 0xE07A7A);
    c.Fill(Polygon({tip, at(2.8, -half), at(2.8, half)}), 0xF2D9B0);
    c.Fill(Polygon({tip, at(1.1, -0.65), at(1.1, 0.65)}), 0x303030);
    // The outline is painted last so it lies over the body, the eraser and the cone; it leaves out
    // the lead.
    c.Fill(ClosedOutline({tip, at(2.8, -half), at(10.6, -half), at(10.6, half), at(2.8, half)}, 0.9), 0x6B4A10);
}

// The wavy stroke runs from x = 0.8 to x = 9, where the sine term and the slope term are both 0,
// so it ends at (9, 11.5), just under the pencil tip.
IconImage DrawFreehand() {
    Canvas c(kGlyph, kGlyph);
    c.Fill(Polyline(Sampled(0.8, 9, 40,
                            [](double x) { return 11.5 + 2.6 * std::sin((9 - x) * 1.25) - 0.5 * (9 - x) / 8.2; }),
                    1.6),
           kSignal);
    Pencil(c);
    return c.Take("MM_31");
}

IconImage DrawStraight() {
    Canvas c(kGlyph, kGlyph);
    // The stroke ends at the tip; the ink dot marks its fixed first point.
    c.Fill(Line({1.5, 15}, {9, 11}, 1.6), kSignal);
    c.Fill(Disc({1.7, 14.9}, 1.3), kInk);
    Pencil(c);
    return c.Take("MM_32");
}

IconImage DrawHorizontal() {
    Canvas c(kGlyph, kGlyph);
    // The stroke stays at y = 11, the height of the pencil tip.
    c.Fill(Line({1.5, 11}, {9, 11}, 1.6), kSignal);
    c.Fill(Disc({1.6, 11}, 1.3), kInk);
    Pencil(c);
    return c.Take("MM_33");
}

// Shaded band over a curve: the edit zone.
IconImage Zone() {
    Canvas c(kGlyph, kGlyph);
    // The band is translucent (opacity 0.55); its edges and the curve are painted after it so they
    // show at full strength on top.
    c.Fill(Box(5, 1, 11, 15), kZone, 0.55);
    c.Fill(Union({Line({5, 1}, {5, 15}, 1.0), Line({11, 1}, {11, 15}, 1.0)}), 0x3A3A9A);
    // One full sine period across the 15 pixels from 0.5 to 15.5, swinging 4.5 pixels about row 8.
    c.Fill(Polyline(Sampled(0.5, 15.5, 45, [](double x) { return 8 - 4.5 * std::sin(2 * kPi * (x - 0.5) / 15); }),
                    1.4),
           kInk);
    return c.Take("MM_42");
}

// Two pieces of signal joined by a smooth red bridge.
IconImage Coupling() {
    Canvas c(kGlyph, kGlyph);
    // Two stubs of signal; dir is the stubs' unit direction, (4, -1.5) / 4.27 ≈ (0.936, -0.351).
    const Pt a0 = {0.5, 12.5}, a1 = {4.5, 11}, b0 = {11.5, 5}, b1 = {15.5, 3.5};
    c.Fill(Union({Line(a0, a1, 1.6), Line(b0, b1, 1.6)}), kInk);
    const Pt dir = {0.936, -0.351};
    // The inner control points lie 3.5 pixels along the stubs' direction, so the bridge leaves a1
    // and reaches b0 along the stubs and the joins have no corner.
    const Pt p1 = {a1.x + 3.5 * dir.x, a1.y + 3.5 * dir.y}, p2 = {b0.x - 3.5 * dir.x, b0.y - 3.5 * dir.y};
    std::vector<Pt> bridge;
    for (int i = 0; i <= 30; ++i) {
        const double t = i / 30.0, s = 1 - t;
        // The cubic Bézier curve in Bernstein form, sampled at 31 values of t from 0 to 1.
        bridge.push_back({s * s * s * a1.x + 3 * s * s * t * p1.x + 3 * s * t * t * p2.x + t * t * t * b0.x,
                          s * s * s * a1.y + 3 * s * s * t * p1.y + 3 * s * t * t * p2.y + t * t * t * b0.y});
    }
    c.Fill(Polyline(bridge, 1.6), kRed);
    // The dots, painted last, cover the joints between the stubs and the bridge.
    c.Fill(Union({Disc(a1, 1.2), Disc(b0, 1.2)}), kInk);
    return c.Take("MM_43");
}

// Curve with two vertical measurement cursors.
IconImage Cursors() {
    Canvas c(kGlyph, kGlyph);
    // The same wave is used to draw the curve and to place the cursor circles, so each circle is
    // centred on the curve at its cursor's x.
    auto wave = [](double x) { return 8 - 4 * std::sin(2 * kPi * (x - 0.5) / 15); };
    c.Fill(Polyline(Sampled(0.5, 15.5, 45, wave), 1.3), kSignal);
    c.Fill(Line({4.5, 1}, {4.5, 15}, 1.2), kRed);
    c.Fill(Line({11.5, 1}, {11.5, 15}, 1.2), kGreen);
    c.Fill(Arc({4.5, wave(4.5)}, 1.7, 1.0), kRed);
    c.Fill(Arc({11.5, wave(11.5)}, 1.7, 1.0), kGreen);
    return c.Take("MM_6");
}

// Closed padlock: cursors locked to the signal.
IconImage Lock() {
    Canvas c(kGlyph, kGlyph);
    // The shackle is the upper half of a ring (180..360 degrees points up on screen) with two legs
    // down into the body; the body, painted next, hides the legs' lower ends.
    c.Fill(Union({Arc({8, 6}, 3.3, 1.8, 180, 360), Line({4.7, 6}, {4.7, 8}, 1.8), Line({11.3, 6}, {11.3, 8}, 1.8)}),
           0x707880);
    c.Fill(Box(3, 7.5, 13, 14.5), 0xE0A820);
    c.Fill(ClosedOutline({{3, 7.5}, {13, 7.5}, {13, 14.5}, {3, 14.5}}, 1.0), 0x7A5A10);
    // Keyhole: a dot with a short stroke below it.
    c.Fill(Union({Disc({8, 10.2}, 1.2), Line({8, 10.5}, {8, 12.7}, 1.0)}), 0x303030);
    return c.Take("MM_34");
}

// Samples shown as separate red points on a faint curve.
IconImage DiscretePoints() {
    Canvas c(kGlyph, kGlyph);
    // Eight dots from x = 1.5 to x = 14.5, 13 / 7 ≈ 1.86 apart, each placed on the wave; the grey
    // curve drawn first stays under them.
    auto wave = [](double x) { return 8 - 5 * std::sin(2 * kPi * (x - 1.5) / 13); };
    c.Fill(Polyline(Sampled(1, 15, 40, wave), 0.9), 0xA0A8B0);
    std::vector<Shape> dots;
    for (int i = 0; i < 8; ++i) {
        const double x = 1.5 + i * 13.0 / 7;
        dots.push_back(Disc({x, wave(x)}, 1.25));
    }
    c.Fill(Union(dots), kRed);
    return c.Take("MM_35");
}

IconImage MarkerZero() {
    Canvas c(kGlyph, kGlyph);
    // The ring is 3.4 wide by 5.3 high; the grey line along the bottom is the baseline the marker
    // glyphs share.
    c.Fill(EllipseRing({8, 7.5}, 3.4, 5.3, 2.0), kGreen);
    c.Fill(Line({1, 15}, {15, 15}, 1.0), 0x808890);
    return c.Take("MM_16");
}

IconImage MarkerOne() {
    Canvas c(kGlyph, kGlyph);
    // Stem, flag and foot of the numeral, painted as one union.
    c.Fill(Union({Line({8.5, 2.2}, {8.5, 12.8}, 2.0), Line({8.5, 2.5}, {5.6, 5.2}, 1.8), Line({5.5, 12.8}, {11.5, 12.8}, 1.6)}),
           kGreen);
    c.Fill(Line({1, 15}, {15, 15}, 1.0), 0x808890);
    return c.Take("MM_17");
}

// A pulse and its inverse.
IconImage MarkerInversion() {
    Canvas c(kGlyph, kGlyph);
    // A smaller y is higher, so the ink pulse rises above its baseline while the red one, its
    // mirror, drops below.
    c.Fill(Polyline({{0.5, 6.5}, {4.5, 6.5}, {4.5, 2}, {11.5, 2}, {11.5, 6.5}, {15.5, 6.5}}, 1.4), kInk);
    c.Fill(Polyline({{0.5, 9.5}, {4.5, 9.5}, {4.5, 14}, {11.5, 14}, {11.5, 9.5}, {15.5, 9.5}}, 1.4), kRed);
    return c.Take("MM_18");
}

// A train of pulses.
IconImage MarkerSequence() {
    Canvas c(kGlyph, kGlyph);
    // Three rectangular pulses of the same width and height, in one polyline.
    c.Fill(Polyline({{0.5, 12.5}, {2.5, 12.5}, {2.5, 4}, {5, 4}, {5, 12.5}, {7.5, 12.5}, {7.5, 4}, {10, 4},
                     {10, 12.5}, {12.5, 12.5}, {12.5, 4}, {15, 4}, {15, 12.5}},
                    1.4),
           kGreen);
    return c.Take("MM_19");
}

// Hooked arrow pointing left (step back); mirrored for step forward.
Canvas HookArrow() {
    // Returns the Canvas instead of an IconImage so StepForward can mirror it before packing. The
    // right half of a ring (-90..90 degrees) joins the two horizontal strokes, and the arrowhead
    // points left from the upper stroke's end.
    Canvas c(kGlyph, kGlyph);
    c.Fill(Union({Arc({9.5, 9.25}, 4.25, 2.0, -90, 90), Line({5.5, 5}, {9.6, 5}, 2.0), Line({9.6, 13.5}, {5, 13.5}, 2.0)}),
           kSignal);
    c.Fill(Polygon({{0.8, 5}, {5.8, 1.2}, {5.8, 8.8}}), kSignal);
    return c;
}

IconImage StepBack() {
    return HookArrow().Take("MM_39");
}

IconImage StepForward() {
    // Mirroring swaps left and right, so the arrowhead points right.
    Canvas c = HookArrow();
    c.MirrorHorizontally();
    return c.Take("MM_40");
}

// ------------------------------------------------------------------------------------------
// Backgrounds

std::uint32_t Mix(std::uint32_t a, std::uint32_t b, double t) {
    // Interpolates one 8-bit channel and rounds; t = 0 gives a, t = 1 gives b. Red of
    // Mix(0xF4F5F7, 0xD9DDE3, 0.5): 244 and 217 give 230.5, rounded to 231 (0xE7).
    auto ch = [&](int shift) {
        const double va = (a >> shift) & 0xFF, vb = (b >> shift) & 0xFF;
        return static_cast<std::uint32_t>(std::lround(va + (vb - va) * t)) << shift;
    };
    return ch(16) | ch(8) | ch(0);
}

// Vertical gradient from `top` to `bottom`, with a light first row and a dark last row; `frame`
// (when not 0) also colours the first and last columns.
IconImage Gradient(const char *name, int width, int height, std::uint32_t top, std::uint32_t bottom,
                   std::uint32_t light, std::uint32_t dark, std::uint32_t frame) {
    Canvas c(width, height);
    for (int y = 0; y < height; ++y) {
        // t = y / (height - 1) reaches 0 on the first row and 1 on the last, but those rows are
        // overwritten by light and dark, so only the rows between show the gradient; on 23 rows,
        // row 11 is the exact middle.
        std::uint32_t rgb = Mix(top, bottom, height > 1 ? static_cast<double>(y) / (height - 1) : 0.0);
        if (y == 0) rgb = light;
        // With a height of 1 the single row is first and last at once, and dark wins.
        if (y == height - 1) rgb = dark;
        // A frame of 0 means no frame, so black cannot serve as a frame colour.
        for (int x = 0; x < width; ++x) c.Set(x, y, (frame != 0 && (x == 0 || x == width - 1)) ? frame : rgb);
    }
    return c.Take(name);
}

}  // namespace

// Draws all 26 pictures in a fixed order: 22 glyphs of 16 x 16, then four background strips.
std::vector<IconImage> DrawWavsmithIcons() {
    std::vector<IconImage> icons;
    icons.push_back(OpenFile());
    icons.push_back(SaveFile());
    icons.push_back(Delete());
    // The flags are (zoomIn, axisX): MM_28 in on X, MM_11 out on X, MM_27 in on Y, MM_36 out on Y.
    icons.push_back(Zoom("MM_28", true, true));
    icons.push_back(Zoom("MM_11", false, true));
    icons.push_back(Zoom("MM_27", true, false));
    icons.push_back(Zoom("MM_36", false, false));
    icons.push_back(Restore());
    icons.push_back(DrawFreehand());
    icons.push_back(DrawStraight());
    icons.push_back(DrawHorizontal());
    icons.push_back(Zone());
    icons.push_back(Coupling());
    icons.push_back(Cursors());
    icons.push_back(Lock());
    icons.push_back(DiscretePoints());
    icons.push_back(MarkerZero());
    icons.push_back(MarkerOne());
    icons.push_back(MarkerInversion());
    icons.push_back(MarkerSequence());
    icons.push_back(StepBack());
    icons.push_back(StepForward());
    // Main toolbar and parameter rows: light neutral bands.
    icons.push_back(Gradient("MM_26", 64, 23, 0xF4F5F7, 0xD9DDE3, 0xFFFFFF, 0xA9AEB6, 0));
    icons.push_back(Gradient("MM_25", 64, 23, 0xEEEEEE, 0xDDDDDD, 0xFAFAFA, 0xC4C4C4, 0));
    // One-button toolbars: warm highlight when the tool is on, plain grey when off.
    icons.push_back(Gradient("CANVAS", 32, 23, 0xFFE9A8, 0xF3B640, 0xC0882A, 0xC0882A, 0xC0882A));
    icons.push_back(Gradient("OSN1", 32, 23, 0xF2F2F2, 0xD7D7D7, 0xFFFFFF, 0xB0B0B0, 0xC8C8C8));
    return icons;
}

// The vector DrawWavsmithIcons returns lives until the loop ends, so each argb pointer stays valid
// during its RegisterImage call.
void RegisterWavsmithIcons() {
    for (const IconImage &icon : DrawWavsmithIcons())
        RegisterImage(icon.name.c_str(), icon.width, icon.height, icon.argb.data());
}
