// The meshing library's stages timed one by one for the meshing benchmarks:
// wall-clock and processor time of every stage and the peak resident memory
// of the process during it (the kernel's high-water mark, reset before
// every stage).
#pragma once

#include "meshlib/pipeline/MeshingStages.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace measured_stages {

// Peak resident memory since the last reset, in megabytes (0 where the
// kernel does not report it).
inline double PeakResidentMB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0.0;
}

inline void ResetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The library's stages, timed and measured one by one.
class CMeasuredStages : public CMeshingStages {
public:
    explicit CMeasuredStages(int nWorkers = CMeshingStages::DefaultWorkerCount())
        : CMeshingStages(nWorkers) {}
    struct tagSTAGE {
        const char* pszName;
        double dMillis;
        double dCpuMillis;
        double dPeakMB;
    };
    std::vector<tagSTAGE> m_aStages;

    VECTORF Voxelize(std::vector<tagMESH_POINT>& aPoints, int nGapSize, int nOpenSides,
                     IMeshProgress& progress) override {
        return Measure("voxelize", [&] {
            return CMeshingStages::Voxelize(aPoints, nGapSize, nOpenSides, progress);
        });
    }
    void BuildLattice() override {
        Measure("lattice", [&] { CMeshingStages::BuildLattice(); });
    }
    void BuildSurface(CPolyMesh& mesh, BOOL bMakeSolid, IMeshProgress& progress) override {
        Measure("surface", [&] { CMeshingStages::BuildSurface(mesh, bMakeSolid, progress); });
    }
    void Refine(CPolyMesh& mesh, int nDetail, IMeshProgress& progress) override {
        Measure("refine", [&] { CMeshingStages::Refine(mesh, nDetail, progress); });
    }

private:
    template <typename Step> auto Measure(const char* pszName, Step step) -> decltype(step()) {
        ResetPeakResident();
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();
        struct Recorder {
            CMeasuredStages& stages;
            const char* pszName;
            std::chrono::steady_clock::time_point start;
            std::clock_t cpuStart;
            ~Recorder() {
                const std::chrono::duration<double, std::milli> elapsed =
                    std::chrono::steady_clock::now() - start;
                const double dCpuMillis =
                    1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
                stages.m_aStages.push_back(
                    {pszName, elapsed.count(), dCpuMillis, PeakResidentMB()});
            }
        } recorder{*this, pszName, start, cpuStart};
        return step();
    }
};

} // namespace measured_stages
