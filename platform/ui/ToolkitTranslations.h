// The toolkit's own translations: the labels and buttons of the standard
// file, print, page setup and colour dialogs in the language of the
// program's texts, and the toolkit's locale in that language (the names of
// file types and the dates and sizes the file dialogs show).
#pragma once

#include <string>

namespace ui {

// Loads the toolkit's translations of a resource language ("ja", "de", ...)
// in place of those loaded before. English, or a language the system has no
// translations of, leaves the toolkit's own English texts: false then. The
// toolkit's locale becomes the system's when that is of the language, else
// the language's own (English for an empty one).
bool LoadToolkitTranslations(const std::string& language);

} // namespace ui
