#include "meshlib/files/PointExchangeReader.h"

#include "contracts/exchange/PointExchangeRecord.h"
#include "meshlib/support/LargeBlockAllocator.h"
#include "platform/core/Exceptions.h"
#include "platform/core/files/Archive.h"
#include "platform/core/files/File.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr UINT READ_BUFFER_BYTES = 1 << 20;

// Reads the file's counts and records, refusing a count that is negative or
// that the rest of the file cannot hold before anything is allocated for it.
class CPointFileReader {
public:
    CPointFileReader(CArchive& ar, ULONGLONG nLength, LPCTSTR pszPath)
        : m_ar(ar), m_nRemaining(nLength), m_pszPath(pszPath) {}

    std::int32_t ReadCount(ULONGLONG nBytesEach) {
        std::int32_t n = 0;
        Take(4);
        m_ar >> n;
        if (n < 0 || static_cast<ULONGLONG>(n) * nBytesEach > m_nRemaining)
            AfxThrowArchiveException(CArchiveException::endOfFile, m_pszPath);
        return n;
    }

    void ReadPoint(tagMESH_POINT& p) {
        tagPOINT_EXCHANGE_RECORD record;
        Take(POINT_EXCHANGE_RECORD_SIZE);
        ReadPointExchangeRecord(m_ar, record);
        p.x = static_cast<float>(record.x);
        p.y = static_cast<float>(record.y);
        p.z = static_cast<float>(record.z);
        p.bWeighted = record.bWeighted;
        p.dWeight = record.dWeight;
    }

private:
    void Take(ULONGLONG nBytes) {
        if (nBytes > m_nRemaining)
            AfxThrowArchiveException(CArchiveException::endOfFile, m_pszPath);
        m_nRemaining -= nBytes;
    }

    CArchive& m_ar;
    ULONGLONG m_nRemaining;
    LPCTSTR m_pszPath;
};

// Takes the records of a failed read out of the store again.
class CStoreRollback {
public:
    explicit CStoreRollback(std::vector<tagMESH_POINT>& aStore)
        : m_aStore(aStore), m_nOldSize(aStore.size()) {}
    ~CStoreRollback() {
        if (!m_bKeep)
            m_aStore.resize(m_nOldSize);
    }
    CStoreRollback(const CStoreRollback&) = delete;
    CStoreRollback& operator=(const CStoreRollback&) = delete;
    void Keep() { m_bKeep = true; }

private:
    std::vector<tagMESH_POINT>& m_aStore;
    std::size_t m_nOldSize;
    bool m_bKeep = false;
};

} // namespace

void ReadPointExchangeFile(LPCTSTR pszPath, std::vector<tagMESH_POINT>& aStore) {
    if (pszPath == nullptr || *pszPath == '\0')
        AfxThrowFileException(CFileException::badPath, -1, pszPath);
    CFile file(pszPath, CFile::modeRead | CFile::shareDenyRead);
    // Files of millions of points: a large buffer keeps the reads few.
    CArchive ar(&file, CArchive::load, READ_BUFFER_BYTES);
    CPointFileReader reader(ar, file.GetLength(), pszPath);

    // Blocks of a further file follow the blocks already loaded.
    int nFirstBlock = 0;
    for (const tagMESH_POINT& p : aStore)
        nFirstBlock = std::max(nFirstBlock, p.nBlock + 1);

    CStoreRollback rollback(aStore);
    const std::int32_t nBlocks = reader.ReadCount(4);
    for (std::int32_t b = 0; b < nBlocks; ++b) {
        const std::int32_t nPoints = reader.ReadCount(POINT_EXCHANGE_RECORD_SIZE);
        // Grow geometrically: many small blocks must not copy the store each.
        const std::size_t nNeeded = aStore.size() + static_cast<std::size_t>(nPoints);
        if (nNeeded > aStore.capacity()) {
            aStore.reserve(std::max(nNeeded, aStore.capacity() * 2));
            large_block::AdviseCapacity(aStore);
        }
        for (std::int32_t i = 0; i < nPoints; ++i) {
            tagMESH_POINT& p = aStore.emplace_back();
            p.nBlock = nFirstBlock + b;
            reader.ReadPoint(p);
        }
    }
    ar.Close();
    file.Close();
    rollback.Keep();
}
