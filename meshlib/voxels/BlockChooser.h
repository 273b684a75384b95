// Choice of one scan block among the points of several blocks.
//
// Blocks are registered in a given order; for each, the weighted points are
// averaged and the presence of unweighted points is noted. The block with
// the highest mean weight wins (a later block only with a strictly higher
// mean, and only a mean above the smallest normal float counts), unless a
// block with unweighted points has a higher block number: the highest such
// block then wins.
#pragma once

#include <vector>

struct tagMESH_POINT;

class CBlockChooser {
public:
    static constexpr int NO_BLOCK = -1;

    void Reset() { m_aBlocks.clear(); }
    // Registers the block (once) without counting a point.
    void AddBlock(int nBlock);
    // Counts a point for its block, registering the block when new.
    void AddPoint(const tagMESH_POINT& point);
    int GetBlockCount() const { return static_cast<int>(m_aBlocks.size()); }
    // The chosen block, or NO_BLOCK.
    int Choose() const;

private:
    struct tagBLOCK_TALLY {
        int nBlock;
        int nWeighted;
        double dWeightSum;
        bool bUnweighted;
    };
    tagBLOCK_TALLY& TallyOf(int nBlock);

    std::vector<tagBLOCK_TALLY> m_aBlocks;
};
