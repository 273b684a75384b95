/*
 * Implements the 4x4 matrix helpers declared in Matrix4.h. Products and sums are computed in
 * double and rounded to float only when stored. Results are built in a temporary before being
 * written, so an output may be the same array as an input.
 */
#include "platform/geometry/Matrix4.h"

#include <cmath>
#include <cstring>

void MakeIdentity(float m[16]) {
    std::memset(m, 0, 16 * sizeof(float));
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

void CopyMatrix(float out[16], const float m[16]) {
    // memmove, not memcpy, so out and m may overlap.
    std::memmove(out, m, 16 * sizeof(float));
}

// Entry (row, c) of the result is the sum over k of p[row][k] * m[k][c], which is p * m. The
// product goes to r first, so p may be the same array as m.
void MultiplyMatrix(float m[16], const float p[16]) {
    float r[16];
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) {
                sum += static_cast<double>(p[4 * k + row]) * m[4 * c + k];
            }
            r[4 * c + row] = static_cast<float>(sum);
        }
    }
    CopyMatrix(m, r);
}

namespace {

// The rotation in the plane of axes a and b that turns axis a towards axis b.
void MakePlaneRotation(float m[16], float radians, int a, int b) {
    // Column a becomes (cos at row a, sin at row b), so axis a maps to cos*a + sin*b. For
    // MakeRotationZ at 90 degrees, x (1,0,0) maps to (0,1,0).
    MakeIdentity(m);
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    m[4 * a + a] = c;
    m[4 * a + b] = s;
    m[4 * b + a] = -s;
    m[4 * b + b] = c;
}

} // namespace

void MakeRotationX(float m[16], float radians) {
    MakePlaneRotation(m, radians, 1, 2);
}

void MakeRotationY(float m[16], float radians) {
    MakePlaneRotation(m, radians, 2, 0);
}

void MakeRotationZ(float m[16], float radians) {
    MakePlaneRotation(m, radians, 0, 1);
}

// Rodrigues' formula in double. The axis is used as given and is not normalised.
void MakeRotationAxis(float m[16], const float axis[3], float radians) {
    const double a = axis[0], b = axis[1], c = axis[2];
    const double c0 = std::cos(radians);
    const double s = std::sin(radians);
    const double t = 1.0 - c0;
    std::memset(m, 0, 16 * sizeof(float));
    m[0] = static_cast<float>(c0 + a * a * t);
    m[1] = static_cast<float>(a * b * t + c * s);
    m[2] = static_cast<float>(a * c * t - b * s);
    m[4] = static_cast<float>(a * b * t - c * s);
    m[5] = static_cast<float>(c0 + b * b * t);
    m[6] = static_cast<float>(b * c * t + a * s);
    m[8] = static_cast<float>(a * c * t + b * s);
    m[9] = static_cast<float>(b * c * t - a * s);
    m[10] = static_cast<float>(c0 + c * c * t);
    m[15] = 1.0f;
}

// LU decomposition with scaled partial pivoting, then the inverse solved column by column.
float InvertMatrix(float m[16]) {
    double a[4][4]; // a[row][column]
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            a[r][c] = m[4 * c + r];
        }
    }
    // Each row's scale is 1 over its largest magnitude, so pivots are compared relative to their
    // row. An all-zero row returns 0 before m is touched.
    double scale[4];
    for (int r = 0; r < 4; ++r) {
        double biggest = 0.0;
        for (int c = 0; c < 4; ++c) {
            biggest = std::fmax(biggest, std::fabs(a[r][c]));
        }
        if (biggest == 0.0) {
            return 0.0f;
        }
        scale[r] = 1.0 / biggest;
    }
    // Rows are swapped only through perm, and each swap flips the sign of det. The multipliers are
    // kept below the diagonal of a, so L (unit diagonal) and U share one array.
    int perm[4] = {0, 1, 2, 3};
    double det = 1.0;
    for (int k = 0; k < 4; ++k) {
        int best = k;
        // Starting at -1 makes the first candidate win even when all are 0. The zero-pivot test
        // below then catches that case.
        double bestValue = -1.0;
        for (int i = k; i < 4; ++i) {
            const double value = std::fabs(a[perm[i]][k]) * scale[perm[i]];
            if (value > bestValue) {
                bestValue = value;
                best = i;
            }
        }
        if (best != k) {
            const int swap = perm[k];
            perm[k] = perm[best];
            perm[best] = swap;
            det = -det;
        }
        const double pivot = a[perm[k]][k];
        det *= pivot;
        if (pivot == 0.0) {
            return 0.0f;
        }
        for (int i = k + 1; i < 4; ++i) {
            const int row = perm[i];
            const double factor = a[row][k] / pivot;
            a[row][k] = factor;
            for (int c = k + 1; c < 4; ++c) {
                a[row][c] -= factor * a[perm[k]][c];
            }
        }
    }
    // The check is made after rounding to float. Four pivots of 1e-12 give 1e-48, which is too
    // small for a float, so that matrix counts as singular.
    if (static_cast<float>(det) == 0.0f) {
        return 0.0f;
    }
    float inverse[16];
    // Column col of the inverse solves A x = e_col by forward substitution with L, then back
    // substitution with U. m is written only after all four columns are done.
    for (int col = 0; col < 4; ++col) {
        double y[4];
        for (int i = 0; i < 4; ++i) {
            double sum = (perm[i] == col) ? 1.0 : 0.0;
            for (int j = 0; j < i; ++j) {
                sum -= a[perm[i]][j] * y[j];
            }
            y[i] = sum;
        }
        double x[4];
        for (int i = 3; i >= 0; --i) {
            double sum = y[i];
            for (int j = i + 1; j < 4; ++j) {
                sum -= a[perm[i]][j] * x[j];
            }
            x[i] = sum / a[perm[i]][i];
        }
        for (int r = 0; r < 4; ++r) {
            inverse[4 * col + r] = static_cast<float>(x[r]);
        }
    }
    CopyMatrix(m, inverse);
    return static_cast<float>(det);
}

void TransformPoint(const float m[16], const float in[3], float out[3]) {
    const double x = in[0], y = in[1], z = in[2];
    const double rx = m[0] * x + m[4] * y + m[8] * z + m[12];
    const double ry = m[1] * x + m[5] * y + m[9] * z + m[13];
    const double rz = m[2] * x + m[6] * y + m[10] * z + m[14];
    out[0] = static_cast<float>(rx);
    out[1] = static_cast<float>(ry);
    out[2] = static_cast<float>(rz);
}
