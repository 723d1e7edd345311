// Matrix and vector helpers against hand-worked Direct3D results.
#include <gtest/gtest.h>

#include <cmath>

#include "d3dutil/d3dx_math.h"

// Returns the point moved by m as a row vector with w = 1 and then divided by its w, which the
// projection checks below depend on.
static D3DXVECTOR3 Apply(const D3DXMATRIX& m, D3DXVECTOR3 v) {
    D3DXVECTOR3 out;
    D3DXVec3TransformCoord(&out, &v, &m);
    return out;
}

// Compares each component within 1e-5, enough for sine and cosine of pi/2 that are not exactly 0
// and 1.
static void ExpectNear(D3DXVECTOR3 a, D3DXVECTOR3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(Math, LeftHandedRotations) {
    D3DXMATRIX m;
    // A positive turn about y brings +z towards +x.
    ExpectNear(Apply(*D3DXMatrixRotationY(&m, D3DX_PI / 2), {0, 0, 1}), {1, 0, 0});
    // About x, +y turns towards +z; about z, +x turns towards +y.
    ExpectNear(Apply(*D3DXMatrixRotationX(&m, D3DX_PI / 2), {0, 1, 0}), {0, 0, 1});
    ExpectNear(Apply(*D3DXMatrixRotationZ(&m, D3DX_PI / 2), {1, 0, 0}), {0, 1, 0});
}

TEST(Math, YawPitchRollIsRollThenPitchThenYaw) {
    D3DXMATRIX ypr, z, x, y, expected;
    D3DXMatrixRotationYawPitchRoll(&ypr, 0.3f, -0.7f, 1.1f);
    D3DXMatrixRotationZ(&z, 1.1f);
    D3DXMatrixRotationX(&x, -0.7f);
    D3DXMatrixRotationY(&y, 0.3f);
    // With row vectors the left factor acts first, so z * x * y rolls, then pitches, then yaws.
    D3DXMatrixMultiply(&expected, &z, &x);
    D3DXMatrixMultiply(&expected, &expected, &y);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(ypr.m[i][j], expected.m[i][j], 1e-6f);
}

TEST(Math, LeftmostFactorAppliesFirst) {
    D3DXMATRIX t, r, tr;
    D3DXMatrixTranslation(&t, 1, 0, 0);
    D3DXMatrixRotationY(&r, D3DX_PI / 2);
    D3DXMatrixMultiply(&tr, &t, &r);
    // The origin is first moved to (1, 0, 0); the quarter turn about y then carries +x to -z,
    // giving (0, 0, -1).
    ExpectNear(Apply(tr, {0, 0, 0}), {0, 0, -1});
}

TEST(Math, GameCameraMapsTheOriginToTheScreenCentre) {
    D3DXMATRIX view, proj, both;
    D3DXVECTOR3 eye = {0, 0, -5}, at = {0, 0, 0}, up = {0, 1, 0};
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&proj, D3DX_PI / 4, 800.0f / 600.0f, 1.0f, 100.0f);
    D3DXMatrixMultiply(&both, &view, &proj);
    // The eye sits 5 units behind the origin, so the origin lies at view depth 5.
    ExpectNear(Apply(view, {0, 0, 0}), {0, 0, 5});
    D3DXVECTOR3 centre = Apply(both, {0, 0, 0});
    EXPECT_NEAR(centre.x, 0, 1e-6f);
    EXPECT_NEAR(centre.y, 0, 1e-6f);
    // Depth runs 0..1 from the near to the far plane.
    EXPECT_NEAR(Apply(both, {0, 0, -4}).z, 0.0f, 1e-6f);
    EXPECT_NEAR(Apply(both, {0, 0, 95}).z, 1.0f, 1e-6f);
    // The top of the field of view: y = tan(pi/8) * depth.
    EXPECT_NEAR(Apply(both, {0, std::tan(D3DX_PI / 8) * 5, 0}).y, 1.0f, 1e-5f);
}

TEST(Math, InverseUndoesAndSingularFails) {
    D3DXMATRIX m, r, t, inv, id;
    D3DXMatrixRotationYawPitchRoll(&r, 0.4f, 0.2f, -0.9f);
    D3DXMatrixTranslation(&t, 3, -2, 7);
    D3DXMatrixMultiply(&m, &r, &t);
    // m rotates and then translates, so it has an inverse, and m * inv must come back as the
    // identity.
    ASSERT_NE(D3DXMatrixInverse(&inv, nullptr, &m), nullptr);
    D3DXMatrixMultiply(&id, &m, &inv);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(id.m[i][j], i == j ? 1.0f : 0.0f, 1e-5f);
    D3DXMATRIX zero = {};
    // Starts at 1 so the check below shows the call wrote 0 into it.
    float det = 1;
    EXPECT_EQ(D3DXMatrixInverse(&inv, &det, &zero), nullptr);
    EXPECT_EQ(det, 0.0f);
}

TEST(Math, NormalsIgnoreTranslationAndZeroStaysZero) {
    D3DXMATRIX t;
    D3DXMatrixTranslation(&t, 5, 5, 5);
    D3DXVECTOR3 n = {0, 2, 0}, out;
    // The translation row is skipped, and the length 2 is kept because nothing normalises the
    // result.
    D3DXVec3TransformNormal(&out, &n, &t);
    ExpectNear(out, {0, 2, 0});
    D3DXVECTOR3 zero = {0, 0, 0};
    ExpectNear(*D3DXVec3Normalize(&out, &zero), {0, 0, 0});
}
