// CString::LoadString and LoadStringResource: the text of a string id in the current resource
// module and language.
#include "platform/core/resources/Language.h"
#include "platform/core/resources/ModuleStrings.h"
#include "platform/core/resources/Resources.h"
#include "platform/core/strings/String.h"

// Defined by the generated source of the framework's resources, which lives in
// this static library: the reference keeps those resources in every module.
void SkavoResourcesLinked_skavo_platform_core_Framework();

namespace {

// The text of nID in the language, or an empty string.
BOOL LoadInLanguage(UINT nID, const std::string& language, CString& result) {
    SkavoResourcesLinked_skavo_platform_core_Framework();
    std::string text;
    if (!LookupModuleString(AfxGetResourceModule(), language, nID, text)) {
        result.Empty();
        return FALSE;
    }
    result = CString(std::string_view(text));
    return TRUE;
}

} // namespace

BOOL CString::LoadString(UINT nID) {
    return LoadInLanguage(nID, GetResourceLanguage(), *this);
}

CString LoadStringResource(UINT nID) {
    CString text;
    text.LoadString(nID);
    return text;
}

CString LoadStringResource(UINT nID, const std::string& language) {
    CString text;
    LoadInLanguage(nID, language, text);
    return text;
}
