// One triangle that can be hit by the pick ray, placed like the other records: its corners turn
// with its rotation about its own origin, then move to its position. Fifteen floats.
#pragma once
#include "d3dutil/d3dx_math.h"

struct TriangleRecord {
    D3DXVECTOR3 corners[3];
    D3DXVECTOR3 position;
    float rotation[3]; // yaw, pitch, roll
};
static_assert(sizeof(TriangleRecord) == 15 * sizeof(float), "a triangle record is 15 floats");
