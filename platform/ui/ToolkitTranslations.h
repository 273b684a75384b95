// The toolkit's own translations: the labels and buttons of the standard
// file, print, page setup and colour dialogs in the language of the
// program's texts.
#pragma once

#include <string>

namespace ui {

// Loads the toolkit's translations of a resource language ("ja", "de", ...)
// in place of those loaded before. English, or a language the system has no
// translations of, leaves the toolkit's own English texts: false then.
bool LoadToolkitTranslations(const std::string& language);

} // namespace ui
