/*
 * Keeps one tally per block. TallyOf finds or appends it by linear search, so blocks stay in
 * first-seen order. AddBlock and AddPoint feed the tallies, and Choose reads them in one pass.
 */
#include "meshlib/voxels/BlockChooser.h"

#include "meshlib/files/MeshPoint.h"

namespace {
// Smallest normal float: a mean weight must exceed it to count.
constexpr double MIN_MEAN_WEIGHT = 1.1754944e-38;
} // namespace

CBlockChooser::tagBLOCK_TALLY& CBlockChooser::TallyOf(int nBlock) {
    for (tagBLOCK_TALLY& tally : m_aBlocks) {
        if (tally.nBlock == nBlock)
            return tally;
    }
    m_aBlocks.push_back({nBlock, 0, 0.0, false});
    return m_aBlocks.back();
}

void CBlockChooser::AddBlock(int nBlock) {
    TallyOf(nBlock);
}

void CBlockChooser::AddPoint(const tagMESH_POINT& point) {
    tagBLOCK_TALLY& tally = TallyOf(point.nBlock);
    if (point.bWeighted) {
        ++tally.nWeighted;
        tally.dWeightSum += point.dWeight;
    } else {
        tally.bUnweighted = true;
    }
}

int CBlockChooser::Choose() const {
    int nBest = NO_BLOCK;
    double dBestMean = MIN_MEAN_WEIGHT;
    int nUnweighted = NO_BLOCK;
    for (const tagBLOCK_TALLY& tally : m_aBlocks) {
        if (tally.nWeighted > 0) {
            const double dMean = tally.dWeightSum / tally.nWeighted;
            // The strict comparison keeps the earlier block on a tie. A mean not above the
            // smallest normal float leaves nBest at NO_BLOCK.
            if (dMean > dBestMean) {
                dBestMean = dMean;
                nBest = tally.nBlock;
            }
        }
        if (tally.bUnweighted && tally.nBlock > nUnweighted)
            nUnweighted = tally.nBlock;
    }
    // For example, a best weighted block 2 and a highest unweighted block 5 give 5. With no
    // unweighted block, nUnweighted stays -1 and nBest is returned.
    return nBest < nUnweighted ? nUnweighted : nBest;
}
