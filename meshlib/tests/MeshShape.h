// Shape figures of a triangle mesh as the program receives it (vertex
// positions and corner lists): area, how much of it faces down, its pieces,
// its edges, its border loops and edges held by more than two faces.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <tuple>
#include <vector>

struct tagMESH_SHAPE {
    double dArea = 0.0;
    double dAreaFacingDown = 0.0; // faces whose normal has a negative z
    int nComponents = 0;          // pieces joined across shared edges
    int nSmallestComponent = 0;   // faces of the smallest piece
    int nEdges = 0;               // distinct edges
    int nBorderEdges = 0;         // edges of one face
    int nBorderLoops = 0;         // runs of border edges joined at their ends
    int nNonManifoldEdges = 0;    // edges of more than two faces
    int nMisturnedEdges = 0;      // edges whose two faces run along them the same way
};

namespace mesh_shape {

class CUnionFind {
public:
    explicit CUnionFind(std::size_t n) : m_aParent(n) {
        std::iota(m_aParent.begin(), m_aParent.end(), 0);
    }
    int Find(int n) {
        while (m_aParent[static_cast<std::size_t>(n)] != n) {
            int& nParent = m_aParent[static_cast<std::size_t>(n)];
            nParent = m_aParent[static_cast<std::size_t>(nParent)];
            n = nParent;
        }
        return n;
    }
    void Join(int a, int b) { m_aParent[static_cast<std::size_t>(Find(a))] = Find(b); }

private:
    std::vector<int> m_aParent;
};

} // namespace mesh_shape

// aCoords holds three coordinates per vertex; every face is a corner list.
template <typename FaceList>
tagMESH_SHAPE MeasureMeshShape(const std::vector<double>& aCoords, const FaceList& aFaces) {
    tagMESH_SHAPE shape;
    // Every edge of every face as (low end, high end, face, runs from the
    // high end), sorted so that the faces of one edge lie together.
    std::vector<std::tuple<int, int, int, bool>> aEdges;
    int nFace = 0;
    for (const auto& face : aFaces) {
        const auto nCorners = static_cast<int>(face.size());
        for (int c = 0; c < nCorners; ++c) {
            const int a = face[static_cast<std::size_t>(c)];
            const int b = face[static_cast<std::size_t>((c + 1) % nCorners)];
            aEdges.emplace_back(std::min(a, b), std::max(a, b), nFace, a > b);
        }
        // Area and normal of the polygon as a fan from its first corner.
        double n[3] = {0, 0, 0};
        const double* p0 = &aCoords[3 * static_cast<std::size_t>(face[0])];
        for (int c = 1; c + 1 < nCorners; ++c) {
            const double* p1 = &aCoords[3 * static_cast<std::size_t>(face[c])];
            const double* p2 = &aCoords[3 * static_cast<std::size_t>(face[c + 1])];
            const double u[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
            const double v[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
            n[0] += u[1] * v[2] - u[2] * v[1];
            n[1] += u[2] * v[0] - u[0] * v[2];
            n[2] += u[0] * v[1] - u[1] * v[0];
        }
        const double dArea = 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        shape.dArea += dArea;
        if (n[2] < 0)
            shape.dAreaFacingDown += dArea;
        ++nFace;
    }
    std::sort(aEdges.begin(), aEdges.end());
    mesh_shape::CUnionFind faces(static_cast<std::size_t>(nFace));
    mesh_shape::CUnionFind vertices(aCoords.size() / 3);
    std::vector<char> aOnBorder(aCoords.size() / 3, 0);
    for (std::size_t e = 0; e < aEdges.size();) {
        std::size_t f = e + 1;
        while (f < aEdges.size() && std::get<0>(aEdges[f]) == std::get<0>(aEdges[e]) &&
               std::get<1>(aEdges[f]) == std::get<1>(aEdges[e])) {
            faces.Join(std::get<2>(aEdges[e]), std::get<2>(aEdges[f]));
            ++f;
        }
        const std::size_t nShared = f - e;
        ++shape.nEdges;
        if (nShared == 1) {
            ++shape.nBorderEdges;
            const int a = std::get<0>(aEdges[e]);
            const int b = std::get<1>(aEdges[e]);
            vertices.Join(a, b);
            aOnBorder[static_cast<std::size_t>(a)] = aOnBorder[static_cast<std::size_t>(b)] = 1;
        } else if (nShared > 2) {
            ++shape.nNonManifoldEdges;
        } else if (std::get<3>(aEdges[e]) == std::get<3>(aEdges[e + 1])) {
            ++shape.nMisturnedEdges;
        }
        e = f;
    }
    std::vector<int> aPieceFaces(static_cast<std::size_t>(nFace), 0);
    for (int f = 0; f < nFace; ++f)
        ++aPieceFaces[static_cast<std::size_t>(faces.Find(f))];
    for (const int nFaces : aPieceFaces) {
        if (nFaces == 0)
            continue;
        ++shape.nComponents;
        if (shape.nSmallestComponent == 0 || nFaces < shape.nSmallestComponent)
            shape.nSmallestComponent = nFaces;
    }
    for (std::size_t v = 0; v < aOnBorder.size(); ++v)
        shape.nBorderLoops +=
            aOnBorder[v] && vertices.Find(static_cast<int>(v)) == static_cast<int>(v);
    return shape;
}

// Volume enclosed by a closed mesh whose faces turn outwards (negative when
// they turn inwards); meaningless for an open mesh.
template <typename FaceList>
double MeasureMeshVolume(const std::vector<double>& aCoords, const FaceList& aFaces) {
    double dSixfold = 0.0;
    for (const auto& face : aFaces) {
        const double* p0 = &aCoords[3 * static_cast<std::size_t>(face[0])];
        for (std::size_t c = 1; c + 1 < face.size(); ++c) {
            const double* p1 = &aCoords[3 * static_cast<std::size_t>(face[c])];
            const double* p2 = &aCoords[3 * static_cast<std::size_t>(face[c + 1])];
            dSixfold += p0[0] * (p1[1] * p2[2] - p1[2] * p2[1]) +
                        p0[1] * (p1[2] * p2[0] - p1[0] * p2[2]) +
                        p0[2] * (p1[0] * p2[1] - p1[1] * p2[0]);
        }
    }
    return dSixfold / 6.0;
}
