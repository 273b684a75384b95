// The application object of a driver library: one static instance, created
// when the library is loaded, owning the library's settings and the one
// driver object every export forwards to.
#pragma once

#include "platform/core/Types.h"
#include "platform/core/settings/ProfileStore.h"

#include <memory>

template <class TDriver> class CDriverLibraryApp {
public:
    // Company key of the libraries' settings.
    static constexpr const char* REGISTRY_KEY = "Mestiv VZ Corporation";

    // profileName: the library's settings. Its message boxes are captioned
    // with the library's name, which the layer takes from its file name.
    explicit CDriverLibraryApp(const char* profileName) : m_Profile(profileName) { InitInstance(); }
    virtual ~CDriverLibraryApp() { m_pDriver.reset(); }
    CDriverLibraryApp(const CDriverLibraryApp&) = delete;
    CDriverLibraryApp& operator=(const CDriverLibraryApp&) = delete;

    // Names the settings key and creates the driver.
    BOOL InitInstance() {
        m_Profile.SetRegistryKey(REGISTRY_KEY);
        m_pDriver = std::make_unique<TDriver>();
        return TRUE;
    }

    TDriver& Driver() { return *m_pDriver; }
    CProfileStore& Profile() { return m_Profile; }

private:
    CProfileStore m_Profile;
    std::unique_ptr<TDriver> m_pDriver;
};
