// Scan points of known shapes for the meshing tests and benchmarks: plane
// scans (height fields seen from +z, sampled on a jittered grid) and closed
// objects sampled evenly over their surface, each with its true area and its
// number of separate pieces.
#pragma once

#include "meshlib/files/MeshPoint.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

struct tagSCAN_SCENE {
    std::vector<tagMESH_POINT> aPoints;
    double dTrueArea = 0.0;
    int nPieces = 1;      // separate surfaces
    int nBorderLoops = 0; // rims and holes
    bool bOpen = false;   // an open sheet seen from +z, not a closed object
};

namespace scan_scenes {

constexpr double PI = 3.14159265358979323846;
constexpr double SIDE = 100.0; // plane scans cover SIDE x SIDE millimetres

inline tagMESH_POINT ScenePoint(double x, double y, double z, int nBlock = 0) {
    tagMESH_POINT p;
    p.nBlock = nBlock;
    p.x = static_cast<float>(x);
    p.y = static_cast<float>(y);
    p.z = static_cast<float>(z);
    return p;
}

// About nPoints points of z = height(x, y) over [x0, x0 + w] x [y0, y0 + w],
// on a grid jittered by up to 0.3 of its pitch, as a plane scan samples.
inline void AddHeightField(std::vector<tagMESH_POINT>& aPoints, int nPoints, double x0, double y0,
                           double w, const std::function<double(double, double)>& height,
                           int nBlock = 0, unsigned nSeed = 7) {
    const int nSide = std::max(2, static_cast<int>(std::lround(std::sqrt(nPoints))));
    std::mt19937 random(nSeed);
    std::uniform_real_distribution<double> jitter(-0.3, 0.3);
    const double dPitch = w / (nSide - 1);
    for (int j = 0; j < nSide; ++j)
        for (int i = 0; i < nSide; ++i) {
            const double x = x0 + std::clamp((i + jitter(random)) * dPitch, 0.0, w);
            const double y = y0 + std::clamp((j + jitter(random)) * dPitch, 0.0, w);
            aPoints.push_back(ScenePoint(x, y, height(x, y), nBlock));
        }
}

// Area of the height field over the square, by the midpoint rule.
inline double HeightFieldArea(double w, const std::function<double(double, double)>& height) {
    constexpr int STEPS = 800;
    const double h = w / STEPS;
    double dArea = 0.0;
    for (int j = 0; j < STEPS; ++j)
        for (int i = 0; i < STEPS; ++i) {
            const double x = (i + 0.5) * h;
            const double y = (j + 0.5) * h;
            const double dx = (height(x + 0.5 * h, y) - height(x - 0.5 * h, y)) / h;
            const double dy = (height(x, y + 0.5 * h) - height(x, y - 0.5 * h)) / h;
            dArea += std::sqrt(1.0 + dx * dx + dy * dy) * h * h;
        }
    return dArea;
}

inline tagSCAN_SCENE HeightFieldScene(int nPoints,
                                      const std::function<double(double, double)>& height) {
    tagSCAN_SCENE scene;
    AddHeightField(scene.aPoints, nPoints, 0.0, 0.0, SIDE, height);
    scene.dTrueArea = HeightFieldArea(SIDE, height);
    scene.nBorderLoops = 1;
    scene.bOpen = true;
    return scene;
}

inline double TiltedHeight(double x, double y) {
    return 20.0 + 0.1 * x + 0.05 * y;
}

inline double WavyHeight(double x, double y) {
    return 8.0 * std::sin(x / 15.0) * std::cos(y / 20.0);
}

// A flat plane scan tilted by about 6 degrees.
inline tagSCAN_SCENE TiltedPlane(int nPoints) {
    return HeightFieldScene(nPoints, TiltedHeight);
}

// Every point at one height: a box without any extent along z.
inline tagSCAN_SCENE FlatPlane(int nPoints) {
    return HeightFieldScene(nPoints, [](double, double) { return 12.5; });
}

inline tagSCAN_SCENE WavyField(int nPoints) {
    return HeightFieldScene(nPoints, WavyHeight);
}

// The tilted plane scanned in block 0, with a finer sub-scan of a 40 mm
// square in its middle in block 1 (a quarter of the points).
inline tagSCAN_SCENE PlaneWithSubScan(int nPoints) {
    tagSCAN_SCENE scene;
    AddHeightField(scene.aPoints, nPoints - nPoints / 4, 0.0, 0.0, SIDE, TiltedHeight, 0, 7);
    AddHeightField(scene.aPoints, nPoints / 4, 30.0, 30.0, 40.0, TiltedHeight, 1, 11);
    scene.dTrueArea = HeightFieldArea(SIDE, TiltedHeight);
    scene.nBorderLoops = 1;
    scene.bOpen = true;
    return scene;
}

// Points spread evenly over the sphere zone between heights zLow and zHigh
// (in radii, -1 .. 1) of a sphere about (cx, cy, cz): a Fibonacci spiral.
inline void AddSphereZone(std::vector<tagMESH_POINT>& aPoints, int nPoints, double cx, double cy,
                          double cz, double r, double zLow, double zHigh) {
    const double dGolden = PI * (3.0 - std::sqrt(5.0));
    for (int n = 0; n < nPoints; ++n) {
        const double z = zHigh - (zHigh - zLow) * (n + 0.5) / nPoints;
        const double s = std::sqrt(std::max(0.0, 1.0 - z * z));
        aPoints.push_back(ScenePoint(cx + r * s * std::cos(dGolden * n),
                                     cy + r * s * std::sin(dGolden * n), cz + r * z));
    }
}

constexpr double SPHERE_RADIUS = 40.0;
constexpr double SPHERE_CENTRE[3] = {120.0, -35.0, 60.0};

inline tagSCAN_SCENE Sphere(int nPoints) {
    tagSCAN_SCENE scene;
    AddSphereZone(scene.aPoints, nPoints, SPHERE_CENTRE[0], SPHERE_CENTRE[1], SPHERE_CENTRE[2],
                  SPHERE_RADIUS, -1.0, 1.0);
    scene.dTrueArea = 4.0 * PI * SPHERE_RADIUS * SPHERE_RADIUS;
    return scene;
}

// The upper half of a sphere, open at the bottom, as a scan from above sees a dome.
inline tagSCAN_SCENE HalfSphere(int nPoints) {
    tagSCAN_SCENE scene;
    AddSphereZone(scene.aPoints, nPoints, 50.0, 50.0, 10.0, SPHERE_RADIUS, 0.0, 1.0);
    scene.dTrueArea = 2.0 * PI * SPHERE_RADIUS * SPHERE_RADIUS;
    scene.nBorderLoops = 1;
    scene.bOpen = true;
    return scene;
}

// A sphere missing the top tenth of its height, as a rotary scan misses the
// top of an object: a closed object with a hole towards the sensor.
inline tagSCAN_SCENE SphereOpenAtTheTop(int nPoints) {
    tagSCAN_SCENE scene;
    AddSphereZone(scene.aPoints, nPoints, 20.0, 30.0, 40.0, SPHERE_RADIUS, -1.0, 0.8);
    scene.dTrueArea = 2.0 * PI * SPHERE_RADIUS * SPHERE_RADIUS * 1.8;
    scene.nBorderLoops = 1;
    return scene;
}

// Points evenly over a disc of radius r at height z (a sunflower spiral).
inline void AddDisc(std::vector<tagMESH_POINT>& aPoints, int nPoints, double cx, double cy,
                    double z, double r) {
    const double dGolden = PI * (3.0 - std::sqrt(5.0));
    for (int n = 0; n < nPoints; ++n) {
        const double d = r * std::sqrt((n + 0.5) / nPoints);
        aPoints.push_back(
            ScenePoint(cx + d * std::cos(dGolden * n), cy + d * std::sin(dGolden * n), z));
    }
}

// A closed cylinder standing on the xy plane: its side and both caps.
inline tagSCAN_SCENE Cylinder(int nPoints) {
    constexpr double r = 30.0, h = 60.0;
    const double dSide = 2.0 * PI * r * h;
    const double dCap = PI * r * r;
    tagSCAN_SCENE scene;
    const auto nSide = static_cast<int>(nPoints * dSide / (dSide + 2.0 * dCap));
    const int nRings = std::max(2, static_cast<int>(std::sqrt(nSide * h / (2.0 * PI * r))));
    const int nPerRing = std::max(3, nSide / nRings);
    for (int k = 0; k < nRings; ++k)
        for (int s = 0; s < nPerRing; ++s) {
            const double a = 2.0 * PI * (s + 0.5 * (k & 1)) / nPerRing;
            scene.aPoints.push_back(
                ScenePoint(r * std::cos(a), r * std::sin(a), h * (k + 0.5) / nRings));
        }
    const int nCap = (nPoints - nSide) / 2;
    AddDisc(scene.aPoints, nCap, 0.0, 0.0, 0.0, r);
    AddDisc(scene.aPoints, nCap, 0.0, 0.0, h, r);
    scene.dTrueArea = dSide + 2.0 * dCap;
    return scene;
}

// Points on a jittered grid over the six sides of the box lo .. hi, at
// about dDensity points per square millimetre.
inline void AddBox(std::vector<tagMESH_POINT>& aPoints, const double lo[3], const double hi[3],
                   double dDensity, std::mt19937& random) {
    std::uniform_real_distribution<double> jitter(-0.3, 0.3);
    for (int a = 0; a < 3; ++a) {
        const int b = (a + 1) % 3, c = (a + 2) % 3;
        const double wb = hi[b] - lo[b], wc = hi[c] - lo[c];
        const int nb = std::max(2, static_cast<int>(wb * std::sqrt(dDensity)));
        const int nc = std::max(2, static_cast<int>(wc * std::sqrt(dDensity)));
        for (const double dSide : {lo[a], hi[a]})
            for (int v = 0; v <= nc; ++v)
                for (int u = 0; u <= nb; ++u) {
                    double p[3];
                    p[a] = dSide;
                    p[b] = lo[b] + std::clamp((u + jitter(random)) * wb / nb, 0.0, wb);
                    p[c] = lo[c] + std::clamp((v + jitter(random)) * wc / nc, 0.0, wc);
                    aPoints.push_back(ScenePoint(p[0], p[1], p[2]));
                }
    }
}

// Two closed blocks 30 mm apart, in one scan block.
inline tagSCAN_SCENE TwoBlocks(int nPoints) {
    const double lo1[3] = {0, 0, 0}, hi1[3] = {40, 30, 20};
    const double lo2[3] = {70, 5, 0}, hi2[3] = {100, 35, 25};
    auto boxArea = [](const double lo[3], const double hi[3]) {
        const double a = hi[0] - lo[0], b = hi[1] - lo[1], c = hi[2] - lo[2];
        return 2.0 * (a * b + b * c + c * a);
    };
    tagSCAN_SCENE scene;
    scene.dTrueArea = boxArea(lo1, hi1) + boxArea(lo2, hi2);
    std::mt19937 random(5);
    const double dDensity = nPoints / scene.dTrueArea;
    AddBox(scene.aPoints, lo1, hi1, dDensity, random);
    AddBox(scene.aPoints, lo2, hi2, dDensity, random);
    scene.nPieces = 2;
    return scene;
}

// Signed distances from the true surfaces of TiltedPlane and Sphere.
inline double TiltedPlaneDistance(double x, double y, double z) {
    return (z - TiltedHeight(x, y)) / std::sqrt(1.0 + 0.1 * 0.1 + 0.05 * 0.05);
}

inline double SphereDistance(double x, double y, double z) {
    return std::hypot(x - SPHERE_CENTRE[0], y - SPHERE_CENTRE[1], z - SPHERE_CENTRE[2]) -
           SPHERE_RADIUS;
}

// Moves every point along the unit normal normalAt gives by normally
// distributed noise of dSigma millimetres, as a real scanner's noise.
inline void AddNormalNoise(std::vector<tagMESH_POINT>& aPoints, double dSigma,
                           const std::function<void(const double[3], double[3])>& normalAt) {
    std::mt19937 random(2024);
    std::normal_distribution<double> noise(0.0, dSigma);
    for (tagMESH_POINT& point : aPoints) {
        const double p[3] = {point.x, point.y, point.z};
        double n[3];
        normalAt(p, n);
        const double d = noise(random);
        point.x = static_cast<float>(p[0] + d * n[0]);
        point.y = static_cast<float>(p[1] + d * n[1]);
        point.z = static_cast<float>(p[2] + d * n[2]);
    }
}

inline tagSCAN_SCENE NoisyTiltedPlane(int nPoints, double dSigma) {
    tagSCAN_SCENE scene = TiltedPlane(nPoints);
    const double dLength = std::sqrt(1.0 + 0.1 * 0.1 + 0.05 * 0.05);
    AddNormalNoise(scene.aPoints, dSigma, [dLength](const double[3], double n[3]) {
        n[0] = -0.1 / dLength;
        n[1] = -0.05 / dLength;
        n[2] = 1.0 / dLength;
    });
    return scene;
}

inline tagSCAN_SCENE NoisySphere(int nPoints, double dSigma) {
    tagSCAN_SCENE scene = Sphere(nPoints);
    AddNormalNoise(scene.aPoints, dSigma, [](const double p[3], double n[3]) {
        for (int a = 0; a < 3; ++a)
            n[a] = (p[a] - SPHERE_CENTRE[a]) / SPHERE_RADIUS;
    });
    return scene;
}

} // namespace scan_scenes
