// bounce.cpp — the reflection chain behind every bounce: a ball's direction
// mirrored about a segment, with the same rounding rules as geometry.cpp.
#include "rules/collisions.h"

namespace glimmora {

bool side_crosses(const Side& side, float x1, float y1, float x2, float y2)
{
    return isect(side.x1, side.y1, side.x2, side.y2, x1, y1, x2, y2) != 0;
}

void get_surface_normal(const Vector& s, Vector& n)
{
    n.x = -s.y;
    n.y = s.x;
    n.magnitude = vector_length(n);
}

double dot(const Ball& ball, const Vector& v)
{
    return double(ball.dx) * v.x + double(ball.dy) * v.y;
}

void project(const Ball& ball, const Vector& n, Vector& p)
{
    const float k = float(dot(ball, n) / (double(n.magnitude) * n.magnitude));
    p.x = float(double(n.x) * k);
    p.y = float(double(n.y) * k);
}

void scale(Vector& v, float factor)
{
    v.x = float(double(v.x) * factor);
    v.y = float(double(v.y) * factor);
}

void reflect(const Ball& ball, const Vector& s, Vector& r)
{
    Vector n{};
    get_surface_normal(s, n);
    Vector p{};
    project(ball, n, p);
    scale(p, 2.0f);
    r.x = float(double(ball.dx) - p.x);
    r.y = float(double(ball.dy) - p.y);
    r.magnitude = vector_length(r);
}

void bounce_off(Ball& ball, float x1, float y1, float x2, float y2)
{
    // The segment in the ball's y-up frame.
    const Vector s{float(double(x2) - x1), float(-(double(y2) - y1)), 0.0f};
    Vector r{0.0f, 0.0f, 0.0f};
    reflect(ball, s, r);
    ball.dx = r.x;
    ball.dy = r.y;
}

}  // namespace glimmora
