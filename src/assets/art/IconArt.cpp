/*
 * Paints the white pictures on demand and finds them by name. IconArt::Draw looks the name up in a
 * table and calls the matching function, which fills distance shapes on a canvas of its own, cuts
 * holes with Erase where the picture has them, and returns the result as a Bitmap. Distances are
 * negative inside a shape, so subtracting a number from one pushes its edge out by that many
 * pixels and rounds the corners. No picture is kept between calls; each call draws afresh.
 */
#include "assets/art/IconArt.h"
#include "assets/art/ArtCanvas.h"
#include "assets/art/ArtNames.h"
#include <utility>

using Sdf::P;

namespace {

const Color White = Color::White();

// A circular arrow: an arc of `sweep` degrees from `from` (counter-clockwise when sweep > 0)
// with a triangular head at its end pointing along the turn.
float ArrowArc(P p, P c, float radius, float from, float sweep, float half) {
    const float start = sweep >= 0 ? from : from + sweep;
    // The shaft stops 14 degrees short of the full sweep to leave room for the head. Undo starts
    // at -110 and sweeps 255, so its shaft covers 241 degrees and ends at 131.
    const float shaftEndAngle = from + sweep - (sweep >= 0 ? 14.0f : -14.0f);
    // The arc is passed its lowest angle and a positive length, so a clockwise arrow starts from
    // its head end. Restart (from 110, sweep -300) becomes an arc from -176 that runs 286 degrees
    // up to 110. The sweep must be larger than 14 in either direction for that length to stay
    // positive.
    const float shaftStart = sweep >= 0 ? start : shaftEndAngle;
    const float shaft = Sdf::Arc(p, c, radius, shaftStart, std::fabs(sweep) - 14, half);
    const float a = Sdf::Rad(shaftEndAngle);
    const float dir = sweep >= 0 ? 1.0f : -1.0f;
    // Screen-space tangent of a counter-clockwise turn at angle a is (-sin a, -cos a).
    const P tangent{-std::sin(a) * dir, -std::cos(a) * dir};
    const P normal{std::cos(a), -std::sin(a)};
    const P base = Sdf::OnCircle(c, radius, shaftEndAngle);
    // The head grows with the stroke: a half width of 9 gives a base reaching 21.6 pixels to each
    // side of the arc and a tip about 28 pixels ahead, before the outset of 2.
    const float w = half * 2.4f;
    const P tip = base + tangent * (w * 1.3f);
    const float head = Sdf::Polygon(p, {base + normal * w, tip, base - normal * w}) - 2;
    return Sdf::Union(shaft, head);
}

// Shared by both sound icons. The cone begins inside the box, which ends at x = 44, so no seam
// shows; its mouth ends at x = 65, and the callers put their own marks to the right of that.
float Speaker(P p) {
    const float box = Sdf::RoundBox(p, {32, 64}, {12, 17}, 4);
    const float cone = Sdf::Polygon(p, {{36, 49}, {62, 26}, {62, 102}, {36, 79}}) - 3;
    return Sdf::Union(box, cone);
}

// The coordinates here and in the other icons are literal pixels of a 128-pixel canvas, y
// downwards. Changing IconArt::Size alone would not scale them.
Bitmap Pause() {
    ArtCanvas c(IconArt::Size, IconArt::Size);
    c.Fill([](P p) { return Sdf::Union(Sdf::RoundBox(p, {45, 64}, {12, 38}, 8), Sdf::RoundBox(p, {83, 64}, {12, 38}, 8)); }, White);
    return c.ToBitmap();
}

// Three bars of a chart on a base line.
Bitmap Stats() {
    ArtCanvas c(IconArt::Size, IconArt::Size);
    c.Fill([](P p) {
        // Centre y plus half height is 100 for each bar (78 + 22, 60 + 40, 70 + 30), which keeps
        // their feet level. To change a bar's height, move its centre as well.
        const float bars = Sdf::Union(Sdf::Union(Sdf::RoundBox(p, {38, 78}, {11, 22}, 5), Sdf::RoundBox(p, {64, 60}, {11, 40}, 5)),
                                      Sdf::RoundBox(p, {90, 70}, {11, 30}, 5));
        return Sdf::Union(bars, Sdf::RoundBox(p, {64, 106}, {44, 5}, 4));
    }, White);
    return c.ToBitmap();
}

Bitmap Play() {
    ArtCanvas c(IconArt::Size, IconArt::Size);
    // The corners average to x = 62, close to the middle, so the triangle looks centred although
    // its box sits further right.
    c.Fill([](P p) { return Sdf::Polygon(p, {{44, 32}, {44, 96}, {98, 64}}) - 8; }, White);
    return c.ToBitmap();
}

Bitmap Close() {
    ArtCanvas c(IconArt::Size, IconArt::Size);
    c.Fill([](P p) { return Sdf::Union(Sdf::Capsule(p, {34, 34}, {94, 94}, 10), Sdf::Capsule(p, {94, 34}, {34, 94}, 10)); }, White);
    return c.ToBitmap();
}

Bitmap Star() {
    ArtCanvas c(IconArt::Size, IconArt::Size);
    c.Fill([](P p) { return Sdf::Star(p, {64, 68}, 54, 24) - 4; }, White);
    return c.ToBitmap();
}

Bitmap Crown() {
    ArtCanvas c(IconArt::Size, IconArt::Size);
    c.Fill([](P p) {
        float d = Sdf::Polygon(p, {{22, 90}, {22, 46}, {44, 66}, {64, 34}, {84, 66}, {106, 46}, {106, 90}}) - 3;
        d = Sdf::Union(d, Sdf::Circle(p, {22, 42}, 8));
        d = Sdf::Union(d, Sdf::Circle(p, {64, 28}, 9));
        d = Sdf::Union(d, Sdf::Circle(p, {106, 42}, 8));
        d = Sdf::Union(d, Sdf::RoundBox(p, {64, 101}, {42, 7}, 4));
        return d;
    }, White);
    // Cut after the fill, because Erase only fades what is already painted.
    c.Erase([](P p) { return Sdf::Circle(p, {64, 74}, 7); });
    return c.ToBitmap();
}

// "x2": a small cross and a stroked two.
Bitmap Double() {
    ArtCanvas c(IconArt::Size, IconArt::Size);
    c.Fill([](P p) {
        const float cross = Sdf::Union(Sdf::Capsule(p, {18, 56}, {46, 88}, 7), Sdf::Capsule(p, {46, 56}, {18, 88}, 7));
        const P top{84, 47};
        const float radius = 19;
        // The diagonal stroke of the two starts exactly where the arc ends, at about (99, 59).
        // Deriving the point keeps them joined if the centre or radius changes.
        const P arcEnd = Sdf::OnCircle(top, radius, -38);
        float two = Sdf::Arc(p, top, radius, -38, 200, 8);
        two = Sdf::Union(two, Sdf::Capsule(p, arcEnd, {64, 98}, 8));
        two = Sdf::Union(two, Sdf::Capsule(p, {64, 98}, {106, 98}, 8));
        return Sdf::Union(cross, two);
    }, White);
    return c.ToBitmap();
}

// A bomb with a lit fuse.
Bitmap Destroy() {
    ArtCanvas c(IconArt::Size, IconArt::Size);
    c.Fill([](P p) {
        float d = Sdf::Circle(p, {56, 76}, 36);
        d = Sdf::Union(d, Sdf::Polygon(p, {{70, 46}, {82, 32}, {94, 42}, {82, 56}}) - 3);
        d = Sdf::Union(d, Sdf::Capsule(p, {84, 40}, {92, 30}, 3.5f));
        d = Sdf::Union(d, Sdf::Arc(p, {104, 36}, 12, 100, 70, 3.5f));
        return d;
    }, White);
    // The sparkle at the end of the fuse.
    c.Fill([](P p) {
        const P s{108, 18};
        // Eight corners, alternately 14 and about 5.7 pixels from the centre, make a four-pointed
        // star.
        return Sdf::Polygon(p, {{s.x, s.y - 14}, {s.x + 4, s.y - 4}, {s.x + 14, s.y}, {s.x + 4, s.y + 4},
                                {s.x, s.y + 14}, {s.x - 4, s.y + 4}, {s.x - 14, s.y}, {s.x - 4, s.y - 4}}) - 1;
    }, White);
    // A highlight cut into the upper left of the body: radius 24 with half width 4.5 stays well
    // inside the body's 36.
    c.Erase([](P p) { return Sdf::Arc(p, {56, 76}, 24, 110, 55, 4.5f); });
    return c.ToBitmap();
}

Bitmap Undo() {
    ArtCanvas c(IconArt::Size, IconArt::Size);
    c.Fill([](P p) { return ArrowArc(p, {66, 68}, 34, -110, 255, 9); }, White);
    return c.ToBitmap();
}

Bitmap Restart() {
    ArtCanvas c(IconArt::Size, IconArt::Size);
    c.Fill([](P p) { return ArrowArc(p, {64, 66}, 36, 110, -300, 9); }, White);
    return c.ToBitmap();
}

Bitmap SoundOn() {
    ArtCanvas c(IconArt::Size, IconArt::Size);
    c.Fill([](P p) {
        float d = Speaker(p);
        // Both waves are centred on the cone's mouth and lie symmetrically about the horizontal.
        // Their bands cover radii 14.5 to 25.5 and 32.5 to 43.5, leaving a gap of 7 pixels.
        d = Sdf::Union(d, Sdf::Arc(p, {62, 64}, 20, -42, 84, 5.5f));
        d = Sdf::Union(d, Sdf::Arc(p, {62, 64}, 38, -45, 90, 5.5f));
        return d;
    }, White);
    return c.ToBitmap();
}

Bitmap SoundOff() {
    ArtCanvas c(IconArt::Size, IconArt::Size);
    c.Fill([](P p) {
        float d = Speaker(p);
        d = Sdf::Union(d, Sdf::Capsule(p, {80, 50}, {106, 78}, 6));
        d = Sdf::Union(d, Sdf::Capsule(p, {106, 50}, {80, 78}, 6));
        return d;
    }, White);
    return c.ToBitmap();
}

// A shopping bag with a handle.
Bitmap Shop() {
    ArtCanvas c(IconArt::Size, IconArt::Size);
    c.Fill([](P p) {
        const float body = Sdf::Polygon(p, {{26, 48}, {102, 48}, {108, 108}, {20, 108}}) - 6;
        // The upper half of a ring centred on the bag's top corners, so its ends run into the
        // body.
        const float handle = Sdf::Arc(p, {64, 48}, 21, 0, 180, 6);
        return Sdf::Union(body, handle);
    }, White);
    c.Erase([](P p) { return Sdf::Arc(p, {64, 62}, 16, 190, 160, 5); });
    return c.ToBitmap();
}

// A painter's palette: a disc with a thumb hole and four paint wells.
Bitmap Theme() {
    ArtCanvas c(IconArt::Size, IconArt::Size);
    c.Fill([](P p) {
        const float disc = Sdf::Circle(p, {64, 64}, 50);
        // The hole's centre is about 35.4 pixels from the disc's, so with its radius of 15 it
        // reaches 50.4 and just touches the rim at 50.
        return Sdf::Subtract(disc, Sdf::Circle(p, {90, 88}, 15));
    }, White);
    c.Erase([](P p) {
        float d = Sdf::Circle(p, {38, 54}, 9);
        d = Sdf::Union(d, Sdf::Circle(p, {58, 34}, 9));
        d = Sdf::Union(d, Sdf::Circle(p, {84, 40}, 9));
        d = Sdf::Union(d, Sdf::Circle(p, {40, 80}, 9));
        return d;
    });
    return c.ToBitmap();
}

// A film camera: body with a play mark, lens cone on the right.
Bitmap Video() {
    ArtCanvas c(IconArt::Size, IconArt::Size);
    c.Fill([](P p) {
        const float body = Sdf::RoundBox(p, {52, 64}, {36, 28}, 10);
        // The lens's left corner lies inside the body, whose right edge is at x = 88, so the two
        // join.
        const float lens = Sdf::Polygon(p, {{86, 64}, {112, 44}, {112, 84}}) - 4;
        return Sdf::Union(body, lens);
    }, White);
    c.Erase([](P p) { return Sdf::Polygon(p, {{44, 50}, {44, 78}, {66, 64}}) - 2; });
    return c.ToBitmap();
}

}  // namespace

Bitmap IconArt::Draw(std::string_view name) {
    // A new icon needs a row here and its name in the list in ProceduralArt::RegisterAll; with
    // only the latter, an empty picture would be registered.
    static const std::pair<const char*, Bitmap (*)()> table[] = {
        {ArtNames::IconDouble, Double},   {ArtNames::IconDestroy, Destroy},   {ArtNames::IconUndo, Undo},
        {ArtNames::IconPause, Pause},     {ArtNames::IconShop, Shop},         {ArtNames::IconSoundOn, SoundOn},
        {ArtNames::IconSoundOff, SoundOff}, {ArtNames::IconCrown, Crown},     {ArtNames::IconTheme, Theme},
        {ArtNames::IconClose, Close},     {ArtNames::IconPlay, Play},         {ArtNames::IconRestart, Restart},
        {ArtNames::IconVideo, Video},     {ArtNames::IconStar, Star},         {ArtNames::IconStats, Stats},
    };
    for (const auto& [iconName, draw] : table)
        if (name == iconName) return draw();
    return {};
}
