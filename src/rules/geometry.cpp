// geometry.cpp — segment crossing, distances, mapping and lengths. Each
// function widens its float32 inputs to double first and rounds back to
// float32 only where noted.
#include "rules/geometry.h"

#include <cmath>

namespace glimmora {

int isect(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4)
{
    const double ax = double(x2) - x1, ay = double(y2) - y1;  // along P
    const double bx = double(x4) - x3, by = double(y4) - y3;  // along Q
    const double cx = double(x1) - x3, cy = double(y1) - y3;

    const float d = float(by * ax - bx * ay);
    if (d == 0.0f) {
        return 0;  // parallel or collinear: never a crossing
    }
    const float ua = float((bx * cy - by * cx) / d);
    const float ub = float((ax * cy - ay * cx) / d);
    return ua > 0.0f && ua < 1.0f && ub > 0.0f && ub < 1.0f;
}

float distance(float x1, float y1, int32_t x2, int32_t y2)
{
    const double ddx = double(x2) - x1, ddy = double(y2) - y1;
    return float(std::sqrt(ddx * ddx + ddy * ddy));
}

double map(float value, float in_min, float in_max, float out_min, float out_max)
{
    return (double(value) - in_min) * (double(out_max) - out_min) / (double(in_max) - in_min) + out_min;
}

float radians(float degrees)
{
    return float(degrees * 0.017453292519943295);
}

float vector_length(const Vector& v)
{
    return float(std::sqrt(double(v.x) * v.x + double(v.y) * v.y));
}

}  // namespace glimmora
