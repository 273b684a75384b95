#include "meshlib/PointExchangeFile.h"

#include "meshlib/ExchangeFile.h"
#include "platform/core/Exceptions.h"

#include <algorithm>

namespace {

// Refuses a count that is negative or that the rest of the file cannot hold,
// before anything is allocated for it.
void CheckCount(std::int32_t nCount, std::uint64_t nBytesEach, const CExchangeFile& file,
                LPCTSTR pszPath) {
    if (nCount < 0 || static_cast<std::uint64_t>(nCount) * nBytesEach > file.GetRemaining())
        AfxThrowArchiveException(CArchiveException::endOfFile, pszPath);
}

// Keeps a store's size unless the read is confirmed.
class StoreRollback {
public:
    explicit StoreRollback(std::vector<tagMESH_POINT>& aStore)
        : m_aStore(aStore), m_nOldSize(aStore.size()) {}
    ~StoreRollback() {
        if (!m_bKeep)
            m_aStore.resize(m_nOldSize);
    }
    StoreRollback(const StoreRollback&) = delete;
    StoreRollback& operator=(const StoreRollback&) = delete;
    void Keep() { m_bKeep = true; }

private:
    std::vector<tagMESH_POINT>& m_aStore;
    std::size_t m_nOldSize;
    bool m_bKeep = false;
};

} // namespace

void ReadPointExchangeFile(LPCTSTR pszPath, std::vector<tagMESH_POINT>& aStore) {
    CExchangeFile file(pszPath, CExchangeFile::load);
    // Blocks of a further file follow the blocks already loaded.
    int nFirstBlock = 0;
    for (const tagMESH_POINT& p : aStore)
        nFirstBlock = std::max(nFirstBlock, p.nBlock + 1);

    StoreRollback rollback(aStore);
    const std::int32_t nBlocks = file.ReadInt32();
    CheckCount(nBlocks, 4, file, pszPath);
    for (std::int32_t b = 0; b < nBlocks; ++b) {
        const std::int32_t nPoints = file.ReadInt32();
        CheckCount(nPoints, POINT_RECORD_SIZE, file, pszPath);
        aStore.reserve(aStore.size() + static_cast<std::size_t>(nPoints));
        for (std::int32_t i = 0; i < nPoints; ++i) {
            tagMESH_POINT& p = aStore.emplace_back();
            p.nBlock = nFirstBlock + b;
            p.x = static_cast<float>(file.ReadDouble());
            p.y = static_cast<float>(file.ReadDouble());
            p.z = static_cast<float>(file.ReadDouble());
            p.bWeighted = file.ReadInt32();
            p.dWeight = file.ReadDouble();
        }
    }
    rollback.Keep();
}
