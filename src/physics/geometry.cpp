// geometry.cpp — segment crossing, distances and the reflection chain behind
// every bounce. Each function widens its float32 inputs to double first and
// rounds back to float32 only where noted.
#include <cmath>

#include "physics/geometry.h"
#include "physics/physics.h"

// Solves for the crossing as a fraction ua along the first segment and ub along the second; both
// must lie strictly between 0 and 1. For (0,0)-(4,0) and (2,-1)-(2,1), d is 8 and ua and ub are
// both 4 / 8 = 0.5, so the result is 1.
int isect(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4)
{
    const double ax = double(x2) - x1, ay = double(y2) - y1;  // along P
    const double bx = double(x4) - x3, by = double(y4) - y3;  // along Q
    const double cx = double(x1) - x3, cy = double(y1) - y3;

    // Rounded before the zero test, so a value too small for a float32 also counts as parallel,
    // and the divisions below use the rounded d.
    const float d = float(by * ax - bx * ay);
    if (d == 0.0f) {
        return 0;  // parallel or collinear: never a crossing
    }
    const float ua = float((bx * cy - by * cx) / d);
    const float ub = float((ax * cy - ay * cx) / d);
    return ua > 0.0f && ua < 1.0f && ub > 0.0f && ub < 1.0f;
}

int side_crosses(const Side& side, float x1, float y1, float x2, float y2)
{
    return isect(side.x1, side.y1, side.x2, side.y2, x1, y1, x2, y2);
}

float distance(float x1, float y1, int32_t x2, int32_t y2)
{
    const double ddx = double(x2) - x1, ddy = double(y2) - y1;
    return float(std::sqrt(ddx * ddx + ddy * ddy));
}

// The input range must not be empty, since its width is the divisor. Mapping 5 from [0, 10] to
// [-1, 1] gives 5 * 2 / 10 - 1 = 0.
double map(float value, float in_min, float in_max, float out_min, float out_max)
{
    return (double(value) - in_min) * (double(out_max) - out_min) / (double(in_max) - in_min) +
           out_min;
}

float radians(float degrees)
{
    return float(degrees * 0.017453292519943295);
}

float get_magnitude(const Vector& v)
{
    return float(std::sqrt(double(v.x) * v.x + double(v.y) * v.y));
}

void get_surface_normal(const Vector& s, Vector& n)
{
    n.x = -s.y;
    n.y = s.x;
    n.magnitude = get_magnitude(n);
}

double dot(const Ball& ball, const Vector& v)
{
    return double(ball.dx) * v.x + double(ball.dy) * v.y;
}

void project(const Ball& ball, const Vector& n, Vector& p)
{
    // Divides by the squared length, so n needs a current, nonzero magnitude; a zero vector would
    // give 0 / 0.
    const float k = float(dot(ball, n) / (double(n.magnitude) * n.magnitude));
    p.x = float(double(n.x) * k);
    p.y = float(double(n.y) * k);
}

void scale(Vector& v, float factor)
{
    v.x = float(double(v.x) * factor);
    v.y = float(double(v.y) * factor);
}

// Subtracts twice the part of the direction that lies along the normal. A ball heading (3, -4)
// onto s = (10, 0) has n = (0, 10), p = (0, -4), doubled to (0, -8), and leaves as (3, 4). Which
// way n points does not matter.
void reflect(const Ball& ball, const Vector& s, Vector& r)
{
    Vector n{};
    get_surface_normal(s, n);
    Vector p{};
    project(ball, n, p);
    scale(p, 2.0f);
    r.x = float(double(ball.dx) - p.x);
    r.y = float(double(ball.dy) - p.y);
    r.magnitude = get_magnitude(r);
}

void mod_vectors(Ball& ball, float x1, float y1, float x2, float y2)
{
    // The segment in the ball's y-up frame.
    const Vector s{float(double(x2) - x1), float(-(double(y2) - y1)), 0.0f};
    Vector r{0.0f, 0.0f, 0.0f};
    reflect(ball, s, r);
    // Only the heading changes; dir_len keeps its old value.
    ball.dx = r.x;
    ball.dy = r.y;
}
