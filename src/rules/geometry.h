// geometry.h — the plain geometry every subsystem may use: segment crossing,
// distance, linear mapping, degrees to radians and a vector's length. It knows
// nothing of the world's records, so world code can use it without leaning on
// the collision passes.
//
// Sums and products are carried in double (never wider: see the build's
// -ffp-contract=off and the check below) and rounded to float32 exactly where
// each function says, so every machine computes the same bits.
#pragma once

#include <cfloat>
#include <cstdint>

namespace glimmora {

static_assert(FLT_EVAL_METHOD == 0, "float and double arithmetic must not be carried wider");

// A two-dimensional vector; a ball's (dx, dy, dir_len) has the same layout.
struct Vector {
    float x, y;
    float magnitude;  // as last computed by vector_length
};

// 1 when segment (x1,y1)-(x2,y2) and segment (x3,y3)-(x4,y4) cross at interior
// points of both; touching an end point, parallel or collinear gives 0.
int isect(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
// Euclidean distance, rounded to float32; callers truncate the second point.
float distance(float x1, float y1, int32_t x2, int32_t y2);
// value mapped linearly from [in_min, in_max] to [out_min, out_max], unclamped, unrounded.
double map(float value, float in_min, float in_max, float out_min, float out_max);
float radians(float degrees);
float vector_length(const Vector& v);

}  // namespace glimmora
