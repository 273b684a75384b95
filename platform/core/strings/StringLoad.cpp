// CString::LoadString and LoadStringResource: the text of a string id in the current resource
// module and language.
#include "platform/core/resources/Language.h"
#include "platform/core/resources/ModuleStrings.h"
#include "platform/core/resources/Resources.h"
#include "platform/core/strings/String.h"

// Defined by the generated source of the framework's resources, which lives in
// this static library: the reference keeps those resources in every module.
void SkavoResourcesLinked_skavo_platform_core_Framework();

BOOL CString::LoadString(UINT nID) {
    SkavoResourcesLinked_skavo_platform_core_Framework();
    std::string text;
    if (!LookupModuleString(AfxGetResourceModule(), GetResourceLanguage(), nID, text)) {
        Empty();
        return FALSE;
    }
    *this = CString(std::string_view(text));
    return TRUE;
}

CString LoadStringResource(UINT nID) {
    CString text;
    text.LoadString(nID);
    return text;
}
