// Helpers on 4x4 float matrices in column-major order: element [4c + r] is row r,
// column c, the translation sits in elements 12, 13 and 14. Points are column
// vectors, p' = M * (x, y, z, 1), without a division.
#pragma once

void MakeIdentity(float m[16]);
void CopyMatrix(float out[16], const float m[16]);

// m becomes p * m (p applied after m).
void MultiplyMatrix(float m[16], const float p[16]);

// Right-handed rotations (counter-clockwise seen from the positive axis).
void MakeRotationX(float m[16], float radians);
void MakeRotationY(float m[16], float radians);
void MakeRotationZ(float m[16], float radians);
// Rotation about the unit axis (a, b, c).
void MakeRotationAxis(float m[16], const float axis[3], float radians);

// Inverts m in place and returns the determinant; 0 means singular and leaves m unchanged.
float InvertMatrix(float m[16]);

// out = the x, y, z of m * (x, y, z, 1). out may be the input point.
void TransformPoint(const float m[16], const float in[3], float out[3]);
// out = m * v for a 4-vector. out may be v. Inline: projecting every vertex
// of a large scan calls it twice per vertex.
inline void TransformVector4(const float m[16], const float v[4], float out[4]) {
    double r[4];
    for (int row = 0; row < 4; ++row) {
        r[row] = static_cast<double>(m[row]) * v[0] + static_cast<double>(m[4 + row]) * v[1] +
                 static_cast<double>(m[8 + row]) * v[2] + static_cast<double>(m[12 + row]) * v[3];
    }
    for (int row = 0; row < 4; ++row) {
        out[row] = static_cast<float>(r[row]);
    }
}
