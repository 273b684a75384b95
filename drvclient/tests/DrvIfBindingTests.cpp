// Loading and binding the driver libraries: refused libraries and the
// export set of each family.
#include "drvclient/QRNDrvIf.h"
#include "drvclient/VEKDrvIf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// Reads the folder of the built libraries from SKAVO_BIN_DIR; when it is unset, a
// default-constructed CString is returned.
CString BinDir() {
    const char* dir = std::getenv("SKAVO_BIN_DIR");
    return dir != nullptr ? CString(dir) : CString();
}

// Builds the folder of one fake library, for example "qrn-full" gives DRVIF_FAKES_DIR +
// "/qrn-full".
CString FakesDir(LPCTSTR folder) {
    CString path = DRVIF_FAKES_DIR;
    path += "/";
    path += folder;
    return path;
}

// Constructs and at once destroys an interface from the folder. It returns 0 when loading and
// binding succeed, else the thrown init error, so a case compares error codes directly.
template <typename Interface> int InitError(const CString& folder) {
    try {
        Interface drv(folder);
        return 0;
    } catch (CQ3DIDrvIf::Q3DIDRVIF_INIT_ERROR error) {
        return error;
    }
}

TEST(DrvIfBinding, VekLibraryIsBoundExportByExport) {
    CVEKDrvIf drv(BinDir());
    EXPECT_NE(drv.m_hLib, nullptr);
    // Binding alone leaves the flag clear; only InitSkavo sets it.
    EXPECT_EQ(drv.m_bInitialized, 0);
    // The common, scanning and family-VEK pointers, each of which must be bound.
    const void* bound[] = {
        reinterpret_cast<const void*>(drv.m_pfnGetDrvVersion),
        reinterpret_cast<const void*>(drv.m_pfnIsMeasureSI),
        reinterpret_cast<const void*>(drv.m_pfnSetMeasureSI),
        reinterpret_cast<const void*>(drv.m_pfnGetIOPortName),
        reinterpret_cast<const void*>(drv.m_pfnSelectIOPort),
        reinterpret_cast<const void*>(drv.m_pfnGetIOPortState),
        reinterpret_cast<const void*>(drv.m_pfnSetIOPortState),
        reinterpret_cast<const void*>(drv.m_pfnOpen),
        reinterpret_cast<const void*>(drv.m_pfnClose),
        reinterpret_cast<const void*>(drv.m_pfnBeginGetFirmVersion),
        reinterpret_cast<const void*>(drv.m_pfnEndGetFirmVersion),
        reinterpret_cast<const void*>(drv.m_pfnGetFirmVersion),
        reinterpret_cast<const void*>(drv.m_pfnInitSkavo),
        reinterpret_cast<const void*>(drv.m_pfnShowScanParamDialog),
        reinterpret_cast<const void*>(drv.m_pfnGetNumberOfScanModes),
        reinterpret_cast<const void*>(drv.m_pfnGetScanModeInfo),
        reinterpret_cast<const void*>(drv.m_pfnGetScanParam),
        reinterpret_cast<const void*>(drv.m_pfnSetScanParam),
        reinterpret_cast<const void*>(drv.m_pfnGetScanDataResolution),
        reinterpret_cast<const void*>(drv.m_pfnDoScanning),
        reinterpret_cast<const void*>(drv.m_pfnStopScanning),
        reinterpret_cast<const void*>(drv.m_pfnGetScanData),
        reinterpret_cast<const void*>(drv.m_pfnGetRawScanData),
        reinterpret_cast<const void*>(drv.m_pfnSetViewStat),
        reinterpret_cast<const void*>(drv.m_pfnMoveSensor),
        reinterpret_cast<const void*>(drv.m_pfnSetZUpperLimit),
        reinterpret_cast<const void*>(drv.m_pfnIdentifyRectArea),
    };
    // Fails the build if an entry is added to or dropped from the list without this count
    // changing.
    static_assert(sizeof bound / sizeof bound[0] == 27);
    for (const void* pfn : bound)
        EXPECT_NE(pfn, nullptr);
    EXPECT_EQ(drv.GetDrvVersion(), 108) << "version record 1, 0, 8, 0 of the library";
    drv.SetMeasureSI(0);
    // Read back through the raw export, which has no wrapper, to check that the setter reached the
    // library.
    EXPECT_EQ(drv.m_pfnIsMeasureSI(), 0);
    drv.SetMeasureSI(1);
    EXPECT_EQ(drv.m_pfnIsMeasureSI(), 1);
    // Without a selected port, the dialog call returns 0 instead of blocking the test.
    EXPECT_EQ(drv.ShowScanParamDialog(0), 0) << "no port selected: no firmware answer, no dialog";
}

TEST(DrvIfBinding, MissingLibraryOrExportIsRefused) {
    // A folder without the library fails at the load, before any export is looked up.
    EXPECT_EQ(InitError<CVEKDrvIf>("/nonexistent-folder"), CQ3DIDrvIf::Q3DIDRVIF_LOAD_FAILED);
    // A library that loads but lacks an export is refused with a code different from the one for a
    // missing file.
    EXPECT_EQ(InitError<CVEKDrvIf>(FakesDir("vek-no-zupper")),
              CQ3DIDrvIf::Q3DIDRVIF_EXPORT_MISSING);
    EXPECT_EQ(InitError<CQRNDrvIf>(FakesDir("qrn-no-time")), CQ3DIDrvIf::Q3DIDRVIF_EXPORT_MISSING)
        << "an export the program never calls is required all the same";
    EXPECT_EQ(InitError<CQRNDrvIf>(FakesDir("qrn-full")), 0)
        << "the family-QRN interface does not ask for the family-VEK exports";
    // The fake's own version number distinguishes it from the real library's 108.
    CQRNDrvIf qrn(FakesDir("qrn-full"));
    EXPECT_EQ(qrn.GetDrvVersion(), 2);
}

TEST(DrvIfBinding, DeletedInterfaceCanBeCreatedAgain) {
    auto first = std::make_unique<CVEKDrvIf>(BinDir());
    EXPECT_EQ(first->GetDrvVersion(), 108);
    // Destroys the first interface before the second one loads the same library again.
    first.reset();
    CVEKDrvIf second(BinDir());
    EXPECT_NE(second.m_hLib, nullptr);
    EXPECT_EQ(second.GetDrvVersion(), 108);
}

TEST(DrvIfBinding, InitialisedFlagIsSetBeforeTheExportRuns) {
    CVEKDrvIf drv(BinDir());
    tagDRV_CALLBACKS callbacks = {};
    // A port path with no device behind it; SelectIOPort still succeeds, so InitSkavo is the call
    // that fails.
    ASSERT_TRUE(drv.SelectIOPort("/dev/skavo-no-such-port"));
    // No machine answers: initialisation fails, the interface counts as initialised.
    EXPECT_EQ(drv.InitSkavo(&callbacks), 0);
    // The wrapper sets the flag before calling the export, so it stays set although InitSkavo
    // returned 0.
    EXPECT_EQ(drv.m_bInitialized, 1);
}

} // namespace
