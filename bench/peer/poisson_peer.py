#!/usr/bin/python3
"""Meshes the points of a point exchange file with a peer library's Poisson
reconstruction (normals from 30 neighbours, octree depth 8) for a side-by-side
comparison with bench_meshlib_noisy_scan. The library is installed for the
measurement only; it is no dependency of the project.

Usage: poisson_peer.py POINT_FILE plane|sphere TRUE_AREA

Prints one line: seconds (normals + Poisson), threads available, the area of
the mesh cut to the points' bounding box over the true area, its pieces and
the RMS distance of its vertices from the true surface in micrometres.
"""
import math
import os
import struct
import sys
import time

import numpy as np
import open3d as o3d


def read_points(path):
    with open(path, "rb") as f:
        data = f.read()
    (blocks,) = struct.unpack_from("<i", data, 0)
    pos, chunks = 4, []
    record = np.dtype([("xyz", "<f8", 3), ("weighted", "<i4"), ("weight", "<f8")])
    for _ in range(blocks):
        (count,) = struct.unpack_from("<i", data, pos)
        pos += 4
        chunks.append(np.frombuffer(data, dtype=record, count=count, offset=pos)["xyz"])
        pos += 36 * count
    return np.concatenate(chunks)


def true_distance(shape, v):
    if shape == "plane":  # z = 20 + 0.1 x + 0.05 y
        return (v[:, 2] - 20.0 - 0.1 * v[:, 0] - 0.05 * v[:, 1]) / math.sqrt(1.0125)
    centre = np.array([120.0, -35.0, 60.0])
    return np.linalg.norm(v - centre, axis=1) - 40.0


def main():
    path, shape, true_area = sys.argv[1], sys.argv[2], float(sys.argv[3])
    xyz = read_points(path)
    cloud = o3d.geometry.PointCloud(o3d.utility.Vector3dVector(xyz))
    start = time.perf_counter()
    cloud.estimate_normals(o3d.geometry.KDTreeSearchParamKNN(knn=30))
    mesh, _ = o3d.geometry.TriangleMesh.create_from_point_cloud_poisson(cloud, depth=8)
    seconds = time.perf_counter() - start
    mesh = mesh.crop(cloud.get_axis_aligned_bounding_box())
    clusters, _, _ = mesh.cluster_connected_triangles()
    pieces = len(set(np.asarray(clusters).tolist()))
    v = np.asarray(mesh.vertices)
    rms = math.sqrt(float(np.mean(true_distance(shape, v) ** 2))) if len(v) else 0.0
    print(f"{os.path.basename(path)} seconds {seconds:.3f} threads {len(os.sched_getaffinity(0))} "
          f"area_ratio {mesh.get_surface_area() / true_area:.5f} pieces {pieces} "
          f"rms_um {1000 * rms:.2f} faces_k {len(mesh.triangles) / 1000:.1f}")


if __name__ == "__main__":
    main()
