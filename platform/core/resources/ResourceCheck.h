// The checks a module's resources must pass, beside those of its string tables
// (CModuleStrings::CheckComplete): every menu, accelerator table, toolbar,
// icon, cursor, bitmap and sound loads; every file in those folders and in
// dialogs/ is named as its loader finds it; and every text written in a
// dialog or menu (see platform/core/resources/ResourceText.h) exists in all six
// languages or is one text for all, and every string it names exists.
#pragma once

#include "platform/core/resources/Resources.h"

#include <string>
#include <vector>

// Everything wrong with the module's resources, one message per problem
// naming the file (and line where there is one); empty when all is well.
std::vector<std::string> CheckModuleResources(const std::string& module);

// The problems of the texts of one dialog or menu file: texts that are
// malformed, given in some languages but not in all six, or that name a
// string the module's string table lacks.
std::vector<std::string> CheckInlineTexts(const std::string& module, const CResourceFile& file);
